/*
 * Shows a switch parameter as a lit button and toggles it on release. A click does not touch
 * allume: it sends the opposite value through the attachment, whose callback, suivreParametre,
 * updates the state and repaints. Changes from the host take the same path, so lamp and parameter
 * agree.
 */
#include "editor/widgets/Poussoir.h"

#include "editor/Polices.h"
#include "editor/widgets/CouleursFacade.h"
#include "editor/widgets/Lampe.h"

ConsoleEditor::Poussoir::Poussoir (juce::RangedAudioParameter& parametre, juce::String legende,
                                   juce::uint32 couleurLampe)
    : libelle (std::move (legende)),
      couleur (couleurLampe),
      attache (parametre, [this] (float valeur) { suivreParametre (valeur); }, nullptr)
{
    // This belongs in the body: allume is declared after the attachment, and its initialiser would
    // overwrite a value received earlier.
    attache.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ConsoleEditor::Poussoir::~Poussoir() = default;

void ConsoleEditor::Poussoir::suivreParametre (float valeur)
{
    allume = valeur > 0.5f;
    repaint();
}

void ConsoleEditor::Poussoir::mouseEnter (const juce::MouseEvent&)
{
    survol = true;
    repaint();
}

void ConsoleEditor::Poussoir::mouseExit (const juce::MouseEvent&)
{
    survol = false;
    repaint();
}

void ConsoleEditor::Poussoir::mouseUp (const juce::MouseEvent& e)
{
    // A release outside the bounds leaves the parameter alone, so a press can be abandoned by
    // dragging away.
    if (getLocalBounds().contains (e.getPosition()))
        attache.setValueAsCompleteGesture (allume ? 0.0f : 1.0f);
}

void ConsoleEditor::Poussoir::paint (juce::Graphics& g)
{
    // The face is inset so that its shadow, 2 px lower, still fits inside the component.
    const float w = (float) std::max (getWidth() - 2, 0);
    const float h = (float) std::max (getHeight() - 4, 0);

    g.setColour (juce::Colour (0x73000000));
    g.fillRoundedRectangle (1.0f, 4.0f, w, h, 5.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3d434c), w / 2.0f + 1.0f, 2.0f,
                                             juce::Colour (0xff1b1f25), w / 2.0f + 1.0f, h + 2.0f, false));
    g.fillRoundedRectangle (1.0f, 2.0f, w, h, 5.0f);

    g.setColour (juce::Colours::white.withAlpha (survol ? 0.35f : 0.16f));
    g.drawRoundedRectangle (1.5f, 2.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 5.0f, 1.0f);

    if (allume)
    {
        // Halo and lamp share the centre (w / 2 + 1, 13), which is the middle of the face.
        g.setColour (couleur.withAlpha ((juce::uint8) 0x59));
        g.fillEllipse (w / 2.0f - 8.0f, 4.0f, 18.0f, 18.0f);
    }
    g.setColour (allume ? couleur : lampeEteinte (couleur));
    g.fillEllipse (w / 2.0f - 3.0f, 9.0f, 8.0f, 8.0f);

    g.setFont (policeGrasse (9.5f));
    g.setColour (allume ? couleursFacade::ivoire : couleursFacade::gris.withAlpha ((juce::uint8) 0xa6));
    g.drawText (libelle, juce::Rectangle<float> (1.0f, 22.0f, w, std::max (h - 20.0f, 0.0f)),
                juce::Justification::centred, true);
}
