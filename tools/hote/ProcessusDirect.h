#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace Steinberg::Vst
{
class IComponent;
class IAudioProcessor;
struct ProcessData;
} // namespace Steinberg::Vst

// Calls a hosted VST3 plug-in's own process function, as a host application
// does, rather than through the framework's hosting: blocks of the lengths
// the host chooses, whatever the plug-in was set up for, each with the
// parameter points that fall in it at their offsets there, and a playing
// transport. The plug-in must be set up for processing (the framework's
// hosting does it when it loads the plug-in, with 1024 samples, and again
// when it prepares it), by the framework's hosting or by the raw calls
// below, which a host makes of its own; the framework's hosting must then
// be left alone.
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

    // What a host puts in one process call, however odd, the samples aside:
    // they are noise.
    struct Bloc
    {
        enum class Canaux
        {
            valides,
            tableauNul, // no array of channel pointers
            pointeursNuls // an array of null pointers
        };

        int echantillons = 512; // of any sign
        int busEntree = 1, busSortie = 1;
        int canaux = 2; // of each bus
        Canaux pointeurs = Canaux::valides;
        bool double64 = false; // 64-bit samples, whatever the plug-in was set up for
    };

    // A raw call and the plug-in's answer.
    struct Appel
    {
        juce::String appel;
        int reponse;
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

    // The raw calls of a host, each noted in the journal with the plug-in's
    // answer, which it returns. A block carries the points at their
    // positions, whatever its length, and the transport at its start.
    int traiter (const Bloc& bloc, const std::vector<Point>& points = {});
    int installer (double frequence, int maximum, bool double64 = false); // setupProcessing
    int activer (bool actif);                                             // setActive
    int lancer (bool enMarche);                                           // setProcessing
    int activerBus (bool entree, bool actif);                             // activateBus, main audio bus
    int disposer (int canauxEntree, int canauxSortie);                    // setBusArrangements, main buses

    // The raw calls made so far, in order.
    const std::vector<Appel>& journal() const { return appels; }

    // The SDK's name of an answer ("kResultOk", "kInvalidArgument"...).
    static juce::String nom (int reponse);

    // The VST3 number of a parameter of the hosted plug-in.
    static juce::uint32 numero (const juce::AudioProcessorParameter& parametre);

private:
    class Changements;

    // Calls process with the points whose position lies in [debut, fin), at
    // their offsets from debut, and the transport at debut.
    int appeler (Steinberg::Vst::ProcessData& donnees, const std::vector<Point>& points, int debut, int fin);
    int noter (const juce::String& appel, int reponse);

    Steinberg::Vst::IComponent* composant = nullptr;
    Steinberg::Vst::IAudioProcessor* processeur = nullptr;
    double frequence;
    std::unique_ptr<Changements> entrants, sortants;
    std::vector<Appel> appels;
    juce::Random bruit { 11 };

    JUCE_DECLARE_NON_COPYABLE (ProcessusDirect)
};
