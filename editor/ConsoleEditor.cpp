#include "editor/ConsoleEditor.h"

#include "processor/ConsoleProcessor.h"

ConsoleEditor::ConsoleEditor (ConsoleProcessor& p)
    : juce::AudioProcessorEditor (p), processeur (&p)
{
    setSize (largeur, hauteur);
}

ConsoleEditor::~ConsoleEditor() = default;

void ConsoleEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
