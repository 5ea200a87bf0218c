#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Compares a render with the reference picture tests/rendus/<nom>.png.
// Anti-aliasing may move a channel by up to `tolerance` on a small share of
// the pixels (`partMax`); layout changes move far more. On a failure the
// render and a difference picture are written to rendus-echecs/ in the
// build folder. With WYX_RECRIRE_RENDUS set, the render becomes the new
// reference instead (tools/rendus.sh). On Windows the comparison is skipped
// with its reason: the pictures hold Linux's text.
void verifierRendu (const juce::Image& rendu, const juce::String& nom, int tolerance = 40, double partMax = 0.003);

// The component as the screen would show it, at scale 1.
juce::Image rendreComposant (juce::Component& c);
