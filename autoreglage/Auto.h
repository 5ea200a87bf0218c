#pragma once

#include "autoreglage/Resultat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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
    void appliquer (const std::vector<std::pair<juce::String, float>>& paires);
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
    std::thread fil;
    Resultat resultat;
    std::vector<std::pair<juce::String, float>> avant;
    juce::String texte;

private:
    void enregistrer (const juce::AudioBuffer<float>& bloc);
    void finirEcoute();
    void recevoirResultat();

    JUCE_DECLARE_NON_COPYABLE (Auto)
};
} // namespace morvane::autoreglage
