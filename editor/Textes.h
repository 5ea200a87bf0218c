#pragma once

#include "processor/Textes.h"

#include <juce_core/juce_core.h>

#include <initializer_list>

// A sign ("+", U+2212 or none at zero) followed by |x| with n decimals and a
// decimal comma, x first rounded to n decimals with halves away from zero.
juce::String texteSigne (double x, int n);

// "MIC 40", "LINE −10", "LINE 0", "LINE +5": the preamplifier input and its
// gain to the nearest dB.
juce::String texteGainEntree (bool micro, double gain);

// A level in dB as a percentage of full scale: "0,50 %", "100,0 %",
// "< 0,01 %".
juce::String textePourcent (double niveauDb);

// The decoded UTF-8 literals, in order; a null entry gives an empty text.
juce::StringArray tableauDeTextes (std::initializer_list<const char*> textes);
