#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The host's playback: an audio thread that runs the plug-in block after block
// at the sample rate's pace, as a host's audio device does. While playing it
// feeds the signal, looped; while stopped it keeps calling the plug-in with
// silence, as hosts do with the transport stopped.
class Lecture : private juce::Thread
{
public:
    // The plug-in must be prepared for the rate, block size and channel count
    // of the signal; the signal is copied.
    Lecture (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal, int tailleBloc);
    ~Lecture() override;

    void demarrer();
    void jouer (bool oui) { enLecture = oui; }
    bool joue() const { return enLecture; }

private:
    void run() override;

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> signal, bloc;
    juce::MidiBuffer midi;
    std::atomic<bool> enLecture { false };
    int position = 0;
};
