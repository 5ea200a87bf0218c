#pragma once

#include "editor/ConsoleEditor.h"
#include "editor/widgets/GesteSouris.h"

#include <memory>

// A rotary selector switch with a label at each position, spread over 220°:
// click a label, drag, turn the wheel; a double click returns to the first
// position.
class ConsoleEditor::Commutateur : public juce::Component,
                                   public juce::SettableTooltipClient
{
public:
    Commutateur (juce::RangedAudioParameter& parametre, juce::StringArray libellesPositions);
    ~Commutateur() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& molette) override;
    void paint (juce::Graphics& g) override;

    void suivreParametre (float valeur);

    // The label whose hit area holds the point, −1 for none; where two hit
    // areas overlap, the later label wins, for the hover and the press alike.
    int libelleSous (juce::Point<float> point) const;

    juce::StringArray libelles;
    juce::ParameterAttachment attache;
    int index = 0;
    int survol = -1;
    int indexDepart = 0;
    // The drag's gesture, open from a press outside the labels to the release.
    GesteGlisse glisse;

private:
    juce::Point<float> centre() const;
    float angle (int i) const;
    juce::Rectangle<float> boiteTexte (int i) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Commutateur)
};

// The switch on `parametre`, with one position per label.
std::unique_ptr<ConsoleEditor::Commutateur> creerCommutateur (juce::RangedAudioParameter& parametre,
                                                              juce::StringArray libelles);
