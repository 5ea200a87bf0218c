/*
 * Prepares a processor once, then hands it one synthetic block per call, with identical samples on
 * both channels.
 */
#include "bench/LectureHote.h"

#include <cmath>

LectureHote::LectureHote (ConsoleProcessor& processeur) : p (processeur)
{
    p.setRateAndBufferSizeDetails (frequence, echantillonsParTic);
    p.prepareToPlay (frequence, echantillonsParTic);
}

void LectureHote::jouer()
{
    // echantillon keeps counting between calls, so the sine continues without a jump.
    for (int i = 0; i < echantillonsParTic; ++i, ++echantillon)
    {
        const float x = (float) (0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) echantillon / frequence))
                      + 0.02f * (alea.nextFloat() * 2.0f - 1.0f);
        bloc.setSample (0, i, x);
        bloc.setSample (1, i, x);
    }
    p.processBlock (bloc, midi);
}
