/*
 * Paints the faceplate behind the controls, from its shadow up to the captions and the
 * preamplifier's push read-out. dessinerPanneau runs the layers in order and walks the sections
 * table twice: once for the grooves, through dessinerRainures, and once for the captions, through
 * dessinerLegende. Positions are offsets from zonePanneau, which resized sets, so that must have
 * run first. The read-out is placed from the selector's bounds, so the selector must exist when
 * this paints.
 */
#include "editor/ConsoleEditor.h"

#include "editor/Dessin.h"
#include "editor/Logo.h"
#include "editor/Statut.h"
#include "editor/Textes.h"
#include "editor/theme/Palette.h"
#include "editor/widgets/SelecteurMicLigne.h"
#include "processor/ConsoleProcessor.h"

namespace
{
const juce::Colour ivoire (0xfff3f1ea);
const juce::Colour gris (0xffc9d0d6);

// The sections from top to bottom: offset from the panel's top, caption,
// sub-caption, and whether the concentric knob's second line follows.
struct Section
{
    // To be kept in step with the control positions, which resized sets apart from this table:
    // HIGH starts at 184, its knob at 188.
    int dy;
    const char* legende;
    const char* sousLegende;
    bool centre;
};

const Section sections[] = {
    { 28, "GAIN", "par 5 dB", false },
    { 184, "HIGH", "12 kHz", false },
    { 270, "MID", "bague : fréq.", true },
    { 396, "LOW", "bague : fréq.", true },
    { 522, "HIGH PASS", "18 dB/oct", false },
    { 604, "OUTPUT", "", false },
};

void dessinerVis (juce::Graphics& g, float cx, float cy)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd2d4d6), cx - 3.0f, cy - 3.0f,
                                             juce::Colour (0xff44494f), cx + 3.0f, cy + 3.0f, false));
    g.fillEllipse (cx - 4.5f, cy - 4.5f, 9.0f, 9.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.drawLine (cx - 3.0f, cy, cx + 3.0f, cy, 1.0f);
}
} // namespace

void ConsoleEditor::dessinerPanneau (juce::Graphics& g)
{
    const auto z = zonePanneau.toFloat();

    // The shadow is 1 px wider than the panel on each side and starts 2 px lower; its height gains
    // 2 px, so it shows 4 px below the bottom edge.
    g.setColour (paletteActive()->ombrePanneau);
    g.fillRoundedRectangle (z.getX() - 1.0f, z.getY() + 2.0f, std::max (0.0f, z.getWidth() + 2.0f),
                            std::max (0.0f, z.getHeight() + 2.0f), 6.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5d6874), z.getX(), z.getY(),
                                             juce::Colour (0xff4a545f), z.getRight(), z.getBottom(), false));
    g.fillRoundedRectangle (z, 6.0f);

    {
        // The grain reaches the panel's square corners.
        const juce::Graphics::ScopedSaveState etat (g);
        g.reduceClipRegion (zonePanneau);
        // The fixed seed gives the same grain on every paint; a changing one would make the panel
        // flicker at each repaint. Both random values are drawn for each line before the width is
        // tested, so the sequence does not depend on it.
        juce::Random aleatoire (5);
        for (float l = z.getY() + 1.0f; l < z.getBottom(); l += 2.0f)
        {
            const bool blanc = aleatoire.nextBool();
            const float alpha = 0.012f + 0.012f * aleatoire.nextFloat();
            if (z.getWidth() > 0.0f)
            {
                g.setColour ((blanc ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
                // Cutting the position to a whole pixel keeps each 1 px line sharp.
                g.fillRect (juce::Rectangle<float> (z.getX(), (float) (int) l, z.getWidth(), 1.0f));
            }
        }
    }

    g.setColour (juce::Colour (0xff2c333a));
    g.drawRoundedRectangle (z.getX() + 0.5f, z.getY() + 0.5f, std::max (0.0f, z.getWidth() - 1.0f),
                            std::max (0.0f, z.getHeight() - 1.0f), 6.0f, 1.2f);

    if (z.getRight() - 8.0f > z.getX() + 8.0f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.fillRect (juce::Rectangle<float> (z.getX() + 8.0f, (float) (int) z.getY() + 1.0f, z.getWidth() - 16.0f, 1.0f));
    }

    for (const auto& vis : { juce::Point<float> (z.getX() + 12.0f, z.getY() + 10.0f),
                             juce::Point<float> (z.getRight() - 12.0f, z.getY() + 10.0f),
                             juce::Point<float> (z.getX() + 12.0f, z.getBottom() - 10.0f),
                             juce::Point<float> (z.getRight() - 12.0f, z.getBottom() - 10.0f) })
        dessinerVis (g, vis.x, vis.y);

    dessinerTexte (g, "Wyx", { z.getX(), z.getY() + 5.0f, z.getWidth(), 18.0f }, 17.0f,
                   juce::Justification::centred, true, ivoire);
    dessinerBadge (g, { z.getX() + 24.0f, z.getY() + 7.0f, 14.0f, 14.0f }, 0.8f);
    dessinerTexte (g, "MORVANE", { z.getX() + 42.0f, z.getY() + 8.0f, 90.0f, 12.0f }, 8.0f,
                   juce::Justification::centredLeft, true, gris);
    dessinerTexte (g, texteUtf8 ("PRE \xc2\xb7 EQ"), { z.getRight() - 116.0f, z.getY() + 8.0f, 90.0f, 12.0f }, 8.0f,
                   juce::Justification::centredRight, true, gris);

    for (const auto& section : sections)
        dessinerRainures (g, section.dy);

    for (const auto& section : sections)
    {
        dessinerLegende (g, section.dy, texteUtf8 (section.legende), texteUtf8 (section.sousLegende));
        if (section.centre)
            dessinerTexte (g, "centre : gain", { z.getX() + 12.0f, z.getY() + (float) section.dy + 34.0f, 120.0f, 11.0f },
                           8.5f, juce::Justification::centredLeft, false, gris);
    }

    // Read again at paint time; timerCallback compares the same figure to decide when to repaint,
    // and its rectangle must cover the text box set here.
    const double poussee = processeur->lireReglages().poussee();
    const auto s = selecteur->getBounds().toFloat();
    dessinerTexte (g, textePoussee (poussee),
                   { s.getX() - 8.0f, s.getBottom() + 4.0f, s.getWidth() + 16.0f, 11.0f }, 8.0f,
                   juce::Justification::centred, false, gris);
}

void ConsoleEditor::dessinerRainures (juce::Graphics& g, int dy)
{
    const auto z = zonePanneau.toFloat();
    // With 10 px off each side, a panel 20 px wide or less leaves no room for a groove.
    if (! (z.getRight() - 10.0f > z.getX() + 10.0f))
        return;

    // A dark line with a light one just below looks engraved: for dy = 28 and a panel at y 56 they
    // fall on y 84 and 85.
    const auto y0 = (float) (int) (z.getY() + (float) dy);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x47));
    g.fillRect (juce::Rectangle<float> (z.getX() + 10.0f, y0, z.getWidth() - 20.0f, 1.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x17));
    g.fillRect (juce::Rectangle<float> (z.getX() + 10.0f, y0 + 1.0f, z.getWidth() - 20.0f, 1.0f));
}

void ConsoleEditor::dessinerLegende (juce::Graphics& g, int dy, const juce::String& legende,
                                     const juce::String& sousLegende)
{
    const auto z = zonePanneau.toFloat();
    const float xL = z.getX() + 12.0f;
    // For HIGH, dy = 184 puts the caption at y 248 to 261 and the sub-caption at 262 to 273.
    dessinerTexte (g, legende, { xL, z.getY() + (float) dy + 8.0f, 120.0f, 13.0f }, 11.5f,
                   juce::Justification::centredLeft, true, ivoire);
    // An empty sub-caption, as for OUTPUT, draws nothing.
    if (sousLegende.isNotEmpty())
        dessinerTexte (g, sousLegende, { xL, z.getY() + (float) dy + 22.0f, 120.0f, 11.0f }, 8.5f,
                       juce::Justification::centredLeft, false, gris);
}
