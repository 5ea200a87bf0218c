#pragma once

#include "editor/ConsoleEditor.h"

// A latching push button with a lamp and a caption: each release on the
// button turns its switch parameter over.
class ConsoleEditor::Poussoir : public juce::Component,
                                public juce::SettableTooltipClient
{
public:
    Poussoir (juce::RangedAudioParameter& parametre, juce::String legende, juce::uint32 couleurLampe);
    ~Poussoir() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void suivreParametre (float valeur);

    juce::String libelle;
    juce::Colour couleur;
    juce::ParameterAttachment attache;
    bool allume = false;
    bool survol = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Poussoir)
};
