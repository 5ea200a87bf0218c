#pragma once

#include "processor/ConsoleProcessor.h"

// Every 300 ms, takes the levels the audio thread gathered and, while the
// link is up and the track plays, reports them to the coordinating program.
class ConsoleProcessor::FilMesures : public juce::Thread
{
public:
    explicit FilMesures (ConsoleProcessor& p);
    ~FilMesures() override;

    void run() override;

    ConsoleProcessor* processeur;
};
