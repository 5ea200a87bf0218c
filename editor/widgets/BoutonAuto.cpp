/*
 * Shows the state of the automatic setting as a button and passes clicks on to it. A refresh
 * copies the processor's state, label and progress into members, and the painting works from those
 * copies, so nothing new shows until the next refresh. The pulse has no timer of its own here: it
 * moves because each refresh made during a pulsing state asks for another repaint, so refreshes
 * have to keep coming.
 */
#include "editor/widgets/BoutonAuto.h"

#include "editor/Aides.h"
#include "editor/Polices.h"
#include "editor/theme/Palette.h"
#include "editor/widgets/CouleursFacade.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"

#include <cmath>

namespace
{
using morvane::autoreglage::Auto;

// Length the countdown assumes for a full capture; it only converts the captured fraction into
// seconds.
constexpr double secondesEcoute = 6.0;

bool pulse (int etat)
{
    return etat == Auto::ecoute || etat == Auto::traitement;
}
} // namespace

ConsoleEditor::BoutonAuto::BoutonAuto (ConsoleProcessor& p)
    : processeur (p)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip (texteUtf8 (aides::autoReglage));
    majTexte();
}

ConsoleEditor::BoutonAuto::~BoutonAuto() = default;

double ConsoleEditor::BoutonAuto::progression() const
{
    // The fraction of the capture buffer already filled; a buffer without samples counts as 0,
    // which avoids a division by zero.
    const int longueur = processeur.autoReglage.capture.getNumSamples();
    return longueur > 0 ? (double) processeur.autoReglage.nbCaptures.load() / (double) longueur : 0.0;
}

juce::String ConsoleEditor::BoutonAuto::libellePour (int etat, double p) const
{
    switch (etat)
    {
        case Auto::ecoute:
        {
            // Rounding up keeps "1 s" on show until the capture is full: at 0.5 the label says 3
            // s, at 0.99 still 1 s, and only at 1 does it turn to the computing text.
            const int s = (int) std::ceil ((1.0 - p) * secondesEcoute);
            if (s <= 0)
                return texteUtf8 ("CALCUL…");
            // While no sample has come in, the label asks for playback instead of counting down.
            if (processeur.autoReglage.nbCaptures.load() > 0)
                return texteUtf8 ("ÉCOUTE… ") + juce::String (s) + " s";
            return texteUtf8 ("LANCE LA LECTURE…");
        }
        case Auto::traitement:
            return texteUtf8 ("CALCUL…");
        case Auto::applique:
            return texteUtf8 ("ANNULER L'AUTO");
        // Failure also lands here, so the label invites a new try and only the border colour tells
        // it apart.
        default:
            return "AUTO";
    }
}

void ConsoleEditor::BoutonAuto::majTexte()
{
    const auto& a = processeur.autoReglage;
    const auto libelle = libellePour (a.etat.load(), progression());

    const int e = a.etat.load();
    const auto p = (float) progression();
    // The last test looks at the state shown so far, before it is overwritten below. It repaints
    // at each refresh during a pulse, including the one that leaves it.
    const bool change = libelle != texte || e != etatAffiche || std::abs (p - progressionAffichee) > 0.004f
                        || pulse (etatAffiche);

    texte = libelle;
    etatAffiche = e;
    progressionAffichee = p;
    if (change)
        repaint();
}

void ConsoleEditor::BoutonAuto::mouseEnter (const juce::MouseEvent&)
{
    survol = true;
    repaint();
}

void ConsoleEditor::BoutonAuto::mouseExit (const juce::MouseEvent&)
{
    survol = false;
    repaint();
}

void ConsoleEditor::BoutonAuto::mouseUp (const juce::MouseEvent& e)
{
    // Releasing the mouse outside the button drops the click.
    if (! getLocalBounds().contains (e.getPosition()))
        return;
    processeur.autoReglage.cliquer (processeur.parametres);
    // Refreshing right after the click shows the new state at once, and before the optional
    // callback runs.
    majTexte();
    if (surClic)
        surClic();
}

void ConsoleEditor::BoutonAuto::paint (juce::Graphics& g)
{
    // One pulse about every 1.05 s.
    const double t = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    dessiner (g, pulse (etatAffiche) ? (float) (0.5 + 0.5 * std::sin (6.0 * t)) : 0.0f);
}

void ConsoleEditor::BoutonAuto::dessiner (juce::Graphics& g, float phi) const
{
    const Palette& pal = *paletteActive();
    const int e = etatAffiche;
    const bool applique = e == Auto::applique;
    const bool anime = pulse (e);
    const float w = (float) std::max (getWidth() - 1, 0);
    const float h = (float) std::max (getHeight() - 1, 0);
    // The half pixel offset and the sizes reduced by one keep the 1 px border sharp and inside the
    // component.
    const juce::Rectangle<float> face (0.5f, 0.5f, w, h);
    const float cy = h / 2.0f + 0.5f;
    const juce::Colour sombre (0xff22270c);
    const juce::Colour vert = couleursFacade::vertAccent;

    if (applique)
    {
        g.setGradientFill (juce::ColourGradient (couleursFacade::surbrillance, 0.5f, 0.5f,
                                                 couleursFacade::vertSombre, w + 0.5f, h + 0.5f, false));
        g.fillRoundedRectangle (face, 7.0f);
        if (survol)
        {
            g.setColour (juce::Colour (0x26ffffff));
            g.fillRoundedRectangle (face, 7.0f);
        }
    }
    else
    {
        g.setColour (survol ? pal.fondSurvol : pal.fondEncadre);
        g.fillRoundedRectangle (face, 7.0f);
        if (e == Auto::echec)
            g.setColour (pal.alerte.withAlpha ((juce::uint8) 0xcc));
        else
            g.setColour (pal.accent.withAlpha (anime ? 0.55f + 0.4f * phi : 0.7f));
        g.drawRoundedRectangle (face, 7.0f, 1.0f);
    }

    if (anime)
    {
        g.setColour (vert.withAlpha (0.15f + 0.25f * phi));
        // Halo and dot share the centre x = 18.5, so moving one means moving the other.
        g.fillEllipse (9.5f, cy - 9.0f, 18.0f, 18.0f);
    }

    g.setColour (applique ? sombre : anime ? vert.interpolatedWith (couleursFacade::surbrillance, phi)
                                           : juce::Colour (0xff35321f));
    g.fillEllipse (14.0f, cy - 4.5f, 9.0f, 9.0f);

    g.setFont (policeGrasse (11.5f));
    g.setColour (applique ? sombre : pal.texte);
    // The label runs from 34 px, past the dot, to 8 px before the end: 157 px on a button 200 px
    // wide. It stays on one line and may be squeezed to 80 % of its width to fit.
    g.drawFittedText (texte, 34, 0, juce::roundToInt (std::max (std::max (w - 34.0f, 0.0f) - 8.0f, 0.0f)),
                      juce::roundToInt (h), juce::Justification::centred, 1, 0.8f);

    if (e == Auto::ecoute)
    {
        const float largeurPiste = std::max (w - 44.0f, 0.0f);
        const juce::Rectangle<float> piste (34.5f, h - 5.5f, largeurPiste, 2.5f);
        g.setColour (pal.fondSurvol);
        g.fillRoundedRectangle (piste, 1.2f);
        g.setColour (pal.accent);
        // The limit keeps the bar inside its track. On a button 200 px wide the track is 155 px
        // long, and half the capture fills 77.5 px of it.
        g.fillRoundedRectangle (piste.withWidth (std::max (largeurPiste * juce::jlimit (0.0f, 1.0f, progressionAffichee),
                                                           0.0f)),
                                1.2f);
    }
}
