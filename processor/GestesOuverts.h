#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The host gestures open on each parameter of one processor, whoever opened
// them: an editor control holds one for as long as the user's hand is on it
// (a drag, from press to release), while the plug-in's own changes open and
// close theirs at once. Message thread, where every gesture is made.
class GestesOuverts : private juce::AudioProcessorParameter::Listener
{
public:
    // Follows the parameters the processor has now.
    explicit GestesOuverts (juce::AudioProcessor& processeur);
    ~GestesOuverts() override;

    bool ouvert (const juce::AudioProcessorParameter& parametre) const;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int indice, bool debut) override;

    juce::Array<juce::AudioProcessorParameter*> parametres;
    std::vector<int> ouverts;

    JUCE_DECLARE_NON_COPYABLE (GestesOuverts)
};
