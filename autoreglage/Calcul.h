#pragma once

#include "autoreglage/Proposition.h"
#include "autoreglage/Resultat.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvane::autoreglage
{
// The whole analysis of one recording: measure, classify, choose, explain.
// Either the 11 values to apply with their text, or an error text alone.
Resultat construireResultat (const juce::AudioBuffer<float>& tampon, double frequence, const juce::String& piste);

// The decisions of the analysis, step by step; `erreur` set when there is no
// proposal.
Proposition proposer (const juce::AudioBuffer<float>& tampon, double frequence, const juce::String& piste);
} // namespace morvane::autoreglage
