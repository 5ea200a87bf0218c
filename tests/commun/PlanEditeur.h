#pragma once

#include "editor/theme/Palette.h"

// The editor's fixed 720 x 800 layout as the picture tests look at it, in
// the editor's pixels: the areas they compare, and points whose colour the
// palette or the faceplate fixes, away from any text, shared by the
// offscreen renders and the screenshots of real windows.
namespace plan
{
const juce::Rectangle<int> zoneEcran { 306, 56, 388, 528 };
const juce::Rectangle<int> zoneStatut { 306, 594, 388, 146 };
// The display's curve area and its meters.
const juce::Rectangle<int> zoneCourbe = juce::Rectangle<int> (40, 28, 336, 274) + zoneEcran.getPosition();
const juce::Rectangle<int> zoneVu = juce::Rectangle<int> (12, 346, 364, 104) + zoneEcran.getPosition();

struct PointFixe
{
    const char* quoi;
    int x, y;
    juce::Colour (*couleur) (const Palette&);
    int tolerance; // on each channel, alpha included
};

inline const PointFixe pointsFixes[] = {
    // Page, between the panel and the display, below the status box.
    { "page", 300, 300, [] (const Palette& p) { return p.fond; }, 0 },
    { "page", 400, 770, [] (const Palette& p) { return p.fond; }, 0 },
    { "page", 20, 5, [] (const Palette& p) { return p.fond; }, 0 },
    // Status box: fill, then the outline on its left and top edges.
    { "status box", 690, 650, [] (const Palette& p) { return p.fondEncadre; }, 0 },
    { "status box outline", 306, 660, [] (const Palette& p) { return p.bordEncadre; }, 0 },
    { "status box outline", 500, 594, [] (const Palette& p) { return p.bordEncadre; }, 0 },
    // The faceplate keeps its colours in both modes: the face near its
    // top-left and bottom-right corners, on rows without grain.
    { "faceplate", 30, 60, [] (const Palette&) { return juce::Colour (0xff5d6874); }, 1 },
    { "faceplate", 289, 736, [] (const Palette&) { return juce::Colour (0xff4a545f); }, 1 },
    // The outline, and the shadow (palette) just below the panel.
    { "faceplate outline", 26, 400, [] (const Palette&) { return juce::Colour (0xff2c333a); }, 40 },
    { "panel shadow", 160, 742, [] (const Palette& p) { return p.fond.overlaidWith (p.ombrePanneau); }, 1 },
};
} // namespace plan
