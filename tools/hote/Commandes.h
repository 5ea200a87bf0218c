#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Reads command lines from the standard input on a thread of its own and
// hands each one, trimmed, to the message thread. The end of the input only
// ends the reading.
class Commandes : private juce::Thread
{
public:
    explicit Commandes (std::function<void (const juce::String&)> surCommande);
    ~Commandes() override;

private:
    void run() override;

    std::function<void (const juce::String&)> surCommande;
    std::shared_ptr<bool> vivant = std::make_shared<bool> (true);
};
