#pragma once

#include "editor/Aides.h"

#include <juce_graphics/juce_graphics.h>

// Where a user points at each control of the editor to read its help text,
// and at the display: on the knob, the switch or the button itself, in the
// editor's pixels.
struct PointAide
{
    const char* nom;          // as the faceplate writes it
    juce::Point<int> point;
    const char* aide;         // the help text; null for the display, which sets its own
};

inline const PointAide pointsAide[] = {
    { "GAIN", { 36 + 95, 90 + 70 }, aides::gain },
    { "MIC / LINE", { 226 + 31, 126 + 17 }, aides::selecteur },
    { "HIGH", { 96 + 50, 244 + 43 }, aides::aigu },
    { "MID", { 88 + 62, 330 + 64 }, aides::medium },
    { "LOW", { 88 + 62, 456 + 64 }, aides::grave },
    { "HIGH PASS", { 34 + 62, 594 + 38 }, aides::passeHaut },
    { "EQ", { 172 + 27, 596 + 25 }, aides::eq },
    { "\xc3\x98 PHASE", { 232 + 27, 596 + 25 }, aides::phase },
    { "OUTPUT", { 34 + 46, 674 + 35 }, aides::sortie },
    { "AUTO GAIN", { 186 + 46, 680 + 25 }, aides::autoGain },
    { "Auto", { 498 + 98, 13 + 16 }, aides::autoReglage },
    { "display", { 306 + 194, 56 + 264 }, nullptr },
};
