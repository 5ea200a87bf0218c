#include "editor/Logo.h"

#include <gtest/gtest.h>

namespace
{
// Bounds of the pixels whose alpha exceeds `seuil`.
juce::Rectangle<int> zoneEncree (const juce::Image& image, int seuil = 0)
{
    int x1 = image.getWidth(), y1 = image.getHeight(), x2 = -1, y2 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > seuil)
            {
                x1 = std::min (x1, x);
                y1 = std::min (y1, y);
                x2 = std::max (x2, x);
                y2 = std::max (y2, y);
            }
    return x2 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (x1, y1, x2 + 1, y2 + 1);
}

void attendreRectangle (juce::Rectangle<float> r, float x, float y, float l, float h)
{
    EXPECT_NEAR (r.getX(), x, 1e-4f);
    EXPECT_NEAR (r.getY(), y, 1e-4f);
    EXPECT_NEAR (r.getWidth(), l, 1e-4f);
    EXPECT_NEAR (r.getHeight(), h, 1e-4f);
}

int nombreDeContours (const juce::Path& p)
{
    int n = 0;
    for (juce::Path::Iterator i (p); i.next();)
        n += i.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    return n;
}

TEST (Logo, MetriquesDesContours)
{
    const auto& c = cheminsLogo();
    EXPECT_EQ (&c, &cheminsLogo());

    // The product name: from x 12 to 2354, from y -766 to +16 exactly.
    EXPECT_EQ (c.texte.getBounds(), juce::Rectangle<float> (12.0f, -766.0f, 2342.0f, 782.0f));
    // The cap height: the W's outer strokes end flat on y = -750.
    EXPECT_TRUE (c.texte.contains (20.0f, -749.0f));
    EXPECT_FALSE (c.texte.contains (20.0f, -751.0f));
    EXPECT_EQ (nombreDeContours (c.texte), 3);

    // Nine bars from x 4.5 to 95.5 standing on y = 90, tops between 20 and 59.
    EXPECT_EQ (c.icone.getBounds(), juce::Rectangle<float> (4.5f, 20.0f, 91.0f, 70.0f));
    EXPECT_EQ (nombreDeContours (c.icone), 9);
    for (int i = 0; i < 9; ++i)
    {
        const auto milieu = 8.0f + 10.5f * (float) i;
        EXPECT_TRUE (c.icone.contains (milieu, 89.0f)) << i;
        EXPECT_TRUE (c.icone.contains (milieu, 63.0f)) << i;
        EXPECT_FALSE (c.icone.contains (milieu + 4.0f, 70.0f)) << i;
    }

    // The segment sits in the fourth bar's column, just above its top.
    EXPECT_EQ (c.segment.getBounds(), juce::Rectangle<float> (36.0f, 44.0f, 7.0f, 12.0f));
    EXPECT_FALSE (c.icone.contains (39.5f, 57.0f));
    EXPECT_TRUE (c.icone.contains (39.5f, 60.0f));
}

TEST (Logo, RectangleAHauteur15)
{
    juce::Image image (juce::Image::ARGB, 120, 60, true);
    juce::Graphics g (image);
    const auto r = dessinerLogo (g, { 10.0f, 30.0f }, 15.0f, juce::Colours::white, 1.0f,
                                 juce::Colours::red, juce::Colours::blue);
    attendreRectangle (r, 10.0f, 18.75f, 77.68375f, 22.5f);

    // Taller than the glyphs (782 units = 15.64 px): the icon's box decides.
    EXPECT_GT (r.getHeight(), 782.0f * 15.0f / 750.0f);
}

TEST (Logo, RectangleCouvreLeDessin)
{
    // Large, so that one pixel is little against the geometry.
    const float h = 150.0f;
    juce::Image image (juce::Image::ARGB, 900, 300, true);
    juce::Graphics g (image);
    const auto r = dessinerLogo (g, { 20.0f, 150.0f }, h, juce::Colours::white, 1.0f,
                                 juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    attendreRectangle (r, 20.0f, 150.0f - 0.75f * h, 0.35f * h + 91.0f * h * 1.5f / 80.0f + 2342.0f * h / 750.0f, 1.5f * h);

    // Only the text is visible: it ends at the rectangle's right edge and
    // spans -766 to +16 font units around the centred cap height.
    const auto encre = zoneEncree (image, 127);
    const auto k = h / 750.0f;
    EXPECT_NEAR ((float) encre.getRight(), r.getRight(), 1.0f);
    EXPECT_NEAR ((float) encre.getX(), 20.0f + 91.0f * h * 1.5f / 80.0f + 0.35f * h, 1.0f);
    EXPECT_NEAR ((float) encre.getY(), 150.0f + 0.5f * h - 766.0f * k, 1.0f);
    EXPECT_NEAR ((float) encre.getBottom(), 150.0f + 0.5f * h + 16.0f * k, 1.0f);
}

TEST (Logo, Opacite)
{
    const float h = 150.0f;
    const float e = h * 1.5f / 80.0f;
    const float k = h / 750.0f;
    const juce::Point<float> p (20.0f, 150.0f);
    juce::Image image (juce::Image::ARGB, 900, 300, true);
    juce::Graphics g (image);
    dessinerLogo (g, p, h, juce::Colours::red, 0.5f, juce::Colours::lime, juce::Colours::lime);

    const auto pixelIcone = [&] (float x, float y)
    {
        return image.getPixelAt ((int) (p.x + (x - 4.5f) * e), (int) (p.y + (y - 50.0f) * e));
    };

    // The text: alpha 255 × 0.5 = 127.5, rounded to even.
    const auto texte = image.getPixelAt ((int) (p.x + 91.0f * e + 0.35f * h + (216.6f - 12.0f) * k), (int) p.y);
    EXPECT_EQ (texte.getAlpha(), 128);
    EXPECT_NEAR (texte.getRed(), 255, 2);
    EXPECT_EQ (texte.getGreen(), 0);

    // The bars at 0.5, the segment at 0.5 × 0.38 = 0.19.
    EXPECT_NEAR (pixelIcone (60.5f, 70.0f).getAlpha(), 127.5, 1.0);
    EXPECT_NEAR (pixelIcone (39.5f, 50.0f).getAlpha(), 0.19 * 255.0, 1.0);
    EXPECT_EQ (pixelIcone (39.5f, 50.0f).getGreen(), 255);
}

TEST (Logo, DegradeDeLIcone)
{
    // Colour A at the bottom-left corner of the bars, B at their top-right.
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    dessinerIcone (g, juce::AffineTransform::scale (2.0f), 1.0f, juce::Colours::red, juce::Colours::blue);
    const auto basGauche = image.getPixelAt (16, 176);
    const auto hautDroite = image.getPixelAt (184, 106);
    EXPECT_GT (basGauche.getRed(), 200);
    EXPECT_LT (basGauche.getBlue(), 55);
    EXPECT_GT (hautDroite.getBlue(), 200);
    EXPECT_LT (hautDroite.getRed(), 55);
}

TEST (Logo, RienDansUneZoneVide)
{
    juce::Image image (juce::Image::ARGB, 120, 60, true);
    juce::Graphics g (image);
    g.reduceClipRegion (juce::Rectangle<int>());
    const auto r = dessinerLogo (g, { 10.0f, 30.0f }, 15.0f, juce::Colours::white, 1.0f,
                                 juce::Colours::red, juce::Colours::blue);
    attendreRectangle (r, 10.0f, 18.75f, 77.68375f, 22.5f);
    EXPECT_TRUE (zoneEncree (image).isEmpty());
}

struct CasOmbre
{
    float niveau;
    int alpha;
};

TEST (Badge, OmbreSelonLeNiveau)
{
    // Side 128 at (10, 10): at x = 4 only the outermost layer (3 × 0.018 ×
    // 128 = 6.9 px wide) covers the pixel, halfway down the badge.
    for (auto cas : { CasOmbre { 0.0f, 0 }, CasOmbre { -1.0f, 0 }, CasOmbre { 1.0f, 33 },
                      CasOmbre { 1.0f / 0.13f, 255 }, CasOmbre { 20.0f, 255 } })
    {
        juce::Image image (juce::Image::ARGB, 150, 160, true);
        juce::Graphics g (image);
        dessinerBadge (g, { 10.0f, 10.0f, 128.0f, 128.0f }, cas.niveau);
        const auto p = image.getPixelAt (4, 74);
        EXPECT_EQ (p.getAlpha(), cas.alpha) << cas.niveau;
        if (cas.alpha > 0)
        {
            EXPECT_EQ (p.getRed(), 0) << cas.niveau;
        }
    }
}

TEST (Badge, CouleursDuCorpsEtDeLaFace)
{
    juce::Image image (juce::Image::ARGB, 150, 150, true);
    juce::Graphics g (image);
    dessinerBadge (g, { 10.0f, 10.0f, 128.0f, 128.0f }, 0.0f);

    // Face below the sheen and beside the chevron.
    EXPECT_EQ (image.getPixelAt (20, 120).getARGB(), 0xff0a0a0au);
    // The body's edge, top to bottom from 0xffc6c9ce to 0xff3c3f44.
    const auto haut = image.getPixelAt (74, 10);
    const auto bas = image.getPixelAt (74, 137);
    EXPECT_NEAR (haut.getRed(), 0xc6, 3);
    EXPECT_NEAR (bas.getRed(), 0x3c, 3);
    // The sheen lightens the face near its top.
    EXPECT_GT (image.getPixelAt (20, 20).getRed(), 0x0a);
    // The chevron is opaque white at its apex stroke.
    const auto chevron = cheminChevron ({ 10.0f, 10.0f, 128.0f, 128.0f }).getBounds();
    EXPECT_EQ (image.getPixelAt ((int) chevron.getCentreX(), (int) chevron.getY() + 4).getARGB(), 0xffffffffu);
}

TEST (Badge, ZoneNonCarree)
{
    const auto b = geometrieBadge ({ 0.0f, 0.0f, 100.0f, 40.0f });
    EXPECT_EQ (b.corps, juce::Rectangle<float> (30.0f, 0.0f, 40.0f, 40.0f));

    juce::Image image (juce::Image::ARGB, 100, 40, true);
    juce::Graphics g (image);
    dessinerBadge (g, { 0.0f, 0.0f, 100.0f, 40.0f }, 0.0f);
    EXPECT_EQ (zoneEncree (image), juce::Rectangle<int> (30, 0, 40, 40));
}

TEST (Badge, PetitCote)
{
    // Side 10: the inset is 0.7 (not 0.45), the face's corner 2.1875 - 0.7.
    const auto b = geometrieBadge ({ 5.0f, 5.0f, 10.0f, 10.0f });
    EXPECT_FLOAT_EQ (b.rayon, 2.1875f);
    EXPECT_FLOAT_EQ (b.face.getX(), 5.7f);
    EXPECT_FLOAT_EQ (b.face.getWidth(), 8.6f);
    EXPECT_FLOAT_EQ (b.rayonFace, 1.4875f);

    // The corner never drops under 0.5, the side never under 0.
    const auto minuscule = geometrieBadge ({ 0.0f, 0.0f, 1.0f, 1.0f });
    EXPECT_FLOAT_EQ (minuscule.face.getWidth(), 0.0f);
    EXPECT_FLOAT_EQ (minuscule.rayonFace, 0.5f);
}

TEST (Badge, ChevronDansLeCarreCentral)
{
    // The 64-unit design box fills the central 74 % of the square.
    const auto carre = cheminChevron ({ 0.0f, 0.0f, 64.0f, 64.0f }).getBounds();
    const juce::Rectangle<float> central (8.32f, 8.32f, 47.36f, 47.36f);
    EXPECT_TRUE (central.expanded (0.01f).contains (carre));
    EXPECT_NEAR (carre.getCentreX(), 32.0f, 1e-3f);
    // The stroke's rounded ends reach beyond its corners at 11 and 53.
    EXPECT_LT (carre.getX(), 8.32f + 11.0f * 0.74f);
    EXPECT_GT (carre.getBottom(), 8.32f + 52.0f * 0.74f);

    // A wide area: the square of the smaller side, centred.
    const auto large = cheminChevron ({ 0.0f, 0.0f, 128.0f, 64.0f }).getBounds();
    EXPECT_NEAR (large.getCentreX(), 64.0f, 1e-3f);
    EXPECT_NEAR (large.getY(), carre.getY(), 1e-3f);
    EXPECT_NEAR (large.getWidth(), carre.getWidth(), 1e-3f);
}

TEST (Signature, CentreeSurLePoint)
{
    juce::Image image (juce::Image::ARGB, 200, 60, true);
    juce::Graphics g (image);
    dessinerSignature (g, { 100.0f, 30.0f }, 14.0f, juce::Colours::black);
    const auto encre = zoneEncree (image);
    ASSERT_FALSE (encre.isEmpty());
    EXPECT_NEAR (encre.getCentreX(), 100, 2);
    EXPECT_NEAR (encre.getCentreY(), 30, 3);
    EXPECT_LE (encre.getWidth(), 12 * 14);
    EXPECT_EQ (image.getPixelAt (encre.getCentreX(), 5).getAlpha(), 0);
}
} // namespace
