#pragma once

#include "autoreglage/Proposition.h"

#include <juce_core/juce_core.h>

namespace morvane::autoreglage
{
// "80 Hz", "1,6 kHz".
juce::String texteFrequence (double frequence);
// "+3 dB", "−3 dB" (U+2212), "0 dB".
juce::String texteDecibels (double valeur);
// The one French line that explains a proposal: the category and how it was
// found, the equaliser moves, the preamplifier input, gain and colour.
juce::String texteProposition (const Proposition& p);
} // namespace morvane::autoreglage
