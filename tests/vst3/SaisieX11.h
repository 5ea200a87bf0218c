#pragma once

#include <juce_graphics/juce_graphics.h>

// What the real-window tests do on the X session only: synthetic input
// through XTest (xdotool), in screen pixels, and the desktop's theme.
namespace fenetre
{
void xdotool (const juce::StringArray& arguments);
void cliquer (juce::Point<int> p, int clics = 1);
void glisser (juce::Point<int> depart, juce::Point<int> arrivee);
void molette (juce::Point<int> p, bool haut, int crans = 1);
// The pointer brought there and left at rest, no button pressed.
void pointer (juce::Point<int> p);
// A drag in parts, for what must happen while the button is held: the
// press, moves with the button down (in small steps, as a hand drags), the
// release where the pointer is.
void appuyer (juce::Point<int> p);
void tirer (juce::Point<int> depuis, juce::Point<int> vers);
void relacher();

// Dark mode on the X session: the XSETTINGS daemon's theme name, reloaded.
bool changerTheme (const juce::String& nom);
} // namespace fenetre
