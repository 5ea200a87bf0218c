/*
 * Combines two parameters in one control, a frequency index on the outer ring and a gain in dB on
 * the centre knob. A press first looks for a ring label, then uses the distance from the centre to
 * decide which parameter the drag will move, and zoneGlisse holds that decision until the release.
 * Values go out through the single glisse and come back through suivreFrequence and suivreGain,
 * which store them and repaint. Painting and hit tests share the same centre and label positions.
 */
#include "editor/widgets/Concentrique.h"

#include "editor/Dessin.h"
#include "editor/Polices.h"
#include "editor/widgets/Bouton.h"
#include "editor/widgets/CouleursFacade.h"

#include <cmath>

namespace
{
constexpr float centreX = 62.0f;
constexpr float rayonCentre = 17.5f;
constexpr float rayonBague = 35.0f;
constexpr float rayonLibelles = 45.0f;
constexpr float pixelsParDb = 6.0f;
constexpr float pixelsParPosition = 22.0f;
} // namespace

// Both ids must exist in the tree, as the results are dereferenced. The gain range must be above
// zero: it gives the limits −plage and +plage, and paint divides by it.
ConsoleEditor::Concentrique::Concentrique (juce::AudioProcessorValueTreeState& arbre, const juce::String& idFrequence,
                                           const juce::String& idGain, juce::StringArray bague, juce::StringArray textes,
                                           double plage)
    : libellesBague (std::move (bague)),
      libellesTexte (std::move (textes)),
      plageGain (plage),
      attacheFrequence (*arbre.getParameter (idFrequence), [this] (float v) { suivreFrequence (v); }),
      attacheGain (*arbre.getParameter (idGain), [this] (float v) { suivreGain (v); })
{
    attacheFrequence.sendInitialUpdate();
    attacheGain.sendInitialUpdate();

    const auto& frequence = *arbre.getParameter (idFrequence);
    const auto& plageFrequence = frequence.getNormalisableRange();
    // The default is held as a 0 to 1 proportion, so it is converted to a plain value, snapped to
    // the range's step and rounded to an index. With a range of 0 to 4 in steps of 1, a default of
    // 0.5 gives 2. A double click on the ring returns to it.
    indexDefaut = juce::roundToInt (plageFrequence.snapToLegalValue (
        plageFrequence.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, frequence.getDefaultValue()))));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// An open drag is closed for the host by `glisse`, which goes before the
// attachments.
ConsoleEditor::Concentrique::~Concentrique() = default;

void ConsoleEditor::Concentrique::suivreFrequence (float valeur)
{
    // The index is not limited to the number of labels here; paint checks it before reading the
    // text list.
    indexFrequence = juce::roundToInt (valeur);
    repaint();
}

void ConsoleEditor::Concentrique::suivreGain (float valeur)
{
    gain = valeur;
    repaint();
}

juce::Point<float> ConsoleEditor::Concentrique::centre() const
{
    return { centreX, (float) getHeight() / 2.0f + 4.0f };
}

int ConsoleEditor::Concentrique::zoneSouris (juce::Point<float> p) const
{
    const float r = p.getDistanceFrom (centre());
    if (r <= rayonCentre)
        return 1;
    // Both limits are inclusive: 17.5 px from the centre is still the knob, 35 px still the ring.
    return r <= rayonBague ? 2 : 0;
}

float ConsoleEditor::Concentrique::anglePosition (int i) const
{
    const int n = libellesBague.size();
    // A single label sits at angle 0; the formula below would divide by zero.
    if (n <= 1)
        return 0.0f;
    // Neighbouring labels are 55° apart until the spread reaches 250°: four labels cover 165°,
    // while six would need 275° and are set 50° apart instead.
    const float etendue = juce::degreesToRadians (juce::jmin (55.0f * (float) (n - 1), 250.0f));
    return (float) i * etendue / (float) (n - 1) - etendue / 2.0f;
}

juce::Point<float> ConsoleEditor::Concentrique::ancreLibelle (int i) const
{
    return pointSurCercle (centre(), anglePosition (i), rayonLibelles);
}

juce::Rectangle<float> ConsoleEditor::Concentrique::boiteLibelle (int i) const
{
    const auto p = ancreLibelle (i);
    return { p.x - 16.0f, p.y - 5.0f, 32.0f, 12.0f };
}

int ConsoleEditor::Concentrique::libelleSous (juce::Point<float> p) const
{
    int trouve = -1;
    for (int i = 0; i < libellesBague.size(); ++i)
        if (zoneLibelle (boiteLibelle (i)).contains (p))
            trouve = i;
    return trouve;
}

float ConsoleEditor::Concentrique::limiterGain (float v) const
{
    return juce::jlimit ((float) -plageGain, (float) plageGain, v);
}

void ConsoleEditor::Concentrique::survoler (int libelle, int zone)
{
    if (libelle != survolLibelle || zone != zoneSurvol)
    {
        survolLibelle = libelle;
        zoneSurvol = zone;
        repaint();
    }
}

void ConsoleEditor::Concentrique::mouseMove (const juce::MouseEvent& e)
{
    const int libelle = libelleSous (e.position);
    // A label counts as the ring, so hovering it also lights the ring it controls.
    survoler (libelle, libelle >= 0 ? 2 : zoneSouris (e.position));
}

void ConsoleEditor::Concentrique::mouseExit (const juce::MouseEvent&)
{
    survoler (-1, 0);
}

void ConsoleEditor::Concentrique::mouseDown (const juce::MouseEvent& e)
{
    // Labels are tested before the zones because their boxes reach over the ring: one centred 45
    // px to the side of the centre starts at 29 px, inside the ring's 35.
    const int libelle = libelleSous (e.position);
    if (libelle >= 0)
    {
        zoneGlisse = 0;
        glisse.reglerEnUnGeste (attacheFrequence, (float) libelle);
        return;
    }

    // Outside both zones no gesture is opened and the drag has no effect.
    zoneGlisse = zoneSouris (e.position);
    if (zoneGlisse == 1)
    {
        gainDepart = gain;
        glisse.ouvrir (attacheGain);
    }
    else if (zoneGlisse == 2)
    {
        indexDepart = indexFrequence;
        glisse.ouvrir (attacheFrequence);
    }
}

void ConsoleEditor::Concentrique::mouseDrag (const juce::MouseEvent& e)
{
    if (! glisse.ouvert())
        return;
    const float d = (float) (e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY());
    if (zoneGlisse == 1)
    {
        // One dB for each 6 px, rounded to whole dB before it is added to the starting gain: 20 px
        // from 2.5 dB gives 2.5 + 3 = 5.5 dB, so a fraction in the starting gain is kept.
        const float v = limiterGain (gainDepart + std::round (d / pixelsParDb));
        // Skips moves that leave the gain as it is; the tolerance is there because the values are
        // floats.
        if (std::abs (v - gain) > 0.01f)
            glisse.envoyer (v);
    }
    else if (zoneGlisse == 2)
    {
        // One position for each 22 px, counted from the index at the press.
        const int k = juce::jlimit (0, libellesBague.size() - 1, indexDepart + juce::roundToInt (d / pixelsParPosition));
        if (k != indexFrequence)
            glisse.envoyer ((float) k);
    }
}

void ConsoleEditor::Concentrique::mouseUp (const juce::MouseEvent&)
{
    glisse.fermer();
    zoneGlisse = 0;
}

void ConsoleEditor::Concentrique::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The distance alone decides here: the knob goes back to 0 dB and the ring to its default
    // choice, while a double click farther out changes nothing.
    const int zone = zoneSouris (e.position);
    if (zone == 1)
        glisse.reglerEnUnGeste (attacheGain, 0.0f);
    else if (zone == 2)
        glisse.reglerEnUnGeste (attacheFrequence, (float) indexDefaut);
    else
        return;
    zoneGlisse = 0;
}

void ConsoleEditor::Concentrique::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& molette)
{
    const int sens = sensMolette (molette);
    if (sens == 0)
        return;
    const int zone = zoneSouris (e.position);
    if (zone == 1)
    {
        // The gain is rounded before the step, so the wheel lands on whole dB, unlike the drag:
        // 2.4 dB goes up to 3 or down to 1.
        glisse.reglerEnUnGeste (attacheGain, limiterGain (std::round (gain) + (float) sens));
    }
    else if (zone == 2 || libelleSous (e.position) >= 0)
    {
        const int k = juce::jlimit (0, libellesBague.size() - 1, indexFrequence + sens);
        if (k != indexFrequence)
            glisse.reglerEnUnGeste (attacheFrequence, (float) k);
    }
}

void ConsoleEditor::Concentrique::paint (juce::Graphics& g)
{
    using namespace couleursFacade;
    const auto c = centre();
    const float cy = c.y;
    const int k = indexFrequence;
    const float w = (float) getWidth();

    g.setFont (police (9.0f, juce::Font::bold));
    for (int i = 0; i < libellesBague.size(); ++i)
    {
        const bool actif = i == k;
        const float a = anglePosition (i);
        g.setColour (ivoire.withAlpha (actif ? 1.0f : 0.6f));
        g.drawLine ({ pointSurCercle (c, a, 30.0f), pointSurCercle (c, a, actif ? 36.0f : 34.0f) }, actif ? 1.8f : 1.0f);

        const auto p = ancreLibelle (i);
        if (actif || i == survolLibelle)
        {
            g.setColour (juce::Colour (actif ? 0x59000000 : 0x2e000000));
            g.fillRoundedRectangle (p.x - 18.0f, p.y - 5.5f, 36.0f, 13.0f, 4.0f);
        }
        g.setColour (actif ? juce::Colours::white : ivoire.withAlpha (0.85f));
        g.drawText (libellesBague[i], boiteLibelle (i), juce::Justification::centred, false);
    }

    // The numbers from here on are worked out for centreX = 62: the disc of radius 27 starts at x
    // = 35. Changing centreX means changing them too. The shadow is shifted 1 px right and 4 px
    // down.
    g.setColour (juce::Colour (0x73000000));
    g.fillEllipse (34.0f, cy - 25.0f, 58.0f, 58.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6c7681), 35.0f, cy - 27.0f,
                                             juce::Colour (0xff1f252b), 89.0f, cy + 27.0f, false));
    g.fillEllipse (35.0f, cy - 27.0f, 54.0f, 54.0f);

    const float thetaR = anglePosition (k);
    for (int j = 0; j < 40; ++j)
    {
        // Forty ribs, 9° apart and alternately light and dark, are counted from the chosen
        // position's angle, so the ring is seen to turn with the choice.
        const float a = thetaR + (float) j * juce::MathConstants<float>::twoPi / 40.0f;
        g.setColour (j % 2 == 0 ? juce::Colours::white.withAlpha (0.1f) : juce::Colours::black.withAlpha (0.2f));
        g.drawLine ({ pointSurCercle (c, a, 18.5f), pointSurCercle (c, a, 26.0f) }, 1.0f);
    }

    if (zoneSurvol == 2)
    {
        g.setColour (vertAccent.withAlpha (0.35f));
        g.drawEllipse (33.5f, cy - 28.5f, 57.0f, 57.0f, 2.0f);
    }

    juce::Path pointeur;
    // The tip of the triangle, at radius 26, points to the chosen label.
    pointeur.addTriangle (pointSurCercle (c, thetaR, 26.0f), pointSurCercle (c, thetaR - 0.16f, 18.0f),
                          pointSurCercle (c, thetaR + 0.16f, 18.0f));
    g.setColour (ivoire);
    g.fillPath (pointeur);

    // Maps the gain range onto 270° centred on 0, in radians: with a range of ±15 dB, +5 dB gives
    // 20 / 30 × 270 − 135 = 45°.
    const float thetaG = (float) (((gain + plageGain) / (2.0 * plageGain)) * 4.712388 - 2.356194);
    // A gain within 0.4 dB of zero counts as neutral: no arc, and the value is written in grey.
    const bool horsNeutre = std::abs (gain) > 0.4f;
    if (horsNeutre)
    {
        juce::Path arc;
        // The arc runs between 0 and the gain's angle; the smaller angle is passed first so that
        // cuts and boosts are both drawn along the short way.
        arc.addCentredArc (c.x, c.y, 17.0f, 17.0f, 0.0f, juce::jmin (thetaG, 0.0f), juce::jmax (thetaG, 0.0f), true);
        g.setColour (surbrillance);
        g.strokePath (arc, juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    dessinerBouton (g, c, 15.5f, thetaG, false, zoneSurvol == 1);

    if (zoneSurvol == 1)
    {
        g.setColour (vertAccent.withAlpha (0.45f));
        g.drawEllipse (45.5f, cy - 16.5f, 33.0f, 33.0f, 1.6f);
    }

    g.setFont (police (11.5f, juce::Font::bold));
    g.setColour (ivoire);
    // The written texts are a list apart from the ring labels, so the index is checked against
    // their own count; outside it the line stays blank.
    g.drawText (juce::isPositiveAndBelow (k, libellesTexte.size()) ? libellesTexte[k] : juce::String(),
                juce::Rectangle<float> (135.0f, cy - 20.0f, w - 135.0f, 20.0f), juce::Justification::centredRight, false);
    // The gain reads as the HIGH knob's value does.
    g.setColour (horsNeutre ? surbrillance : gris);
    g.drawText (texteAigu (gain), juce::Rectangle<float> (135.0f, cy, w - 135.0f, 20.0f),
                juce::Justification::centredRight, false);
}
