#pragma once

#include "autoreglage/Bilan.h"
#include "autoreglage/Categorie.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace morvane::autoreglage
{
// The peak level in dBFS of every whole 10 ms window of the first one or two
// channels (−200 for a window at or below 1e-10).
std::vector<double> enveloppeCretes (const juce::AudioBuffer<float>& buffer, double sampleRate);

// Percussive material: at least three loud hits that rise fast and at least
// 60 % of which fall by 12 dB within 250 ms.
bool estPercussif (const std::vector<double>& enveloppe);

// The category the sound alone suggests, for a track whose name decides
// nothing.
Categorie categorieParSon (const juce::AudioBuffer<float>& buffer, double sampleRate, const Bilan& bilan);
} // namespace morvane::autoreglage
