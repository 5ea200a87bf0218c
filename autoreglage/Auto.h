#pragma once

#include "autoreglage/Resultat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class GestesOuverts;

namespace morvane::autoreglage
{
// One automatic-setting request at a time: records the playing track from the
// audio thread, hands the recording to an analysis thread, applies the
// proposal as host gestures and keeps what it replaced for the next click.
class Auto : public juce::Timer
{
public:
    enum Etat : int { repos = 0, ecoute = 1, traitement = 2, applique = 3, echec = 4 };

    using Calcul = std::function<Resultat (const juce::AudioBuffer<float>&, double)>;

    Auto() = default;
    ~Auto() override;

    void timerCallback() override;

    // Sizes the capture for the chain's rate and channel count; any thread
    // but the audio one. A change of either ends the recording under way.
    void preparer (double frequenceChaine, int canaux);
    void capter (const juce::AudioBuffer<float>& bloc);
    void cliquer (juce::AudioProcessorValueTreeState& arbre);
    void executerCalcul (double frequenceCapture);
    // Sets each parameter named to its plain value, each as its own host
    // gesture, but for a parameter under the user's hand, which is left as
    // it is: the host never sees two gestures open on one parameter, and
    // the hand is not overruled. Returns the host names of those left alone.
    juce::StringArray appliquer (const std::vector<std::pair<juce::String, float>>& paires);
    void signaler (const juce::String& raison);
    void fixerTexte (const juce::String& nouveau);

    Calcul calcul;
    std::mutex verrou;
    juce::AudioBuffer<float> capture;
    juce::AudioBuffer<float> copie;
    double frequence = 0.0;
    double debut = 0.0;
    std::atomic<int> nbCaptures { 0 };
    std::atomic<int> dansCapter { 0 };
    std::atomic<bool> enEcoute { false };
    std::atomic<bool> calculFini { false };
    std::atomic<int> etat { repos };
    juce::AudioProcessorValueTreeState* parametres = nullptr;
    // The gestures open on the processor's parameters, installed by the
    // processor: one open is the user's hand on that parameter.
    const GestesOuverts* gestes = nullptr;
    std::thread fil;
    Resultat resultat;
    std::vector<std::pair<juce::String, float>> avant;
    juce::String texte;

private:
    void enregistrer (const juce::AudioBuffer<float>& bloc);
    void finirEcoute();
    void recevoirResultat();
    bool sousLaMain (const juce::AudioProcessorParameter& p) const;

    JUCE_DECLARE_NON_COPYABLE (Auto)
};
} // namespace morvane::autoreglage
