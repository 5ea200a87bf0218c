#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Asks a hosted VST3 plug-in, through its own audio-processor interface,
// whether it takes a speaker arrangement of the given channel counts on its
// main buses (0 channels: the empty arrangement). The instance must not be
// prepared. False when the instance is not a VST3 one.
bool accepteArrangements (juce::AudioPluginInstance& instance, int canauxEntree, int canauxSortie);
