#pragma once

#include "autoreglage/Auto.h"
#include "processor/GestesOuverts.h"
#include "processor/Reglages.h"
#include "reseau/Membre.h"
#include "tranche/Tranche.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The plug-in's processor: one per instance. It owns the parameters, the
// signal chain, the network member, the meters, the measurement thread and
// the automatic setting for its whole life.
class ConsoleProcessor : public juce::AudioProcessor
{
public:
    static constexpr int tailleAnneau = 8192;
    static constexpr int tailleMorceau = 1024;
    static constexpr int nbParametres = 13;
    static constexpr int limiteEchantillonsVu = 1 << 30;
    // The parameter identifiers in layout order.
    static const char* const identifiants[nbParametres];

    class FilMesures;

    ConsoleProcessor();
    ~ConsoleProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& nom) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void updateTrackProperties (const TrackProperties& proprietes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout creerParametres();
    static juce::String texteValeurGainEq (float valeur, int longueurMax);
    static juce::String texteValeurGainPreampli (float valeur, int longueurMax);
    static juce::String texteValeurSortie (float valeur, int longueurMax);

    Reglages lireReglages() const;

    juce::AudioProcessorValueTreeState parametres;
    Tranche tranche;
    morvane::reseau::Membre membre;

    // Meters filled by the audio thread; each has one writer and one reader.
    std::atomic<double> dernierSignalMs { 0.0 };
    std::atomic<float> creteEntreeMesure { 0.0f }, creteSortieMesure { 0.0f };
    std::atomic<double> energieCouleurMesure { 0.0 }, energieSignalMesure { 0.0 };
    std::array<std::atomic<float>, tailleAnneau> anneauEntree;
    std::array<std::atomic<float>, tailleAnneau> anneauSortie;
    std::atomic<int> positionAnneaux { 0 };
    std::atomic<double> sommeEntreeVu { 0.0 }, sommeSortieVu { 0.0 };
    std::atomic<int> nbEchantillonsVu { 0 };
    std::atomic<float> creteEntreeVu { 0.0f }, creteSortieVu { 0.0f };
    std::atomic<float> couleurDb { -120.0f };
    std::atomic<float> correctionDb { 0.0f };
    std::atomic<float> gainAppliqueDb { 0.0f };

    std::vector<std::atomic<float>*> valeursBrutes;
    std::unique_ptr<FilMesures> filMesures;

private:
    // Largest absolute input and output samples of a processed block
    // (infinite when the block held an infinity).
    struct Cretes
    {
        float entree, sortie;
    };

    Cretes traiterTampon (juce::AudioBuffer<float>& buffer, int nCh, const Reglages& reglages);
    int preparerEntree (juce::AudioBuffer<float>& buffer);
    void preparerReseau (morvane::reseau::Membre& m, juce::AudioProcessorValueTreeState& arbre);
    juce::var lireParametresReseau() const;
    void reglerNormalise (const juce::String& identifiant, float valeur);
    void reglerBrut (const juce::String& identifiant, float valeur);

    float monoEntree[tailleMorceau] {};
    std::vector<float> retardSec;
    int positionRetard = 0;
    double energieCouleurLissee = 1e-12;
    double energieSignalLissee = 1.0;

public:
    // The gestures open on the parameters, which the automatic setting asks
    // before it moves one.
    GestesOuverts gestesOuverts { *this };
    morvane::autoreglage::Auto autoReglage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleProcessor)
};

// Raises a to x, only while x is greater (a NaN x is never stored).
void maxAtomique (std::atomic<float>& a, float x);
// Adds x to a and returns the new sum.
double ajouterAtomique (std::atomic<double>& a, double x);
