#pragma once

#include "editor/Infobulles.h"
#include "editor/Statut.h"
#include "editor/theme/Suivi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ConsoleProcessor;

// The plug-in's window, drawn like the console module: the header with the
// logo and the Auto button, the faceplate with the controls on the left, the
// display and the status box on the right.
class ConsoleEditor : public juce::AudioProcessorEditor,
                      public juce::Timer
{
public:
    static constexpr int largeur = 720;
    static constexpr int hauteur = 800;

    class Ecran;
    class BoutonGain;
    class SelecteurMicLigne;
    class Bouton;
    class Concentrique;
    class Commutateur;
    class Poussoir;
    class BoutonAuto;

    explicit ConsoleEditor (ConsoleProcessor& p);
    ~ConsoleEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Switches the shared palette and the tooltips' colours, then repaints.
    void appliquerTheme (bool sombre);

    // One tick of the display: settings and curve, VU meters, spectrum;
    // repaints it when something changed or is still moving.
    void rafraichirEcran();

    // The Auto button's after-click call: the status box follows the new
    // state of the request at once.
    void repeindreStatut();

    // The wooden cheeks at the window's left and right edges.
    void dessinerJoues (juce::Graphics& g);

    // The faceplate behind the controls, with its captions, grooves and the
    // preamplifier's push read-out.
    void dessinerPanneau (juce::Graphics& g);
    void dessinerLegende (juce::Graphics& g, int dy, const juce::String& legende, const juce::String& sousLegende);
    void dessinerRainures (juce::Graphics& g, int dy);

    ConsoleProcessor* processeur;
    std::unique_ptr<Ecran> ecran;
    std::unique_ptr<BoutonGain> boutonGain;
    std::unique_ptr<SelecteurMicLigne> selecteur;
    std::unique_ptr<Bouton> boutonAigu;
    std::unique_ptr<Bouton> boutonSortie;
    std::unique_ptr<Concentrique> medium;
    std::unique_ptr<Concentrique> grave;
    std::unique_ptr<Commutateur> passeHaut;
    std::unique_ptr<Poussoir> poussoirEq;
    std::unique_ptr<Poussoir> poussoirPhase;
    std::unique_ptr<Poussoir> poussoirAutoGain;
    std::unique_ptr<BoutonAuto> boutonAuto;
    juce::String texteAuto;
    juce::LookAndFeel_V4 apparence;
    Infobulles infobulles;
    morvane::theme::Suivi suivi;
    int tics = 0;
    bool lienAffiche = false;
    ChiffresChaine chaineAffichee;
    double pousseeAffichee = 1e9;
    juce::Rectangle<int> zoneEntete;
    juce::Rectangle<int> zonePanneau;
    juce::Rectangle<int> zoneEcran;
    juce::Rectangle<int> zoneStatut;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleEditor)
};
