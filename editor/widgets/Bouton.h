#pragma once

#include "editor/ConsoleEditor.h"
#include "editor/widgets/SansDessin.h"

#include <functional>
#include <vector>

// One labelled value of a knob's scale; a null text gives an empty label.
struct Graduation
{
    double valeur;
    const char* texte;
};

// "0 dB" within half a dB of zero, else the signed whole dB: "+3 dB".
juce::String texteAigu (double x);
// The signed dB with one decimal: "0,0 dB", "−2,5 dB", "+10,0 dB".
juce::String texteSortie (double x);

// The plain grey rotary knob (HIGH, OUTPUT): an invisible slider takes the
// mouse and holds the value; the knob draws its ticks, labels, face and
// value text itself.
class ConsoleEditor::Bouton : public juce::Component,
                              public juce::SettableTooltipClient
{
public:
    Bouton (juce::AudioProcessorValueTreeState& arbre, const juce::String& identifiant, float rayon, float centreX,
            std::function<juce::String (double)> texteValeur, std::vector<Graduation> graduations,
            double pasTraits, double valeurNeutre);
    ~Bouton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void surValeur();

    // The knob's slider. It knows whether a drag of its own is open, so
    // that a double click inside that drag resets the value within the
    // drag's gesture instead of opening a second one. Being what lies under
    // the mouse, it is what the tooltip window asks for a help text: it
    // answers with its knob's.
    class Curseur : public juce::Slider
    {
    public:
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        juce::String getTooltip() override;
        bool glisse() const { return glissements > 0; }

    private:
        void startedDragging() override { ++glissements; }
        void stoppedDragging() override { --glissements; }

        int glissements = 0;
    };

    juce::SharedResourcePointer<SansDessin> sansDessin;
    juce::RangedAudioParameter& parametre;
    Curseur curseur;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachement;
    float rayon;
    float centreX;
    std::function<juce::String (double)> texteValeur;
    std::vector<Graduation> graduations;
    double pasTraits;
    double valeurNeutre;

private:
    float angle (double x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bouton)
};
