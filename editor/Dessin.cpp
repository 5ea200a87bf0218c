/*
 * Holds the editor's drawing helpers: a point on a circle, shadowed or wrapped text, and the face
 * of a rotary knob. They keep no state between calls. dessinerBouton places its ribs and pointer
 * through pointSurCercle, so they share its angle convention.
 */
#include "editor/Dessin.h"

#include "editor/Polices.h"

#include <cmath>

// Sine goes to x and minus cosine to y because the angle starts at 12 o'clock and y grows
// downwards: with centre (10, 10), radius 5 and angle pi/2 the point is (15, 10), at 3 o'clock.
juce::Point<float> pointSurCercle (juce::Point<float> centre, float angle, float rayon)
{
    return { centre.x + rayon * std::sin (angle), centre.y - rayon * std::cos (angle) };
}

void dessinerTexte (juce::Graphics& g, const juce::String& texte, juce::Rectangle<float> boite,
                    float hauteur, juce::Justification justification, bool gras, juce::Colour couleur)
{
    g.setFont (gras ? policeGrasse (hauteur) : police (hauteur, juce::Font::plain));
    g.setColour (juce::Colour (0x40000000));
    // The shadow goes first so that the text covers it; the false argument turns off the ellipsis
    // for text too long for the box.
    g.drawText (texte, boite.translated (0.0f, 0.8f), justification, false);
    g.setColour (couleur);
    g.drawText (texte, boite, justification, false);
}

void dessinerTexteCentre (juce::Graphics& g, const juce::String& texte, juce::Rectangle<int> boite,
                          const juce::Font& police, juce::Colour couleur, juce::Justification justification)
{
    juce::AttributedString attribue;
    attribue.setJustification (justification);
    attribue.setLineSpacing (2.0f);
    attribue.setWordWrap (juce::AttributedString::byWord);
    attribue.setReadingDirection (juce::AttributedString::natural);
    attribue.append (texte, police, couleur);

    juce::TextLayout mise;
    // Only the width limits the layout, so a long text can come out taller than the box.
    mise.createLayout (attribue, (float) boite.getWidth());
    mise.draw (g, boite.toFloat());
}

namespace
{
struct CouleursBouton
{
    juce::Colour base, corpsClair, corpsSombre, capuchonClair, capuchonSombre, aiguille;
};

CouleursBouton couleursBouton (bool rouge)
{
    const juce::Colour base (rouge ? 0xffd5473b : 0xffc9ccd0);
    const juce::Colour corpsSombre (rouge ? 0xff561310 : 0xff4b5056);
    return { base,
             base.darker (0.15f),
             corpsSombre,
             base.brighter (rouge ? 0.15f : 0.25f),
             corpsSombre.brighter (0.2f),
             juce::Colour (rouge ? 0xfffff6ee : 0xff15171a) };
}

void ligneRadiale (juce::Graphics& g, juce::Point<float> c, float angle, float de, float a,
                   juce::Point<float> decalage, float epaisseur)
{
    g.drawLine ({ pointSurCercle (c, angle, de) + decalage, pointSurCercle (c, angle, a) + decalage }, epaisseur);
}
} // namespace

// Paints back to front: cast shadow, body, ribs, rim, cap, highlight, pointer.
void dessinerBouton (juce::Graphics& g, juce::Point<float> c, float r, float angle, bool rouge, bool survol)
{
    const CouleursBouton k = couleursBouton (rouge);
    const float a = 0.68f * r;
    const bool grand = r > 28.0f;
    const juce::Colour ombre (0x73000000);

    g.setColour (ombre);
    g.fillEllipse (c.x + 1.0f - 1.1f * r, c.y + 0.18f * r - 1.1f * r, 2.2f * r, 2.2f * r);

    g.setGradientFill (juce::ColourGradient (k.corpsClair, c.x - r, c.y - r, k.corpsSombre, c.x + r, c.y + r, false));
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);

    const int nervures = grand ? 48 : 30;
    // Ribs start at the pointer's angle, so they turn with the knob. Both counts are even, which
    // keeps light and dark alternating all the way round: 48 ribs lie 7.5 degrees apart, 30 lie
    // 12.
    for (int i = 0; i < nervures; ++i)
    {
        g.setColour (i % 2 == 0 ? juce::Colours::white.withAlpha (0.13f) : juce::Colours::black.withAlpha (0.18f));
        ligneRadiale (g, c, angle + (float) i * juce::MathConstants<float>::twoPi / (float) nervures,
                      0.78f * r, 0.98f * r, {}, 1.0f);
    }

    g.setColour (ombre);
    // The cap's radius is a; the ring sits just outside it, its inner edge 0.15 px beyond (0.75
    // less half of 1.2), so the cap painted next does not hide it.
    const float rebord = a + 0.75f;
    g.drawEllipse (c.x - rebord, c.y - rebord, 2.0f * rebord, 2.0f * rebord, 1.2f);

    juce::ColourGradient capuchon (k.capuchonClair, c.x - 0.6f * a, c.y - 0.7f * a,
                                   k.capuchonSombre, c.x + 0.7f * a, c.y + 0.8f * a, false);
    capuchon.addColour (0.5, k.base);
    g.setGradientFill (capuchon);
    g.fillEllipse (c.x - a, c.y - a, 2.0f * a, 2.0f * a);

    g.setColour (juce::Colours::white.withAlpha (survol ? 0.3f : 0.18f));
    const float lx = 0.9f * a, ly = 0.42f * a;
    g.fillEllipse (c.x - 0.22f * a - lx / 2.0f, c.y - 0.52f * a - ly / 2.0f, lx, ly);

    g.setColour (ombre);
    ligneRadiale (g, c, angle, 0.15f * r, 0.97f * r, { 0.7f, 0.7f }, grand ? 3.4f : 2.4f);
    g.setColour (k.aiguille);
    ligneRadiale (g, c, angle, 0.15f * r, 0.97f * r, {}, grand ? 2.8f : 2.0f);
}
