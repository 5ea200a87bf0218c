#pragma once

#include "editor/ConsoleEditor.h"
#include "editor/widgets/GesteSouris.h"

// The concentric control of an equaliser band: the ribbed outer ring picks
// the frequency among a few fixed choices (labels around it, clickable),
// the centre knob sets the gain in dB. Ring and centre drag and wheel
// separately; the choice and the gain are written out at the right.
class ConsoleEditor::Concentrique : public juce::Component,
                                    public juce::SettableTooltipClient
{
public:
    Concentrique (juce::AudioProcessorValueTreeState& arbre, const juce::String& idFrequence, const juce::String& idGain,
                  juce::StringArray libellesBague, juce::StringArray libellesTexte, double plageGain);
    ~Concentrique() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& molette) override;
    void paint (juce::Graphics& g) override;

    // 1 on the centre knob, 2 on the ring, 0 elsewhere.
    int zoneSouris (juce::Point<float> p) const;

    void suivreFrequence (float valeur);
    void suivreGain (float valeur);

    juce::StringArray libellesBague;
    juce::StringArray libellesTexte;
    double plageGain;
    juce::ParameterAttachment attacheFrequence;
    juce::ParameterAttachment attacheGain;
    int indexFrequence = 0;
    int indexDefaut = 0;
    int indexDepart = 0;
    int survolLibelle = -1;
    int zoneSurvol = 0;
    // The zone whose parameter the open drag gesture is on (0: none).
    int zoneGlisse = 0;
    float gain = 0.0f;
    float gainDepart = 0.0f;
    GesteGlisse glisse;

private:
    juce::Point<float> centre() const;
    float anglePosition (int i) const;
    juce::Point<float> ancreLibelle (int i) const;
    juce::Rectangle<float> boiteLibelle (int i) const;
    // The ring label under the point: the last one in index order, the one
    // the hover highlights and a press selects.
    int libelleSous (juce::Point<float> p) const;
    float limiterGain (float v) const;
    // Stores what the mouse is over; repaints when it changed.
    void survoler (int libelle, int zone);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Concentrique)
};
