/*
 * Draws the product's logo and the maker's badge and wordmark. cheminsLogo parses the SVG path
 * strings once; dessinerLogo and dessinerIcone take copies of the shared paths and transform
 * those. dessinerBadge takes its proportions from geometrieBadge and puts the path of
 * cheminChevron on top, so both follow the size of the area. Sizes derive from the height, area or
 * scale passed in, with minimums for very small badges.
 */
#include "editor/Logo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
// Each bar is 7 units wide with semicircular ends drawn as quarter-circle
// curves, so the outlines' extremes are exactly the bars' ends.
const char* const barres =
    "M4.5 41.5C4.5 39.567 6.067 38 8 38C9.933 38 11.5 39.567 11.5 41.5L11.5 86.5C11.5 88.433 9.933 90 8 90C6.067 90 4.5 88.433 4.5 86.5Z"
    "M15 30.5C15 28.567 16.567 27 18.5 27C20.433 27 22 28.567 22 30.5L22 86.5C22 88.433 20.433 90 18.5 90C16.567 90 15 88.433 15 86.5Z"
    "M25.5 47.5C25.5 45.567 27.067 44 29 44C30.933 44 32.5 45.567 32.5 47.5L32.5 86.5C32.5 88.433 30.933 90 29 90C27.067 90 25.5 88.433 25.5 86.5Z"
    "M36 62.5C36 60.567 37.567 59 39.5 59C41.433 59 43 60.567 43 62.5L43 86.5C43 88.433 41.433 90 39.5 90C37.567 90 36 88.433 36 86.5Z"
    "M46.5 36.5C46.5 34.567 48.067 33 50 33C51.933 33 53.5 34.567 53.5 36.5L53.5 86.5C53.5 88.433 51.933 90 50 90C48.067 90 46.5 88.433 46.5 86.5Z"
    "M57 23.5C57 21.567 58.567 20 60.5 20C62.433 20 64 21.567 64 23.5L64 86.5C64 88.433 62.433 90 60.5 90C58.567 90 57 88.433 57 86.5Z"
    "M67.5 32.5C67.5 30.567 69.067 29 71 29C72.933 29 74.5 30.567 74.5 32.5L74.5 86.5C74.5 88.433 72.933 90 71 90C69.067 90 67.5 88.433 67.5 86.5Z"
    "M78 44.5C78 42.567 79.567 41 81.5 41C83.433 41 85 42.567 85 44.5L85 86.5C85 88.433 83.433 90 81.5 90C79.567 90 78 88.433 78 86.5Z"
    "M88.5 55.5C88.5 53.567 90.067 52 92 52C93.933 52 95.5 53.567 95.5 55.5L95.5 86.5C95.5 88.433 93.933 90 92 90C90.067 90 88.5 88.433 88.5 86.5Z";

// Spans y 44 to 56, which leaves 3 units of air above the fourth bar, whose top is at y 59.
const char* const segmentFlottant =
    "M36 47.5C36 45.567 37.567 44 39.5 44C41.433 44 43 45.567 43 47.5L43 52.5C43 54.433 41.433 56 39.5 56C37.567 56 36 54.433 36 52.5Z";

// "Wyx" in straight geometric strokes: a capital W whose middle apex and
// pointed feet overshoot the cap height and the baseline by 16 units, then
// a y and an x at the height of small capitals (540) standing on the
// baseline.
const char* const nomProduit =
    "M12 -750L318.4 16L522 -493L725.6 16L1032 -750L922.8 -750L725.6 -257L522 -766L318.4 -257L121.2 -750Z"
    "M1102 -540L1240 -540L1402 -337.5L1564 -540L1702 -540L1456 -232.5L1456 0L1348 0L1348 -232.5Z"
    "M1762 -540L1904 -540L2058 -355.2L2212 -540L2354 -540L2129 -270L2354 0L2212 0L2058 -184.8L1904 0L1762 0L1987 -270Z";

// Limits the range before the cast, since a value outside 0 to 255 would not fit the byte. An
// opacity of 0.104 gives 26.52, rounded to 27.
juce::uint8 octetAlpha (float a)
{
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) std::nearbyint (a * 255.0f);
}
} // namespace

CheminsLogo::CheminsLogo()
    : icone (juce::Drawable::parseSVGPath (barres)),
      segment (juce::Drawable::parseSVGPath (segmentFlottant)),
      texte (juce::Drawable::parseSVGPath (nomProduit))
{
}

// The paths are built on the first call, a step the language makes thread-safe, and live until the
// process ends. Callers get a const reference, so they must copy a path before transforming it.
const CheminsLogo& cheminsLogo()
{
    static const CheminsLogo chemins;
    return chemins;
}

juce::Rectangle<float> dessinerLogo (juce::Graphics& g, juce::Point<float> position, float h,
                                     juce::Colour couleurTexte, float opacite,
                                     juce::Colour couleurA, juce::Colour couleurB)
{
    const auto x0 = position.x;
    const auto y0 = position.y;
    // The icon's box of 80 units becomes 1.5 h tall and the capitals of 750 units become h: for h
    // = 20, e is 0.375 and the box is 30 px.
    const auto e = h * 1.5f / 80.0f;
    const auto k = h / 750.0f;

    dessinerIcone (g, juce::AffineTransform::scale (e).translated (x0 - 4.5f * e, y0 - 50.0f * e),
                   opacite, couleurA, couleurB);

    auto texte = cheminsLogo().texte;
    // 91 e is the icon's width (95.5 - 4.5) and 0.35 h the gap; taking off 12 k cancels the space
    // left of the first letter. The baseline lies half a capital below y0, which centres the
    // capitals on it.
    texte.applyTransform (juce::AffineTransform::scale (k).translated (x0 + 91.0f * e + 0.35f * h - 12.0f * k,
                                                                        y0 + 0.5f * h));
    if (! g.getClipBounds().isEmpty() && ! texte.isEmpty())
    {
        const auto alpha = std::clamp (std::nearbyint ((float) couleurTexte.getAlpha() * opacite), 0.0f, 255.0f);
        g.setColour (couleurTexte.withAlpha ((juce::uint8) alpha));
        g.fillPath (texte);
    }

    const auto haut = std::min (y0 + 0.5f * h - 766.0f * k, y0 - 0.75f * h);
    const auto bas = std::max (y0 + 0.5f * h + 16.0f * k, y0 + 0.75f * h);
    // 2342 is the width of the name's outlines, 2354 - 12. With h = 20 the area is 7 + 34.1 +
    // 62.5, about 103.6 px wide, and 30 px high, because the icon reaches further up and down than
    // the letters.
    return { x0, haut, 0.35f * h + 91.0f * e + 2342.0f * k, bas - haut };
}

void dessinerIcone (juce::Graphics& g, const juce::AffineTransform& transformation, float opacite,
                    juce::Colour couleurA, juce::Colour couleurB)
{
    auto barresPlacees = cheminsLogo().icone;
    auto segmentPlace = cheminsLogo().segment;
    barresPlacees.applyTransform (transformation);
    segmentPlace.applyTransform (transformation);

    // One gradient spans bars and segment together, so the segment takes the colours of its place
    // in the icon.
    const auto u = barresPlacees.getBounds().getUnion (segmentPlace.getBounds());
    const juce::ColourGradient degrade (couleurA, u.getBottomLeft(), couleurB, u.getTopRight(), false);

    g.setGradientFill (degrade);
    g.setOpacity (opacite);
    g.fillPath (barresPlacees);

    g.setGradientFill (degrade);
    g.setOpacity (opacite * 0.38f);
    g.fillPath (segmentPlace);
}

GeometrieBadge geometrieBadge (juce::Rectangle<float> zone)
{
    const auto s = std::min (zone.getWidth(), zone.getHeight());
    const juce::Rectangle<float> corps (zone.getCentreX() - s / 2.0f, zone.getCentreY() - s / 2.0f, s, s);
    const auto r = s * 14.0f / 64.0f;
    // For the faceplate's 14 px badge 0.045 s is 0.63, so the minimum applies: rim 0.7, face 12.6
    // wide, face radius 3.06 - 0.7 = 2.36. Below 1.4 px the face's side stops at 0 instead of
    // going negative.
    const auto m = std::max (0.045f * s, 0.7f);
    const auto cote = std::max (s - 2.0f * m, 0.0f);
    return { corps, r, { corps.getX() + m, corps.getY() + m, cote, cote }, std::max (r - m, 0.5f) };
}

void dessinerBadge (juce::Graphics& g, juce::Rectangle<float> zone, float niveau)
{
    const auto b = geometrieBadge (zone);
    const auto s = b.corps.getWidth();
    const auto fx = b.corps.getX();
    const auto fy = b.corps.getY();

    if (niveau > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (octetAlpha (0.13f * niveau)));
        // Three nested translucent shapes, largest first: they overlap under the tile, so the
        // shadow is darkest near it and fades outwards.
        for (int n = 3; n >= 1; --n)
        {
            const auto v = 0.018f * s * (float) n;
            g.fillRoundedRectangle (fx - v, fy + 0.035f * s - v, s + 2.0f * v, s + 2.0f * v, b.rayon + v);
        }
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc6c9ce), fx, fy,
                                             juce::Colour (0xff3c3f44), fx, fy + s, false));
    g.fillRoundedRectangle (b.corps, b.rayon);

    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRoundedRectangle (b.face, b.rayonFace);

    const auto haut = b.face.getTopLeft();
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x1a), haut,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0),
                                             haut.translated (0.0f, 0.55f * b.face.getWidth()), false));
    g.fillRoundedRectangle (b.face, b.rayonFace);

    g.setColour (juce::Colours::white);
    g.fillPath (cheminChevron (b.corps));
}

juce::Path cheminChevron (juce::Rectangle<float> zone)
{
    juce::Path trait;
    trait.startNewSubPath (11.0f, 52.0f);
    trait.lineTo (32.0f, 12.0f);
    trait.lineTo (53.0f, 52.0f);

    juce::Path chevron;
    // Stroked in the 64-unit design square and turned into an outline before scaling, so the line
    // keeps its thickness relative to the badge.
    juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (chevron, trait);
    chevron.addEllipse (26.5f, 35.5f, 11.0f, 11.0f);

    const auto cote = std::min (zone.getWidth(), zone.getHeight());
    const auto u = cote / 64.0f;
    // 8.32 is half of what the 0.74 scale leaves free, (64 - 47.36) / 2, and so centres the design
    // square in the area's.
    chevron.applyTransform (juce::AffineTransform::scale (0.74f * u)
                                .translated (zone.getCentreX() - cote / 2.0f + 8.32f * u,
                                             zone.getCentreY() - cote / 2.0f + 8.32f * u));
    return chevron;
}

void dessinerSignature (juce::Graphics& g, juce::Point<float> centre, float t, juce::Colour couleur)
{
    g.setColour (couleur);
    g.setFont (juce::Font ("Futura", "Bold", std::clamp (t, 0.1f, 10000.0f)).withExtraKerningFactor (0.32f));
    g.drawText ("MORVANE", juce::Rectangle<float> (centre.x - 6.0f * t, centre.y - 0.8f * t, 12.0f * t, 1.6f * t),
                juce::Justification::centred, false);
}
