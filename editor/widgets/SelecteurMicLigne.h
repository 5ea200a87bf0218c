#pragma once

#include "editor/ConsoleEditor.h"

// The two stacked buttons that choose the preamplifier input: MIC (red
// lamp) above LINE (amber lamp). A release on a button selects it.
class ConsoleEditor::SelecteurMicLigne : public juce::Component,
                                         public juce::SettableTooltipClient
{
public:
    explicit SelecteurMicLigne (juce::AudioProcessorValueTreeState& arbre);
    ~SelecteurMicLigne() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void suivreParametre (float valeur);

    juce::ParameterAttachment attache;
    bool micro = false;
    // The button under the mouse: 0 MIC, 1 LINE, -1 none.
    int survol = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelecteurMicLigne)
};
