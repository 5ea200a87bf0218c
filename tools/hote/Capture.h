#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Screenshots taken from the X server, as a person sees the screen: a plug-in
// editor embedded in a host window is a separate X window that the host's own
// components never draw, so only the server's framebuffer shows it.
namespace capture
{
// The screen rectangle (physical pixels) read from the root window of the
// display in DISPLAY; an invalid image when there is no display or the
// rectangle lies off the screen.
juce::Image ecran (juce::Rectangle<int> zone);

// Where the X window's origin lies on the screen, as the server has it (the
// framework's own idea of it can lag behind a window manager's placement).
std::optional<juce::Point<int>> origine (void* fenetreX);

// Writes the image as PNG, replacing the file.
bool ecrirePng (const juce::Image& image, const juce::File& fichier);
} // namespace capture
