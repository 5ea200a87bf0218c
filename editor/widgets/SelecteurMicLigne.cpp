/*
 * Shows one two-state parameter as two stacked buttons and sets it on release. As a click only
 * sends a value, micro changes in suivreParametre alone, which also receives changes from the
 * host. face gives the geometry that hovering, clicking and painting share.
 */
#include "editor/widgets/SelecteurMicLigne.h"

#include "editor/Polices.h"
#include "editor/widgets/CouleursFacade.h"
#include "editor/widgets/Lampe.h"

namespace
{
// The face of button i (0 MIC, 1 LINE), 40 px apart.
juce::Rectangle<float> face (int i, int largeur)
{
    return { 2.0f, 40.0f * (float) i + 2.0f, (float) largeur - 4.0f, 30.0f };
}
} // namespace

// The parameter is dereferenced without a test, so the tree must contain "entree" before this
// control is built.
ConsoleEditor::SelecteurMicLigne::SelecteurMicLigne (juce::AudioProcessorValueTreeState& arbre)
    : attache (*arbre.getParameter ("entree"), [this] (float v) { suivreParametre (v); })
{
    attache.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ConsoleEditor::SelecteurMicLigne::~SelecteurMicLigne() = default;

void ConsoleEditor::SelecteurMicLigne::suivreParametre (float valeur)
{
    micro = valeur > 0.5f;
    repaint();
}

// Hovering uses the exact faces, while a release accepts 3 px more around them. The repaint is
// limited to a change of button, since this runs on each mouse movement.
void ConsoleEditor::SelecteurMicLigne::mouseMove (const juce::MouseEvent& e)
{
    int bouton = -1;
    for (int i = 0; i < 2; ++i)
        if (face (i, getWidth()).contains (e.position))
            bouton = i;
    if (bouton != survol)
    {
        survol = bouton;
        repaint();
    }
}

void ConsoleEditor::SelecteurMicLigne::mouseExit (const juce::MouseEvent&)
{
    survol = -1;
    repaint();
}

void ConsoleEditor::SelecteurMicLigne::mouseUp (const juce::MouseEvent& e)
{
    // The faces grown by 3 px; the 4 px between them select nothing.
    for (int i = 0; i < 2; ++i)
        if (face (i, getWidth()).expanded (3.0f).contains (e.position))
            attache.setValueAsCompleteGesture (i == 0 ? 1.0f : 0.0f);
}

void ConsoleEditor::SelecteurMicLigne::paint (juce::Graphics& g)
{
    using namespace couleursFacade;
    const float w = (float) getWidth() - 4.0f;
    const char* const legendes[2] = { "MIC", "LINE" };

    for (int i = 0; i < 2; ++i)
    {
        const float y = face (i, getWidth()).getY();
        g.setColour (juce::Colour (0x73000000));
        g.fillRoundedRectangle (2.0f, y + 2.0f, w, 30.0f, 4.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a4048), w / 2.0f + 2.0f, y,
                                                 juce::Colour (0xff1c2026), w / 2.0f + 2.0f, y + 30.0f, false));
        g.fillRoundedRectangle (2.0f, y, w, 30.0f, 4.0f);

        g.setColour (juce::Colours::white.withAlpha (i == survol ? 0.35f : 0.16f));
        g.drawRoundedRectangle (2.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), 29.0f, 4.0f, 1.0f);

        const juce::Colour lampe = i == 0 ? lampeRouge : lampeAmbre;
        // True for the one button that matches the parameter. With micro false, button 0 compares
        // true with false and stays dark, while button 1 compares false with false and lights.
        const bool choisi = (i == 0) == micro;
        if (choisi)
        {
            g.setColour (lampe.withAlpha (0.35f));
            g.fillEllipse (5.0f, y + 7.0f, 16.0f, 16.0f);
            g.setColour (lampe);
        }
        else
        {
            g.setColour (lampeEteinte (lampe));
        }
        g.fillEllipse (9.5f, y + 11.5f, 7.0f, 7.0f);

        g.setFont (policeGrasse (10.5f));
        g.setColour (choisi ? ivoire : gris.withAlpha (0.6f));
        // The caption starts right of the lamp and ends at w + 2, the face's right edge.
        g.drawText (legendes[i], juce::Rectangle<float> (20.0f, y, juce::jmax (w - 18.0f, 0.0f), 30.0f),
                    juce::Justification::centred, true);
    }
}
