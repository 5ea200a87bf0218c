#pragma once

#include "autoreglage/Bilan.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvane::autoreglage
{
// Measures a whole captured buffer (channel 0 left, channel 1 right; further
// channels are not analysed). A buffer without channels or samples, a rate
// outside the analysable range, or a non-finite sample in an analysed
// channel gives the default Bilan, which is not valid.
Bilan ecouterTampon (const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace morvane::autoreglage
