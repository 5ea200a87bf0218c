/*
 * Copies a part of the Windows desktop into a memory bitmap with GDI, then pixel by pixel into a
 * JUCE image, and finds where a window's client area starts on the screen. A failed GDI step
 * leaves the image invalid, while the handles obtained so far are still released.
 */
#if defined (_WIN32)

#include "tools/hote/Capture.h"

#include <windows.h>

namespace capture
{
juce::Image ecran (juce::Rectangle<int> zone)
{
    // The virtual screen spans all monitors; its origin is negative when one lies left of or above
    // the primary.
    const juce::Rectangle<int> bureau (::GetSystemMetrics (SM_XVIRTUALSCREEN), ::GetSystemMetrics (SM_YVIRTUALSCREEN),
                                       ::GetSystemMetrics (SM_CXVIRTUALSCREEN), ::GetSystemMetrics (SM_CYVIRTUALSCREEN));
    // The result can be smaller than asked: a 100-pixel-wide zone starting 30 pixels left of the
    // desktop gives a 70-pixel-wide image.
    zone = zone.getIntersection (bureau);
    if (zone.isEmpty())
        return {};

    auto* ecranDc = ::GetDC (nullptr);
    if (ecranDc == nullptr)
        return {};

    // A top-down 32-bit section: row y starts at y * width words, each
    // word 0x00RRGGBB.
    BITMAPINFO description {};
    description.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    description.bmiHeader.biWidth = zone.getWidth();
    // The minus sign asks for top-down rows; a positive height would store the bottom row first
    // and flip the picture.
    description.bmiHeader.biHeight = -zone.getHeight();
    description.bmiHeader.biPlanes = 1;
    description.bmiHeader.biBitCount = 32;
    description.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    auto* section = ::CreateDIBSection (ecranDc, &description, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* memoire = ::CreateCompatibleDC (ecranDc);

    juce::Image resultat;
    if (section != nullptr && memoire != nullptr)
    {
        // The previous bitmap is kept to be selected back, since a bitmap still selected into a DC
        // cannot be deleted.
        auto* avant = ::SelectObject (memoire, section);
        // CAPTUREBLT includes layered windows, which a plain SRCCOPY may miss.
        if (::BitBlt (memoire, 0, 0, zone.getWidth(), zone.getHeight(), ecranDc, zone.getX(), zone.getY(), SRCCOPY | CAPTUREBLT))
        {
            ::GdiFlush();
            resultat = juce::Image (juce::Image::ARGB, zone.getWidth(), zone.getHeight(), false);
            const juce::Image::BitmapData pixels (resultat, juce::Image::BitmapData::writeOnly);
            const auto* mots = static_cast<const juce::uint32*> (bits);
            for (int y = 0; y < zone.getHeight(); ++y)
                for (int x = 0; x < zone.getWidth(); ++x)
                {
                    const auto p = mots[y * zone.getWidth() + x];
                    // This constructor makes an opaque colour, so the top byte of p is ignored.
                    pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
                }
        }
        ::SelectObject (memoire, avant);
    }

    if (memoire != nullptr)
        ::DeleteDC (memoire);
    if (section != nullptr)
        ::DeleteObject (section);
    ::ReleaseDC (nullptr, ecranDc);
    return resultat;
}

std::optional<juce::Point<int>> origine (void* fenetre)
{
    POINT coin { 0, 0 };
    if (! ::ClientToScreen (static_cast<HWND> (fenetre), &coin))
        return {};
    return juce::Point<int> { (int) coin.x, (int) coin.y };
}
} // namespace capture

#endif
