/*
 * Links a slider to a plugin parameter and draws the knob around it. The attachment carries values
 * both ways between slider and parameter, and each change of the slider asks for a repaint, which
 * reads the value back from the slider. Ticks, labels and pointer share one conversion from value
 * to angle, so they stay aligned whatever the parameter's range.
 */
#include "editor/widgets/Bouton.h"

#include "editor/Dessin.h"
#include "editor/Polices.h"
#include "editor/Textes.h"
#include "editor/widgets/CouleursFacade.h"

#include <algorithm>
#include <cmath>

juce::String texteAigu (double x)
{
    if (std::abs (x) < 0.5)
        return "0 dB";
    return texteSigne (x, 0) + " dB";
}

juce::String texteSortie (double x)
{
    return texteSigne (x, 1) + " dB";
}

void ConsoleEditor::Bouton::Curseur::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (glisse())
    {
        // The synchronous notification lets the attachment pass the value on while the drag's
        // gesture is still open.
        if (isDoubleClickReturnEnabled())
            setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
        return;
    }
    juce::Slider::mouseDoubleClick (e);
}

juce::String ConsoleEditor::Bouton::Curseur::getTooltip()
{
    auto* bouton = findParentComponentOfClass<Bouton>();
    return bouton != nullptr ? bouton->getTooltip() : juce::String();
}

// The identifier must name a parameter of the tree, because the result of the lookup is
// dereferenced at once.
ConsoleEditor::Bouton::Bouton (juce::AudioProcessorValueTreeState& arbre, const juce::String& identifiant, float r,
                               float cx, std::function<juce::String (double)> texte, std::vector<Graduation> echelle,
                               double pas, double neutre)
    : parametre (*arbre.getParameter (identifiant)),
      rayon (r),
      centreX (cx),
      texteValeur (std::move (texte)),
      graduations (std::move (echelle)),
      pasTraits (pas),
      valeurNeutre (neutre)
{
    curseur.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    curseur.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    curseur.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    const auto& plage = parametre.getNormalisableRange();
    const float defaut = plage.snapToLegalValue (plage.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parametre.getDefaultValue())));
    curseur.setDoubleClickReturnValue (true, defaut, juce::ModifierKeys::altModifier);

    curseur.setLookAndFeel (&sansDessin.get());
    // A drag of 220 px covers the whole range.
    curseur.setMouseDragSensitivity (220);
    curseur.onValueChange = [this] { surValeur(); };
    addAndMakeVisible (curseur);
    // This gives the slider the parameter's range and current value, on which the ticks and angles
    // depend.
    attachement = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (arbre, identifiant, curseur);
    setInterceptsMouseClicks (false, true);
}

ConsoleEditor::Bouton::~Bouton()
{
    // Closed in the middle of a drag: the host is told the gesture is over,
    // since the slider's own end comes after its attachment has gone.
    if (curseur.glisse())
        parametre.endChangeGesture();
    // The slider lets go of the look and feel here, before the shared pointer gives up its hold on
    // it.
    if (&curseur.getLookAndFeel() == &sansDessin.get())
        curseur.setLookAndFeel (nullptr);
}

void ConsoleEditor::Bouton::surValeur()
{
    repaint();
}

void ConsoleEditor::Bouton::resized()
{
    // The slider is a square reaching 9 px beyond the face on each side, 58 px wide for a radius
    // of 20, centred like the drawing 2 px below the middle.
    const float s = 2.0f * rayon + 18.0f;
    curseur.setBounds (juce::roundToInt (centreX - s / 2.0f), juce::roundToInt ((float) getHeight() / 2.0f + 2.0f - s / 2.0f),
                       juce::roundToInt (s), juce::roundToInt (s));
}

float ConsoleEditor::Bouton::angle (double x)
{
    // The factors are 1.5 pi and 0.75 pi: the pointer sweeps 270 degrees, from -135 to +135, and
    // stands upright at half travel. These are the constructor's rotary limits less one full turn,
    // so change both together.
    return (float) curseur.valueToProportionOfLength (x) * 4.712388f - 2.356194f;
}

void ConsoleEditor::Bouton::paint (juce::Graphics& g)
{
    using namespace couleursFacade;
    const double v = curseur.getValue();
    const juce::Point<float> c (centreX, (float) getHeight() / 2.0f + 2.0f);

    // The small margin keeps the last tick when repeated additions overshoot the maximum slightly.
    // The step must be above zero for the loop to end.
    for (double d = curseur.getMinimum(); d <= curseur.getMaximum() + 1e-6; d += pasTraits)
    {
        // A tick is long and bright when a label sits on its value; a label that falls between two
        // steps gets no long tick.
        const bool majeur = std::any_of (graduations.begin(), graduations.end(),
                                         [d] (const Graduation& gr) { return std::abs (gr.valeur - d) < 1e-6; });
        const float a = angle (d);
        g.setColour (ivoire.withAlpha (majeur ? 0.95f : 0.55f));
        g.drawLine ({ pointSurCercle (c, a, rayon + 3.0f), pointSurCercle (c, a, rayon + (majeur ? 8.0f : 6.0f)) },
                    majeur ? 1.4f : 1.0f);
    }

    g.setFont (police (9.0f, juce::Font::bold));
    for (const auto& gr : graduations)
    {
        const auto p = pointSurCercle (c, angle (gr.valeur), rayon + 15.0f);
        g.setColour (std::abs (v - gr.valeur) < 1e-6 ? juce::Colours::white : ivoire.withAlpha (0.85f));
        g.drawText (texteUtf8 (gr.texte), juce::Rectangle<float> (p.x - 14.0f, p.y - 5.5f, 28.0f, 11.0f),
                    juce::Justification::centred, false);
    }

    dessinerBouton (g, c, rayon, angle (v), false, false);

    const float gauche = centreX + rayon + 22.0f;
    g.setFont (police (11.5f, juce::Font::bold));
    g.setColour (std::abs (v - valeurNeutre) > 1e-6 ? surbrillance : ivoire);
    g.drawText (texteValeur (v), juce::Rectangle<float> (gauche, c.y - 8.0f, (float) getWidth() - gauche, 16.0f),
                juce::Justification::centredRight, false);
}
