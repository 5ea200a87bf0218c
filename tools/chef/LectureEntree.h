#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace morvane::chef
{
// Reads the standard input line by line on its own thread and hands each
// line to the message thread. The end of the input ends the reading only.
class LectureEntree : public juce::Thread
{
public:
    explicit LectureEntree (std::function<void (const juce::String&)> surLigne);
    ~LectureEntree() override;

    void run() override;

private:
    std::function<void (const juce::String&)> surLigne;
    std::shared_ptr<bool> vivant;
};
} // namespace morvane::chef
