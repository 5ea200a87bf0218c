#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Compares a render with the reference picture tests/editor/rendus/<nom>.png.
// Anti-aliasing may move a channel by up to `tolerance` on a small share of
// the pixels (`partMax`); layout changes move far more. On a failure the
// render and a difference picture are written to rendus-echecs/ in the
// build folder. With WYX_RECRIRE_RENDUS set, the render becomes the new
// reference instead (tools/rendus.sh). On Windows the comparison is skipped
// with its reason: the pictures hold Linux's text.
void verifierRendu (const juce::Image& rendu, const juce::String& nom, int tolerance = 40, double partMax = 0.003);

// The component as the screen would show it, at scale 1.
juce::Image rendreComposant (juce::Component& c);

// The pictures hold text drawn with the faces of fonts-dejavu-core, and the
// tests see those alone, whatever else the machine has: tools/polices.sh
// gathers them in the build at configure time. On Linux the framework reads
// its faces from the folders named by JUCE_FONT_PATH, which this sets to
// theirs; main calls it first, before anything draws text, and the programs
// that the tests start (the test host) inherit it. Under Wine, fontconfig
// offers the same faces alone (tools/windows.sh).
void fixerPolicesDesRendus();
