#pragma once

#include <juce_graphics/juce_graphics.h>

// A faceplate lamp that is off: its colour's red, green and blue each at
// 0.3125 (truncated), alpha kept.
juce::Colour lampeEteinte (juce::Colour couleur);
