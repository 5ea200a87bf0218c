#pragma once

#include "processor/ConsoleProcessor.h"

// A processor played as a host plays it: prepared at 48 kHz, then given
// 33 ms (one period of the editor's timer) of a 1 kHz sine with a little
// noise on both channels at each call, so that the rings and the meters
// fill as the audio thread fills them.
struct LectureHote
{
    static constexpr double frequence = 48000.0;
    static constexpr int echantillonsParTic = 1584;

    explicit LectureHote (ConsoleProcessor& processeur);

    void jouer();

    ConsoleProcessor& p;
    juce::AudioBuffer<float> bloc { 2, echantillonsParTic };
    juce::MidiBuffer midi;
    long echantillon = 0;
    juce::Random alea { 3 };
};
