#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace Steinberg::Vst
{
class IAudioProcessor;
} // namespace Steinberg::Vst

// Calls a hosted VST3 plug-in's own process function, as a host application
// does, rather than through the framework's hosting: blocks of the lengths
// the host chooses, whatever the plug-in was set up for, each with the
// parameter points that fall in it at their offsets there, and a playing
// transport. The plug-in must be set up for processing (the framework's
// hosting does it when it loads the plug-in, with 1024 samples, and again
// when it prepares it).
class ProcessusDirect
{
public:
    // A parameter's normalised value from a sample of the signal on.
    struct Point
    {
        juce::uint32 parametre; // its VST3 number
        int position;
        double valeur;
    };

    explicit ProcessusDirect (juce::AudioPluginInstance& instance);
    ~ProcessusDirect();

    // False when the instance is not a VST3 one.
    bool ouvert() const { return processeur != nullptr; }

    // Runs the signal through the plug-in's main buses into sortie (of the
    // same size), one block after the other in the given lengths (0: a call
    // with no samples); each point reaches the block that holds its position,
    // points of one parameter in the order of their positions. False as soon
    // as the plug-in refuses a call.
    bool traiter (const juce::AudioBuffer<float>& entree, juce::AudioBuffer<float>& sortie,
                  const std::vector<int>& blocs, const std::vector<Point>& points);

    // The VST3 number of a parameter of the hosted plug-in.
    static juce::uint32 numero (const juce::AudioProcessorParameter& parametre);

private:
    class Changements;

    Steinberg::Vst::IAudioProcessor* processeur = nullptr;
    double frequence;
    std::unique_ptr<Changements> entrants, sortants;

    JUCE_DECLARE_NON_COPYABLE (ProcessusDirect)
};
