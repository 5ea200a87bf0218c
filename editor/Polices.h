#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's three fonts: the default sans-serif face, the default
// monospaced face, and a spaced-out bold for captions.
juce::Font police (float hauteur, int style);
juce::Font policeMono (float hauteur, int style);
juce::Font policeGrasse (float hauteur);
