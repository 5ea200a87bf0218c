#pragma once

#include "autoreglage/Resultat.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvane::autoreglage
{
// The whole analysis of one recording: measure, classify, choose, explain.
Resultat construireResultat (const juce::AudioBuffer<float>& tampon, double frequence, const juce::String& piste);
} // namespace morvane::autoreglage
