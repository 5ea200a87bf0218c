/*
 * Paints the parts of the editor that lie behind and around its controls, working only on the area
 * JUCE asks for. The painting starts with the background and the two side cheeks, then goes on to
 * the header, the faceplate and the status box, each skipped when the clip area misses it. The
 * status box gets its message from the editor's text and its colour from the processor's automatic
 * setting state, both looked up during the paint, so a change in either shows only once that area
 * is repainted.
 */
#include "editor/ConsoleEditor.h"

#include "editor/Aides.h"
#include "editor/Dessin.h"
#include "editor/Logo.h"
#include "editor/Polices.h"
#include "editor/Statut.h"
#include "editor/theme/Palette.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"

#include <cmath>

namespace
{
void dessinerStatut (juce::Graphics& g, juce::Rectangle<int> s, const juce::String& texteAuto,
                     const ConsoleProcessor& p, const Palette& pal)
{
    g.setColour (pal.fondEncadre);
    g.fillRoundedRectangle (s.toFloat(), 10.0f);
    g.setColour (pal.bordEncadre);
    // Half a pixel of offset and one pixel less in each size put the 1 px outline on pixel
    // centres, which keeps it sharp and inside the box.
    g.drawRoundedRectangle ((float) s.getX() + 0.5f, (float) s.getY() + 0.5f,
                            (float) std::max (0, s.getWidth() - 1), (float) std::max (0, s.getHeight() - 1),
                            10.0f, 1.0f);

    // The rows are cut from this rectangle in order: 14 px of title, a 4 px gap and 66 px of
    // message from the top, then 30 px from the bottom. With the 24 px of margins they need a box
    // 138 px high; in a lower one the status line gets only what is left.
    juce::Rectangle<int> a (s.getX() + 14, s.getY() + 12, std::max (0, s.getWidth() - 28),
                            std::max (0, s.getHeight() - 24));

    g.setColour (pal.titreStatut);
    g.setFont (policeGrasse (10.0f));
    g.drawText ("AUTO", a.removeFromTop (14).toFloat(), juce::Justification::centredLeft, true);
    a.removeFromTop (4);

    const auto zoneTexte = a.removeFromTop (66);
    const bool echec = p.autoReglage.etat.load() == morvane::autoreglage::Auto::echec;
    const bool aTexte = texteAuto.isNotEmpty();
    // Failure wins over the rest, so even the help text that stands in for an empty message takes
    // the alert colour.
    const auto couleur = echec ? pal.alerte : (aTexte ? pal.texte : pal.texteDiscret);
    {
        // A text taller than its area is cut there, so that it never runs
        // over the status line below.
        const juce::Graphics::ScopedSaveState etat (g);
        g.reduceClipRegion (zoneTexte);
        dessinerTexteCentre (g, aTexte ? texteAuto : texteUtf8 (aides::autoReglage), zoneTexte,
                             police (11.5f, aTexte && ! echec ? juce::Font::bold : juce::Font::plain), couleur,
                             juce::Justification::topLeft);
    }

    dessinerTexteCentre (g, texteLigneStatut (p), a.removeFromBottom (30), police (10.0f, juce::Font::plain),
                         pal.texteDiscret, juce::Justification::topLeft);
}
} // namespace

void ConsoleEditor::paint (juce::Graphics& g)
{
    // A repaint of one area (the display's, at every tick while audio
    // plays) draws only the pieces that reach into it.
    const auto zone = g.getClipBounds();
    const auto& pal = *paletteActive();
    // This wipes the whole clip area, so the tests below must cover everything a piece draws: too
    // small a rectangle would leave part of the piece erased.
    g.fillAll (pal.fond);
    dessinerJoues (g);

    const auto e = zoneEntete;
    if (zone.intersects (e))
    {
        dessinerLogo (g, { (float) e.getX(), (float) (e.getY() + e.getHeight() / 2) }, 15.0f, pal.logoNom, 1.0f,
                      pal.logoDebut, pal.logoFin);

        g.setColour (pal.texteDiscret);
        g.setFont (police (11.5f, juce::Font::plain));
        // The caption starts 91 px in and keeps clear of the header's last 206 px: a 700 px header
        // leaves it 403 px.
        g.drawText (texteUtf8 ("préampli + EQ de console à l'ancienne"),
                    juce::Rectangle<float> ((float) e.getX() + 91.0f, (float) e.getY(),
                                            (float) std::max (0, std::max (0, e.getWidth() - 91) - 206),
                                            (float) e.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    // The panel's shadow reaches 1 px beyond its sides and 4 px below it.
    const auto p = zonePanneau;
    if (zone.intersects (juce::Rectangle<int> (p.getX() - 1, p.getY(), p.getWidth() + 2, p.getHeight() + 4)))
        dessinerPanneau (g);
    if (zone.intersects (zoneStatut))
        dessinerStatut (g, zoneStatut, texteAuto, *processeur, pal);
}

void ConsoleEditor::dessinerJoues (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto zone = g.getClipBounds();

    for (const bool gauche : { true, false })
    {
        const float x0 = gauche ? 0.0f : w - 14.0f;
        // The grain's threads wander less than 4 px out of their cheek.
        if (! zone.intersects (juce::Rectangle<float> (x0 - 4.0f, 0.0f, 22.0f, h).getSmallestIntegerContainer()))
            continue;

        // Both cheeks shade from left to right, so the dark side is the inner one on the left and
        // the outer one on the right.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6b4429), x0, 0.0f,
                                                 juce::Colour (0xff2f1c10), x0 + 14.0f, 0.0f, false));
        g.fillRect (juce::Rectangle<float> (x0, 0.0f, 14.0f, h));

        // Fixed seeds give the same grain at every paint, so a partial repaint joins up with what
        // is already on screen. Each thread draws its position, opacity and thickness in that
        // order; one draw more or less would change all the threads after it.
        juce::Random aleatoire (gauche ? 7 : 11);
        for (int j = 0; j < 18; ++j)
        {
            const float gx = x0 + 14.0f * aleatoire.nextFloat();
            juce::Path fil;
            fil.startNewSubPath (gx, 0.0f);
            // The sines move a thread by at most 1.4 + 0.7 = 2.1 px, and half the widest stroke
            // adds 0.8 px, which keeps it within the 4 px margin tested above.
            for (float t = 0.0f; t <= h; t += 24.0f)
                fil.lineTo (gx + 1.4f * std::sin (0.011f * t + (float) j) + 0.7f * std::sin (0.047f * t + 2.0f * (float) j), t);

            const juce::Colour teinte (j % 3 == 0 ? 0xff000000 : 0xffa06a3c);
            g.setColour (teinte.withAlpha (0.1f + 0.08f * aleatoire.nextFloat()));
            g.strokePath (fil, juce::PathStrokeType (0.6f + aleatoire.nextFloat()));
        }

        if (h > 0.0f)
        {
            // The cast selects the overload that takes 0 to 255, where 0x8c is about 55 % opacity.
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
            g.fillRect (juce::Rectangle<float> (gauche ? 13.0f : w - 14.0f, 0.0f, 1.0f, h));
        }
    }
}
