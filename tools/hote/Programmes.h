#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The names of a hosted VST3 plug-in's programs, read as a VST3 host reads
// them: every program of every program list of its unit information, in
// order. Empty when the instance is not a VST3 one or has no program list.
juce::StringArray nomsProgrammes (juce::AudioPluginInstance& instance);
