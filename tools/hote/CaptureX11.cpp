/*
 * Reads screen pixels and window positions through Xlib. Each of the two public functions opens
 * its own connection to the display and closes it before returning, so they share no state. The
 * capture clips the zone to the root window, fetches it in one request and rebuilds each colour
 * from the image's channel masks.
 */
#if ! defined (_WIN32)

#include "tools/hote/Capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace capture
{
namespace
{
// The 8-bit value of one colour channel of a pixel, given the channel's mask.
juce::uint8 canal (unsigned long pixel, unsigned long masque)
{
    // An empty mask has no set bit for the loop below to stop at.
    if (masque == 0)
        return 0;
    int decalage = 0;
    while (((masque >> decalage) & 1u) == 0)
        ++decalage;
    const auto maximum = masque >> decalage;
    // Stretches a channel of any width to 0..255: mask 0xF800 gives a shift of 11 and a maximum of
    // 31, so a field of 31 becomes 255 and 16 becomes 131.
    return (juce::uint8) (((pixel & masque) >> decalage) * 255u / maximum);
}
} // namespace

juce::Image ecran (juce::Rectangle<int> zone)
{
    auto* affichage = XOpenDisplay (nullptr);
    if (affichage == nullptr)
        return {};

    const auto racine = DefaultRootWindow (affichage);
    XWindowAttributes attributs;
    XGetWindowAttributes (affichage, racine, &attributs);
    zone = zone.getIntersection ({ 0, 0, attributs.width, attributs.height });

    juce::Image resultat;
    if (! zone.isEmpty())
        if (auto* x = XGetImage (affichage, racine, zone.getX(), zone.getY(), (unsigned int) zone.getWidth(),
                                 (unsigned int) zone.getHeight(), AllPlanes, ZPixmap))
        {
            resultat = juce::Image (juce::Image::ARGB, zone.getWidth(), zone.getHeight(), false);
            const juce::Image::BitmapData pixels (resultat, juce::Image::BitmapData::writeOnly);
            // Only this layout can be read as whole words; XGetPixel handles the others, more
            // slowly.
            const bool mots32 = x->bits_per_pixel == 32 && x->byte_order == LSBFirst;
            for (int y = 0; y < zone.getHeight(); ++y)
                for (int i = 0; i < zone.getWidth(); ++i)
                {
                    // Rows are stepped by bytes_per_line, as they may be padded beyond the width.
                    const auto p = mots32 ? (unsigned long) reinterpret_cast<const juce::uint32*> (x->data + y * x->bytes_per_line)[i]
                                          : XGetPixel (x, i, y);
                    pixels.setPixelColour (i, y, juce::Colour (canal (p, x->red_mask), canal (p, x->green_mask),
                                                               canal (p, x->blue_mask)));
                }
            // Frees the pixel data along with the structure, so x must not be used afterwards.
            XDestroyImage (x);
        }

    XCloseDisplay (affichage);
    return resultat;
}

std::optional<juce::Point<int>> origine (void* fenetreX)
{
    auto* affichage = XOpenDisplay (nullptr);
    if (affichage == nullptr)
        return {};

    int x = 0, y = 0;
    Window enfant;
    // Fails when the two windows are on different screens. The child window is a required output
    // that is not used here.
    const bool trouve = XTranslateCoordinates (affichage, (Window) fenetreX, DefaultRootWindow (affichage), 0, 0, &x, &y, &enfant);
    XCloseDisplay (affichage);
    if (! trouve)
        return {};
    return juce::Point<int> { x, y };
}
} // namespace capture

#endif
