#pragma once

#include <juce_graphics/juce_graphics.h>

// Angles are in radians from 12 o'clock, clockwise.
juce::Point<float> pointSurCercle (juce::Point<float> centre, float angle, float rayon);

// One line of text with a soft shadow 0.8 px below it.
void dessinerTexte (juce::Graphics& g, const juce::String& texte, juce::Rectangle<float> boite,
                    float hauteur, juce::Justification justification, bool gras, juce::Colour couleur);

// A block of text wrapped by words to the box's width.
void dessinerTexteCentre (juce::Graphics& g, const juce::String& texte, juce::Rectangle<int> boite,
                          const juce::Font& police, juce::Colour couleur, juce::Justification justification);

// The face of a rotary knob, its pointer at `angle`: the red preamplifier
// knob or the grey one, with a brighter highlight under the mouse.
void dessinerBouton (juce::Graphics& g, juce::Point<float> centre, float r, float angle, bool rouge, bool survol);
