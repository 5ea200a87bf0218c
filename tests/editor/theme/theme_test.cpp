/*
 * Pins the two palettes' colour values, the dark-mode watcher's callback and the switch of theme
 * in a live editor. The watcher tests fake a change by flipping the remembered state and then
 * calling the desktop's notification by hand, so the real setting never has to change. The last
 * test takes an editor to light and then to dark, reading both the global active palette and the
 * look-and-feel its tooltip window resolves.
 */
#include "editor/ConsoleEditor.h"
#include "editor/theme/Palette.h"
#include "editor/theme/Suivi.h"
#include "processor/ConsoleProcessor.h"

#include <gtest/gtest.h>

namespace
{
TEST (Palettes, CouleursFixees)
{
    EXPECT_TRUE (paletteSombre.sombre);
    EXPECT_FALSE (paletteClaire.sombre);
    EXPECT_EQ (paletteSombre.fond.getARGB(), 0xff0d0e10u);
    EXPECT_EQ (paletteClaire.fond.getARGB(), 0xfff4f3f8u);
    EXPECT_EQ (paletteSombre.texteDiscret.getARGB(), 0x99eceff1u);
    EXPECT_EQ (paletteClaire.logoFin.getARGB(), 0xff545c1eu);
    EXPECT_EQ (paletteSombre.etiquetteDb.getARGB(), 0x80eceff1u);
    EXPECT_EQ (paletteClaire.infobulleBord.getARGB(), 0xffc6c3d3u);
    // Zero is fully transparent black, yet the dark tooltips must end up with the stock scheme's
    // background, as the last test checks.
    EXPECT_EQ (paletteSombre.infobulleFond.getARGB(), 0u);
}

TEST (Suivi, RappelUneFoisParChangement)
{
    int appels = 0;
    morvane::theme::Suivi suivi ([&] (bool) { ++appels; });
    EXPECT_EQ (suivi.sombre, morvane::theme::estSombre());

    // What the desktop reports has not changed: nothing is called.
    suivi.darkModeSettingChanged();
    EXPECT_EQ (appels, 0);

    // A state seen differently is taken over and reported once; the next
    // look at the same state finds no difference.
    suivi.sombre = ! suivi.sombre;
    suivi.darkModeSettingChanged();
    suivi.darkModeSettingChanged();
    EXPECT_EQ (appels, 1);
    EXPECT_EQ (suivi.sombre, morvane::theme::estSombre());
}

TEST (Suivi, SansRappel)
{
    // A null callback is accepted: the new state is still taken over, with no call through the
    // empty function.
    morvane::theme::Suivi suivi (nullptr);
    suivi.sombre = ! suivi.sombre;
    suivi.darkModeSettingChanged();
    EXPECT_EQ (suivi.sombre, morvane::theme::estSombre());
}

juce::Colour couleurInfobulle (ConsoleEditor& e, int id)
{
    // Asks the tooltip window for its look-and-feel instead of reading e.apparence, so colours set
    // where the tooltips don't look would fail.
    return e.infobulles.getLookAndFeel().findColour (id);
}

TEST (AppliquerTheme, PaletteEtInfobulles)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    const auto sombres = juce::LookAndFeel_V4::getDarkColourScheme();

    e.appliquerTheme (false);
    EXPECT_EQ (paletteActive(), &paletteClaire);
    EXPECT_EQ (couleurInfobulle (e, juce::TooltipWindow::backgroundColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (couleurInfobulle (e, juce::TooltipWindow::textColourId).getARGB(), 0xff17151fu);
    EXPECT_EQ (couleurInfobulle (e, juce::TooltipWindow::outlineColourId).getARGB(), 0xffc6c3d3u);
    // Everything else stays as the dark scheme gives it.
    juce::LookAndFeel_V4 reference (sombres);
    EXPECT_EQ (e.apparence.findColour (juce::TextButton::buttonColourId),
               reference.findColour (juce::TextButton::buttonColourId));

    e.appliquerTheme (true);
    EXPECT_EQ (paletteActive(), &paletteSombre);
    // The light colours set above must not linger after the return to dark.
    for (int id : { juce::TooltipWindow::backgroundColourId, juce::TooltipWindow::textColourId,
                    juce::TooltipWindow::outlineColourId })
        EXPECT_EQ (couleurInfobulle (e, id), reference.findColour (id));
}
} // namespace
