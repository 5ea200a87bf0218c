#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A minimal VST3 host: loads a built plug-in bundle by path through the
// framework's VST3 hosting, as a host application would, and drives it.
class HoteVst3
{
public:
    // Loads the first plug-in class of the bundle; returns null and fills
    // erreur on failure. Must be called on the message thread.
    static std::unique_ptr<HoteVst3> charger (const juce::String& cheminBundle, double frequence, int bloc,
                                              juce::String& erreur);

    ~HoteVst3();

    // Sets the layout (1 or 2 channels in and out) and prepares for playback.
    bool preparer (double frequence, int bloc, int canaux);

    // A parameter by its host-visible name, by the plug-in's own identifier
    // or by its index; null when there is none.
    juce::AudioProcessorParameter* parametre (const juce::String& nom) const;

    // Sets a parameter from a text: a choice or switch takes its index, any
    // other parameter is parsed by the plug-in itself. The change reaches the
    // plug-in as one gesture.
    bool regler (const juce::String& nom, const juce::String& valeur);

    // Runs the buffer through the plug-in in blocks of the prepared size
    // (the last one shorter), in place. In real time, the blocks are paced
    // at the sample rate and the message loop runs between them, as in a
    // host playing the track.
    void traiter (juce::AudioBuffer<float>& audio, bool tempsReel = false);

    // Switches the host bypass.
    bool contourner (bool actif);

    juce::MemoryBlock sauverEtat();
    void chargerEtat (const juce::MemoryBlock& etat);

    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    int tailleBloc = 512;

private:
    HoteVst3() = default;
    juce::MidiBuffer midi;
};

// Runs the message loop for the given time, so that what the plug-in and the
// hosting post to the message thread (latency changes, parameter echoes)
// arrives.
void pomperMessages (int millisecondes);

// The normalised value of a parameter given as a text: a choice or switch
// takes its index, any other parameter is parsed by the plug-in itself.
float valeurDepuisTexte (juce::AudioProcessorParameter& parametre, const juce::String& valeur);

// The VST3 parameter number the framework's wrapper gives to an identifier.
juce::String identifiantVst3 (const juce::String& identifiant);
