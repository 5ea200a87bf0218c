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

// Dark mode on the X session: the XSETTINGS daemon's theme name, reloaded.
bool changerTheme (const juce::String& nom);
} // namespace fenetre
