#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sets a parameter from a plain value as one host gesture: the value is
// limited to the parameter's range, snapped to a legal value and converted.
void reglerEnGeste (juce::RangedAudioParameter& parametre, float brut);
