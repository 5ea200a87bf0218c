#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
class IComponent;
class IAudioProcessor;
} // namespace Steinberg::Vst

// The SDK's interfaces of a plug-in hosted through the framework's VST3
// hosting, for what a host asks them directly. Null when the instance is not
// a VST3 one.
Steinberg::Vst::IComponent* composantVst3 (juce::AudioPluginInstance& instance);

// Its audio processor, with a reference the caller releases.
Steinberg::Vst::IAudioProcessor* processeurVst3 (juce::AudioPluginInstance& instance);

// The SDK's speaker arrangement for a bus of so many channels: 0 the empty
// one, 1 mono, 2 stereo, more 5.1.
juce::uint64 arrangementVst3 (int canaux);
