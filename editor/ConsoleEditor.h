#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ConsoleProcessor;

// The plug-in's window, drawn like the console module.
class ConsoleEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int largeur = 720;
    static constexpr int hauteur = 800;

    explicit ConsoleEditor (ConsoleProcessor& p);
    ~ConsoleEditor() override;

    void paint (juce::Graphics& g) override;

    ConsoleProcessor* processeur;
};
