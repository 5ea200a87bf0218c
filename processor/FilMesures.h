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

    // The "mesures" message of one period, or void when none is due: takes
    // the period's peaks and energies in every case.
    juce::var mesurer (double maintenantMs);

    ConsoleProcessor* processeur;
};

// 20 log10 x in single precision, never below -150 (NaN and 0 included).
float versDecibels (float x);
