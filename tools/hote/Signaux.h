#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Test signals and WAV files for the test host.
namespace signaux
{
// "sinus:F:dB:S" (a sine of F Hz at dB full scale for S seconds),
// "bruit:dB:S" (white noise, fixed seed) or "impulsion:S" (one sample at 1).
// Returns false on a description it does not know.
bool generer (const juce::String& description, double frequence, int canaux, juce::AudioBuffer<float>& sortie);

bool lireWav (const juce::File& fichier, juce::AudioBuffer<float>& sortie, double& frequence);
bool ecrireWav (const juce::File& fichier, const juce::AudioBuffer<float>& audio, double frequence);

float crete (const juce::AudioBuffer<float>& audio);
float efficace (const juce::AudioBuffer<float>& audio);
} // namespace signaux
