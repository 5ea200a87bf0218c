/*
 * Draws a VU meter in two layers: dessinerCadranVumetre paints the case, face, scale and captions,
 * and dessinerVumetre adds the peak lamp, needle and glass reflection. The dial's fills are
 * opaque, so painting it second would hide the needle. Both layers take their layout from
 * geometrieVu and need the same R, or the needle would turn about another point than the scale's
 * centre. Marks and needle also share angleAiguille, which puts a level and its mark at the same
 * angle. The drawing only reads maintienCrete[k] and aiguille[k].
 */
#include "editor/widgets/Ecran.h"

#include "editor/Dessin.h"
#include "editor/Logo.h"
#include "editor/Polices.h"
#include "editor/Textes.h"

#include <cmath>

namespace
{
// The meters look the same in both palettes.
const juce::Colour boitier (0xff000000);
const juce::Colour encre (0xff1d1a12);
const juce::Colour rouge (0xffe0483a);
const juce::Colour cadran (0xfff3cf7f);
const juce::Colour lampeEteinte (0xff4a1a14);
const juce::Colour couleurAiguille (0xff120f0a);
const juce::Colour encreDouce (0xbf1d1a12);

// The scale ends at +3, which angleVu places at 45 degrees, the end of the red arc; a higher mark
// would fall beyond that arc.
constexpr int graduations[] = { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 };

float angleVu (int v)
{
    return ConsoleEditor::Ecran::angleAiguille (std::pow (10.0, (v - 3) / 20.0));
}

juce::Rectangle<int> arrondi (juce::Rectangle<float> r)
{
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()),
             juce::roundToInt (r.getHeight()) };
}

// A meter in its area R: the face inside the case, the face's centre line
// and bottom, the needle's pivot, the needle's length and the scale's
// radius.
struct GeometrieVu
{
    juce::Rectangle<float> face;
    float cx, bas;
    juce::Point<float> pivot;
    float o, t;
};

GeometrieVu geometrieVu (juce::Rectangle<float> R)
{
    const juce::Rectangle<float> F (R.getX() + 4.0f, R.getY() + 4.0f, std::max (R.getWidth() - 8.0f, 0.0f),
                                    std::max (R.getHeight() - 8.0f, 0.0f));
    const float cx = F.getX() + F.getWidth() / 2.0f;
    const float bas = F.getY() + F.getHeight();
    // The scale's numbers sit in 24 px boxes centred at 1.06 * o, so the first bound leaves 1 px
    // between the +3 box and the side of the face; the second limits the needle by height. With R
    // at 200 by 120 the face is 192 by 112, the bounds are about 110.7 and 87.4, and o is 87.4.
    const float o = std::min ((F.getWidth() / 2.0f - 13.0f) / (std::sin (juce::MathConstants<float>::pi / 4.0f) * 1.06f),
                              0.78f * F.getHeight());
    return { F, cx, bas, { cx, bas - 2.0f }, o, 0.82f * o };
}

void arc (juce::Graphics& g, juce::Point<float> P, float rayon, float de, float a, juce::Colour couleur, float epaisseur)
{
    juce::Path p;
    p.addCentredArc (P.x, P.y, rayon, rayon, 0.0f, de, a, true);
    g.setColour (couleur);
    g.strokePath (p, juce::PathStrokeType (epaisseur, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

float ConsoleEditor::Ecran::angleAiguille (double position)
{
    // Positions 0 to 1 span -45 to +45 degrees from vertical. The wider clamp lets the needle pass
    // both ends a little, from -46.8 to 55.8 degrees.
    const double x = juce::jlimit (-0.02, 1.12, position);
    return (float) ((x * 90.0 - 45.0) * juce::MathConstants<double>::pi / 180.0);
}

void ConsoleEditor::Ecran::dessinerCadranVumetre (juce::Graphics& g, juce::Rectangle<float> R, int k)
{
    g.setColour (boitier);
    g.fillRoundedRectangle (R, 6.0f);

    const auto G = geometrieVu (R);
    const auto& F = G.face;
    g.setGradientFill (juce::ColourGradient (cadran.brighter (0.15f), G.cx, F.getY() + F.getHeight() / 4.0f,
                                             cadran.darker (0.55f), F.getX(), G.bas, true));
    g.fillRoundedRectangle (F, 4.0f);

    const juce::Graphics::ScopedSaveState etat (g);
    g.reduceClipRegion (arrondi (F));

    const auto P = G.pivot;
    const float o = G.o, t = G.t;
    arc (g, P, t, angleVu (-20), angleVu (0), encre, 1.4f);
    arc (g, P, t, angleVu (0), juce::MathConstants<float>::pi / 4.0f, rouge, 3.2f);

    g.setFont (police (8.5f, juce::Font::bold));
    for (const int v : graduations)
    {
        const float a = angleVu (v);
        g.setColour (v <= 0 ? encre : rouge);
        const float fin = (v == 0 || v == -20 ? 0.93f : 0.89f) * o;
        g.drawLine ({ pointSurCercle (P, a, t), pointSurCercle (P, a, fin) }, v == 0 ? 1.8f : 1.2f);
        // These marks keep their tick but get no number, being only 5 to 9 degrees from their
        // neighbours. The test must stay after the tick is drawn.
        if (v == -2 || v == -1 || v == 1)
            continue;
        g.drawText (texteSigne (v, 0),
                    juce::Rectangle<float> (G.cx + 1.06f * o * std::sin (a) - 12.0f, P.y - 1.06f * o * std::cos (a) - 5.5f, 24.0f, 11.0f),
                    juce::Justification::centred, true);
    }

    g.setColour (encre);
    g.setFont (policeGrasse (14.0f));
    g.drawText ("VU", juce::Rectangle<float> (G.cx - 30.0f, G.bas - 44.0f, 60.0f, 18.0f), juce::Justification::centred, true);
    dessinerSignature (g, { G.cx, G.bas - 21.0f }, 7.0f, encreDouce);

    g.setColour (encreDouce);
    g.setFont (policeGrasse (8.5f));
    g.drawText (k == 0 ? "IN" : "OUT", juce::Rectangle<float> (F.getX() + 6.0f, G.bas - 16.0f, 40.0f, 11.0f),
                juce::Justification::centredLeft, true);
}

void ConsoleEditor::Ecran::dessinerVumetre (juce::Graphics& g, juce::Rectangle<float> R, int k)
{
    const auto G = geometrieVu (R);
    const auto& F = G.face;
    const auto P = G.pivot;
    const float o = G.o;

    const juce::Graphics::ScopedSaveState etat (g);
    // The hub is centred 2 px above the face's bottom with a radius of 4.5 px; without this clip
    // it would spill onto the case.
    g.reduceClipRegion (arrondi (F));

    const juce::Point<float> L (F.getRight() - 12.0f, G.bas - 11.0f);
    const bool allumee = maintienCrete[k] > 0;
    g.setColour (allumee ? rouge : lampeEteinte);
    g.fillEllipse (L.x - 3.5f, L.y - 3.5f, 7.0f, 7.0f);
    if (allumee)
    {
        g.setColour (rouge.withAlpha ((juce::uint8) 0x59));
        g.fillEllipse (L.x - 7.5f, L.y - 7.5f, 15.0f, 15.0f);
    }

    g.setColour (juce::Colour (0xcc1d1a12));
    g.setFont (police (7.5f, juce::Font::bold));
    g.drawText ("PEAK", juce::Rectangle<float> (F.getRight() - 54.0f, G.bas - 16.0f, 36.0f, 10.0f),
                juce::Justification::centredRight, true);

    const float a = angleAiguille (aiguille[k]);
    const juce::Line<float> aiguilleTracee (pointSurCercle (P, a, 0.12f * o), pointSurCercle (P, a, 0.97f * o));
    // The shadow is the needle's line moved 2 px right and down, drawn first so that it lies
    // beneath.
    g.setColour (juce::Colour (0x40000000));
    g.drawLine (aiguilleTracee.getStart().x + 2.0f, aiguilleTracee.getStart().y + 2.0f, aiguilleTracee.getEnd().x + 2.0f,
                aiguilleTracee.getEnd().y + 2.0f, 1.6f);
    g.setColour (couleurAiguille);
    g.drawLine (aiguilleTracee, 1.4f);

    g.setColour (encre);
    g.fillEllipse (G.cx - 4.5f, P.y - 4.5f, 9.0f, 9.0f);

    // The reflection comes last, over lamp and needle. Its white fades to nothing at half height
    // while the fill stops at 45 %, where a tenth of the starting opacity is left.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x38), F.getX(), F.getY(),
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), F.getX(),
                                             F.getY() + F.getHeight() / 2.0f, false));
    g.fillRoundedRectangle (F.getX(), F.getY(), F.getWidth(), std::max (0.45f * F.getHeight(), 0.0f), 4.0f);
}
