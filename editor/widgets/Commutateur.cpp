/*
 * Lets the mouse choose one of several labelled positions, the parameter's plain value being the
 * position's index. A press, drag, double click or wheel turn sends an index through glisse to the
 * attachment; suivreParametre then stores it in index and repaints, so the drawing follows the
 * parameter and not the mouse. The angle of a position places its tick, its label, its hit area
 * and the knob alike.
 */
#include "editor/widgets/Commutateur.h"

#include "editor/Dessin.h"
#include "editor/Polices.h"
#include "editor/widgets/CouleursFacade.h"

namespace
{
constexpr float etendue = juce::MathConstants<float>::pi * 220.0f / 180.0f;
constexpr float rayonLibelles = 31.0f;
constexpr float pixelsParPosition = 20.0f;
} // namespace

// The parameter must outlive the switch, as the attachment keeps a reference to it. The null
// pointer means no undo manager.
ConsoleEditor::Commutateur::Commutateur (juce::RangedAudioParameter& parametre, juce::StringArray libellesPositions)
    : libelles (std::move (libellesPositions)),
      attache (parametre, [this] (float valeur) { suivreParametre (valeur); }, nullptr)
{
    // At least two labels are needed because angle() divides by their number minus one.
    jassert (libelles.size() >= 2);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The labels must be in place by now, since the callback limits the index to their count.
    attache.sendInitialUpdate();
}

// A drag still open (the editor closed mid-drag) ends with `glisse`, before
// the attachment goes.
ConsoleEditor::Commutateur::~Commutateur() = default;

std::unique_ptr<ConsoleEditor::Commutateur> creerCommutateur (juce::RangedAudioParameter& parametre,
                                                              juce::StringArray libelles)
{
    return std::make_unique<ConsoleEditor::Commutateur> (parametre, std::move (libelles));
}

void ConsoleEditor::Commutateur::suivreParametre (float valeur)
{
    const int r = juce::roundToInt (valeur);
    // Values outside the labels go to the nearest end: with three labels, 5 becomes 2 and −1
    // becomes 0.
    index = r < 0 ? 0 : std::min (r, libelles.size() - 1);
    repaint();
}

juce::Point<float> ConsoleEditor::Commutateur::centre() const
{
    return { (float) getWidth() / 2.0f, (float) getHeight() / 2.0f + 6.0f };
}

float ConsoleEditor::Commutateur::angle (int i) const
{
    // Three labels stand at −110°, 0° and +110°.
    return (float) i * etendue / (float) (libelles.size() - 1) - etendue / 2.0f;
}

juce::Rectangle<float> ConsoleEditor::Commutateur::boiteTexte (int i) const
{
    const auto p = pointSurCercle (centre(), angle (i), rayonLibelles);
    return { p.x - 15.0f, p.y - 5.0f, 30.0f, 12.0f };
}

int ConsoleEditor::Commutateur::libelleSous (juce::Point<float> point) const
{
    int trouve = -1;
    for (int i = 0; i < libelles.size(); ++i)
        if (zoneLibelle (boiteTexte (i)).contains (point))
            trouve = i;
    return trouve;
}

void ConsoleEditor::Commutateur::mouseMove (const juce::MouseEvent& e)
{
    const int s = libelleSous (e.position);
    if (s != survol)
    {
        survol = s;
        repaint();
    }
}

void ConsoleEditor::Commutateur::mouseExit (const juce::MouseEvent&)
{
    survol = -1;
    repaint();
}

void ConsoleEditor::Commutateur::mouseDown (const juce::MouseEvent& e)
{
    const int i = libelleSous (e.position);
    if (i >= 0)
    {
        // Leaves no drag open, so moving the mouse after a press on a label changes nothing more.
        glisse.reglerEnUnGeste (attache, (float) i);
        return;
    }
    indexDepart = index;
    glisse.ouvrir (attache);
}

void ConsoleEditor::Commutateur::mouseDrag (const juce::MouseEvent& e)
{
    if (! glisse.ouvert())
        return;
    // Right and up both advance. The two distances are added before rounding: 30 px right and 10
    // px up make 40 / 20 = 2 positions.
    const int pas = juce::roundToInt ((float) (e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY())
                                      / pixelsParPosition);
    // Measured from the position at the press; the ends stop the drag and it does not wrap round.
    const int k = juce::jlimit (0, libelles.size() - 1, indexDepart + pas);
    if (k != index)
        glisse.envoyer ((float) k);
}

void ConsoleEditor::Commutateur::mouseUp (const juce::MouseEvent&)
{
    glisse.fermer();
}

void ConsoleEditor::Commutateur::mouseDoubleClick (const juce::MouseEvent&)
{
    glisse.reglerEnUnGeste (attache, 0.0f);
}

void ConsoleEditor::Commutateur::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& molette)
{
    // A movement too small to count gives 0, so k equals index and nothing is sent.
    const int k = juce::jlimit (0, libelles.size() - 1, index + sensMolette (molette));
    if (k != index)
        glisse.reglerEnUnGeste (attache, (float) k);
}

void ConsoleEditor::Commutateur::paint (juce::Graphics& g)
{
    const auto c = centre();
    const auto& ivoire = couleursFacade::ivoire;
    for (int i = 0; i < libelles.size(); ++i)
    {
        const bool choisie = i == index;
        const float a = angle (i);
        g.setColour (ivoire.withAlpha (choisie ? 1.0f : 0.6f));
        g.drawLine ({ pointSurCercle (c, a, 16.0f), pointSurCercle (c, a, choisie ? 21.0f : 19.0f) },
                    choisie ? 1.6f : 1.0f);

        const auto p = pointSurCercle (c, a, rayonLibelles);
        // The chosen position keeps its darker background even under the mouse.
        if (choisie || i == survol)
        {
            g.setColour (juce::Colour (choisie ? 0x59000000u : 0x2e000000u));
            g.fillRoundedRectangle (p.x - 17.0f, p.y - 5.5f, 34.0f, 13.0f, 4.0f);
        }

        g.setFont (police (9.0f, juce::Font::bold));
        // The cast picks the overload that takes alpha as 0 to 255; 0xd9 is 217, about 0.85.
        g.setColour (choisie ? juce::Colours::white : ivoire.withAlpha ((juce::uint8) 0xd9));
        g.drawText (libelles[i], boiteTexte (i), juce::Justification::centred, false);
    }
    dessinerBouton (g, c, 13.0f, angle (index), false, false);
}
