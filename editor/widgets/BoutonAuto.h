#pragma once

#include "editor/ConsoleEditor.h"

#include <functional>

// The header's Auto button: starts, stops and undoes the automatic setting;
// its label and face follow the request's state, it pulses while the request
// listens or computes and shows the listening progress.
class ConsoleEditor::BoutonAuto : public juce::Component,
                                  public juce::SettableTooltipClient
{
public:
    explicit BoutonAuto (ConsoleProcessor& p);
    ~BoutonAuto() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Refreshes the label from the request; repaints when something visible
    // changed, and at every call while the button pulses.
    void majTexte();

    // The face with the pulse at `phi` (0 … 1); paint gives it the pulse of
    // the moment.
    void dessiner (juce::Graphics& g, float phi) const;

    std::function<void()> surClic;
    ConsoleProcessor& processeur;
    juce::String texte;
    int etatAffiche = 0;
    float progressionAffichee = 0.0f;
    bool survol = false;

private:
    // The listening progress: samples captured over the capture's length.
    double progression() const;
    juce::String libellePour (int etat, double p) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoutonAuto)
};
