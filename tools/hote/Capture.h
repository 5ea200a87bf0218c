#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Screenshots taken from the screen as a person sees it (the X server's
// framebuffer on Linux, GDI's screen on Windows): a plug-in editor embedded
// in a host window is a native window of its own that the host's components
// never draw, so only the screen shows it.
namespace capture
{
// The screen rectangle (physical pixels), on Linux from the root window of
// the display in DISPLAY; an invalid image when there is no display or the
// rectangle lies off the screen.
juce::Image ecran (juce::Rectangle<int> zone);

// Where a native window's content origin lies on the screen, as the window
// system has it (the framework's own idea of it can lag behind a window
// manager's placement).
std::optional<juce::Point<int>> origine (void* fenetre);

// Writes the image as PNG, replacing the file.
bool ecrirePng (const juce::Image& image, const juce::File& fichier);
} // namespace capture
