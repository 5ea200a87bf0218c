/*
 * Switches the shared palette first, then the tooltip colours, and finally has everything redrawn
 * with them.
 */
#include "editor/ConsoleEditor.h"

#include "editor/theme/Palette.h"

void ConsoleEditor::appliquerTheme (bool sombre)
{
    choisirPalette (sombre ? paletteSombre : paletteClaire);

    if (sombre)
    {
        // Setting the scheme resets the look and feel's colours, including the tooltip colours
        // left by the light theme.
        apparence.setColourScheme (juce::LookAndFeel_V4::getDarkColourScheme());
    }
    else
    {
        const Palette& p = paletteClaire;
        apparence.setColour (juce::TooltipWindow::backgroundColourId, p.infobulleFond);
        apparence.setColour (juce::TooltipWindow::textColourId, p.infobulleTexte);
        apparence.setColour (juce::TooltipWindow::outlineColourId, p.infobulleBord);
    }

    infobulles.sendLookAndFeelChange();
    repaint();
}
