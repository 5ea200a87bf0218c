#pragma once

#include "editor/ConsoleEditor.h"
#include "editor/widgets/GesteSouris.h"

// The red preamplifier gain knob, stepped by 5 dB, with its step labels
// around it: the LINE scale (−10 … +20 dB, 7 steps) or the MIC scale
// (20 … 80 dB, 13 steps), whichever input is chosen. Each input keeps its
// own gain parameter.
class ConsoleEditor::BoutonGain : public juce::Component,
                                  public juce::SettableTooltipClient
{
public:
    explicit BoutonGain (juce::AudioProcessorValueTreeState& arbre);
    ~BoutonGain() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& molette) override;
    void paint (juce::Graphics& g) override;

    // The step shown for the active gain (the nearest one, within the scale).
    int cranActuel() const;

    void suivreEntree (float valeur);
    void suivreGainLigne (float valeur);
    void suivreGainMicro (float valeur);

    juce::ParameterAttachment attacheEntree;
    juce::ParameterAttachment attacheGainLigne;
    juce::ParameterAttachment attacheGainMicro;
    bool micro = false;
    // The drag gesture, open from a mouse-down outside the labels to the
    // mouse-up, on the gain that was active at the mouse-down.
    GesteGlisse glisse;
    bool survolBouton = false;
    float gainLigne = 0.0f;
    float gainMicro = 40.0f;
    int survolCran = -1;
    int cranDepart = 0;

private:
    struct Echelle
    {
        int n;
        double base;
        float etendue;
        float largeurLibelle;
        float hauteurPolice;
    };

    Echelle echelle() const;
    juce::ParameterAttachment& attacheActive();
    float gainActif() const;
    juce::Point<float> centre() const;
    float angleCran (int i) const;
    juce::Rectangle<float> boiteCran (int i) const;
    // The step label under the point: the last one in index order, so the
    // label a press selects is the one the hover highlights.
    int cranSous (juce::Point<float> p) const;
    float valeurCran (int i) const;
    // Stores what the mouse is over; repaints when it changed.
    void survoler (int cran, bool surBouton);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoutonGain)
};
