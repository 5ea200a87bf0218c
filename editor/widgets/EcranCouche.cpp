/*
 * Keeps the costly, rarely changing part of the display in an image at physical pixel resolution
 * and copies it at each paint. The image is drawn again when its key (size, scale, palette, the
 * two switches) no longer matches. Whatever else the fixed layer comes to depend on must join that
 * key, or stale pixels stay on screen.
 */
#include "editor/widgets/Ecran.h"

#include "editor/theme/Palette.h"

#include <cmath>

namespace
{
// The background's corner radius: the squares of that side at the four
// corners hold all that the page shows through.
constexpr int rayonCoins = 10;

juce::RectangleList<int> coins (juce::Rectangle<int> bornes)
{
    juce::RectangleList<int> liste;
    const int c = rayonCoins;
    for (const int x : { bornes.getX(), bornes.getRight() - c })
        for (const int y : { bornes.getY(), bornes.getBottom() - c })
            liste.addWithoutMerging ({ x, y, c, c });
    return liste;
}
} // namespace

void ConsoleEditor::Ecran::peindreCoucheFixe (juce::Graphics& g)
{
    const float echelle = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto* palette = paletteActive();
    // Rounded up so that a partial last pixel is covered: 301 px at scale 1.5 is 451.5, hence 452.
    const int largeurPixels = (int) std::ceil ((float) getWidth() * echelle);
    const int hauteurPixels = (int) std::ceil ((float) getHeight() * echelle);
    if (largeurPixels <= 0 || hauteurPixels <= 0)
        return;

    if (couche.getWidth() != largeurPixels || couche.getHeight() != hauteurPixels || echelle != echelleCouche
        || palette != paletteCouche || reglages.eq != eqCouche || reglages.autoGain != autoGainCouche)
    {
        // The image is opaque and not cleared. Its pixels outside the rounded background are
        // therefore undefined, which is why the corners are never copied from it.
        if (couche.getWidth() != largeurPixels || couche.getHeight() != hauteurPixels)
            couche = juce::Image (juce::Image::RGB, largeurPixels, hauteurPixels, false);
        echelleCouche = echelle;
        paletteCouche = palette;
        eqCouche = reglages.eq;
        autoGainCouche = reglages.autoGain;

        juce::Graphics gc (couche);
        gc.addTransform (juce::AffineTransform::scale (echelle));
        dessinerCoucheFixe (gc);
    }

    const auto bornes = getLocalBounds();
    const auto lesCoins = coins (bornes);
    {
        const juce::Graphics::ScopedSaveState etat (g);
        for (const auto& coin : lesCoins)
            g.excludeClipRegion (coin);
        g.setOpacity (1.0f);
        g.drawImageTransformed (couche, juce::AffineTransform::scale (1.0f / echelle));
    }
    {
        // The second state restores the clip without the exclusions, then keeps the corners alone;
        // the background blends there with what lies behind.
        const juce::Graphics::ScopedSaveState etat (g);
        if (g.reduceClipRegion (lesCoins))
            dessinerFond (g);
    }
}
