#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Listens to every parameter of a hosted plug-in and reports what the host
// sees: gesture begins and ends and value changes, one line each, e.g.
//   begin "Mic Gain"
//   value "Mic Gain" 0.583333 "+55"
//   end "Mic Gain"
class Ecouteur : private juce::AudioProcessorParameter::Listener
{
public:
    Ecouteur (juce::AudioPluginInstance& plugin, std::function<void (const juce::String&)> dire);
    ~Ecouteur() override;

private:
    void parameterValueChanged (int indice, float valeur) override;
    void parameterGestureChanged (int indice, bool debut) override;

    juce::AudioPluginInstance& plugin;
    std::function<void (const juce::String&)> dire;
};
