/*
 * Turns clicks, drags and wheel steps into 5 dB steps of a gain parameter, and draws the knob from
 * the values the parameters report. The three attachments fill micro, gainLigne and gainMicro; the
 * scale follows from micro, and the step, the angles and the label boxes are computed from that
 * scale. The mouse handlers do not write these three fields: they send a value through glisse to
 * the attachment of the active gain, whose callback stores it and repaints.
 */
#include "editor/widgets/BoutonGain.h"

#include "editor/Dessin.h"
#include "editor/Polices.h"
#include "editor/Textes.h"
#include "editor/widgets/CouleursFacade.h"

namespace
{
constexpr float centreY = 70.0f;
constexpr float rayonLibelles = 56.0f;
constexpr float rayonBouton = 34.0f;
constexpr float rayonSurvol = 38.0f;
constexpr float pixelsParCran = 16.0f;

// The id must name a parameter of the tree, since the result is dereferenced; the assertion stops
// a debug build on a mistyped id.
juce::RangedAudioParameter& parametre (juce::AudioProcessorValueTreeState& arbre, const char* id)
{
    auto* p = arbre.getParameter (id);
    jassert (p != nullptr);
    return *p;
}
} // namespace

ConsoleEditor::BoutonGain::BoutonGain (juce::AudioProcessorValueTreeState& arbre)
    : attacheEntree (parametre (arbre, "entree"), [this] (float v) { suivreEntree (v); }),
      attacheGainLigne (parametre (arbre, "gainLigne"), [this] (float v) { suivreGainLigne (v); }),
      attacheGainMicro (parametre (arbre, "gainMicro"), [this] (float v) { suivreGainMicro (v); })
{
    // Sent from the body, not the initialiser list: the callbacks use micro, glisse and the gains,
    // which are declared after the attachments and so are not yet built while those are.
    attacheEntree.sendInitialUpdate();
    attacheGainLigne.sendInitialUpdate();
    attacheGainMicro.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// A drag still open when the editor closes is closed for the host by
// `glisse`, which goes before the attachments.
ConsoleEditor::BoutonGain::~BoutonGain() = default;

void ConsoleEditor::BoutonGain::suivreEntree (float valeur)
{
    // The input parameter arrives as a float; above 0.5 means MIC.
    const bool nouveau = valeur > 0.5f;
    // The knob no longer shows the gain being dragged: that drag is over;
    // the label under the mouse belonged to the other scale.
    if (nouveau != micro)
    {
        // Closed before micro changes, because cranDepart is a step of the old scale and would
        // mean another gain on the new one.
        glisse.fermer();
        survolCran = -1;
    }
    micro = nouveau;
    repaint();
}

void ConsoleEditor::BoutonGain::suivreGainLigne (float valeur)
{
    gainLigne = valeur;
    repaint();
}

void ConsoleEditor::BoutonGain::suivreGainMicro (float valeur)
{
    gainMicro = valeur;
    repaint();
}

// MIC runs from 20 to 20 + 12 × 5 = 80 dB with 22.5° between steps, LINE from −10 to −10 + 6 × 5 =
// 20 dB with about 33°. The closer MIC steps get narrower labels and a smaller font.
ConsoleEditor::BoutonGain::Echelle ConsoleEditor::BoutonGain::echelle() const
{
    if (micro)
        return { 13, 20.0, juce::degreesToRadians (270.0f), 22.0f, 9.0f };
    return { 7, -10.0, juce::degreesToRadians (200.0f), 26.0f, 10.0f };
}

juce::ParameterAttachment& ConsoleEditor::BoutonGain::attacheActive()
{
    return micro ? attacheGainMicro : attacheGainLigne;
}

float ConsoleEditor::BoutonGain::gainActif() const
{
    return micro ? gainMicro : gainLigne;
}

int ConsoleEditor::BoutonGain::cranActuel() const
{
    const auto e = echelle();
    // On the LINE scale a gain of 7 dB gives (7 + 10) / 5 = 3.4, so step 3, which stands for 5 dB.
    return juce::jlimit (0, e.n - 1, juce::roundToInt (((double) gainActif() - e.base) / 5.0));
}

float ConsoleEditor::BoutonGain::valeurCran (int i) const
{
    return (float) (echelle().base + 5.0 * i);
}

juce::Point<float> ConsoleEditor::BoutonGain::centre() const
{
    return { (float) getWidth() / 2.0f, centreY };
}

float ConsoleEditor::BoutonGain::angleCran (int i) const
{
    const auto e = echelle();
    // The steps are spread evenly on both sides of angle 0: LINE goes from −100° at step 0 through
    // 0° at step 3 to +100° at step 6.
    return (float) i * e.etendue / (float) (e.n - 1) - e.etendue / 2.0f;
}

juce::Rectangle<float> ConsoleEditor::BoutonGain::boiteCran (int i) const
{
    const float b = echelle().largeurLibelle;
    const auto p = pointSurCercle (centre(), angleCran (i), rayonLibelles);
    return { p.x - b / 2.0f, p.y - 5.0f, b, 12.0f };
}

int ConsoleEditor::BoutonGain::cranSous (juce::Point<float> p) const
{
    // Stays −1 when no label is hit, the value survolCran uses for no hover.
    int trouve = -1;
    for (int i = 0; i < echelle().n; ++i)
        if (zoneLibelle (boiteCran (i)).contains (p))
            trouve = i;
    return trouve;
}

void ConsoleEditor::BoutonGain::survoler (int cran, bool surBouton)
{
    if (cran != survolCran || surBouton != survolBouton)
    {
        survolCran = cran;
        survolBouton = surBouton;
        repaint();
    }
}

void ConsoleEditor::BoutonGain::mouseMove (const juce::MouseEvent& e)
{
    // The hover circle is 4 px wider than the drawn knob. The label and the knob are tested
    // separately.
    survoler (cranSous (e.position), e.position.getDistanceFrom (centre()) < rayonSurvol);
}

void ConsoleEditor::BoutonGain::mouseExit (const juce::MouseEvent&)
{
    survoler (-1, false);
}

void ConsoleEditor::BoutonGain::mouseDown (const juce::MouseEvent& e)
{
    const int cran = cranSous (e.position);
    if (cran >= 0)
    {
        // A press on a label sets the gain at once and leaves no drag open, so the mouseDrag calls
        // that follow return early.
        glisse.reglerEnUnGeste (attacheActive(), valeurCran (cran));
        return;
    }
    // A drag may start anywhere off the labels, not just on the knob.
    cranDepart = cranActuel();
    glisse.ouvrir (attacheActive());
}

void ConsoleEditor::BoutonGain::mouseDrag (const juce::MouseEvent& e)
{
    if (! glisse.ouvert())
        return;
    // Right and up both raise the gain; y grows downwards, hence the subtraction. 32 px right and
    // 16 px up make 2 + 1 = 3 steps.
    const float d = (float) e.getDistanceFromDragStartX() / pixelsParCran
                    - (float) e.getDistanceFromDragStartY() / pixelsParCran;
    // Counted from the step at the press, so rounding does not add up from one move to the next.
    const int k = juce::jlimit (0, echelle().n - 1, cranDepart + juce::roundToInt (d));
    // A gain between two steps, such as 7 dB, is left alone until the drag reaches another step.
    if (k != cranActuel())
        glisse.envoyer (valeurCran (k));
}

void ConsoleEditor::BoutonGain::mouseUp (const juce::MouseEvent&)
{
    // Also runs after a press on a label, when no drag was opened, so fermer must accept that.
    glisse.fermer();
}

void ConsoleEditor::BoutonGain::mouseDoubleClick (const juce::MouseEvent&)
{
    // The position is not tested: a double click on a label also ends at 40 dB for MIC or 0 dB for
    // LINE.
    if (micro)
        glisse.reglerEnUnGeste (attacheGainMicro, 40.0f);
    else
        glisse.reglerEnUnGeste (attacheGainLigne, 0.0f);
}

void ConsoleEditor::BoutonGain::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& molette)
{
    const int sens = sensMolette (molette);
    if (sens == 0)
        return;
    const int actuel = cranActuel();
    const int k = juce::jlimit (0, echelle().n - 1, actuel + sens);
    // At an end of the scale the step does not change and no gesture is sent. From 7 dB, shown as
    // step 3, one notch up gives 10 dB and one down gives 0 dB.
    if (k != actuel)
        glisse.reglerEnUnGeste (attacheActive(), valeurCran (k));
}

void ConsoleEditor::BoutonGain::paint (juce::Graphics& g)
{
    using namespace couleursFacade;
    const auto e = echelle();
    const auto c = centre();
    const int k = cranActuel();
    const juce::Font policeLibelle = police (e.hauteurPolice, juce::Font::bold);

    for (int i = 0; i < e.n; ++i)
    {
        const bool actif = i == k;
        const float a = angleCran (i);
        g.setColour (ivoire.withAlpha (actif ? 1.0f : 0.75f));
        g.drawLine ({ pointSurCercle (c, a, 39.0f), pointSurCercle (c, a, actif ? 46.0f : 43.0f) }, actif ? 2.0f : 1.2f);

        const auto boite = boiteCran (i);
        // The background reaches 2 px past the label box on each side and is drawn before the
        // text, which must stay on top.
        const juce::Rectangle<float> fond (boite.getX() - 2.0f, boite.getY() - 0.5f, e.largeurLibelle + 4.0f, 13.0f);
        if (actif || i == survolCran)
        {
            g.setColour (juce::Colour (actif ? 0xd9b9302a : 0x33000000));
            g.fillRoundedRectangle (fond, 4.0f);
        }

        const double valeur = e.base + 5.0 * i;
        g.setFont (policeLibelle);
        g.setColour (actif ? juce::Colours::white : ivoire);
        g.drawText (micro ? juce::String (juce::roundToInt (valeur)) : texteSigne (valeur, 0), boite,
                    juce::Justification::centred, false);
    }

    // The knob points at the nearest step, while the readout below is given the gain itself.
    dessinerBouton (g, c, rayonBouton, angleCran (k), true, survolBouton);

    dessinerTexte (g, texteGainEntree (micro, gainActif()) + " dB",
                   { 0.0f, (float) getHeight() - 16.0f, (float) getWidth(), 14.0f },
                   11.5f, juce::Justification::centred, true, ivoire);
}
