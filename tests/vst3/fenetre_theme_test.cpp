// The editor of the built Wyx.vst3 in a real window follows the X desktop's
// dark mode, switched by its XSETTINGS daemon.
#include "processor/ConsoleProcessor.h"
#include "tests/vst3/SaisieX11.h"
#include "tests/vst3/AideFenetre.h"

namespace
{
using fenetre::EnFenetre;

// A point of the page background, below the status box and away from the
// faceplate and its shadow.
const juce::Point<int> pointFond { 500, 770 };
const juce::Colour fondClair (0xfff4f3f8), fondSombre (0xff0d0e10);

// The colour of the page background in an offscreen render of the editor, as
// the desktop's theme is now.
juce::Colour fondRendu()
{
    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    return fenetre::rendre (p).getPixelAt (pointFond.x, pointFond.y);
}

juce::String hex (juce::Colour c) { return c.toDisplayString (true); }

// Waits for the window's page background to take the colour (up to 4 s);
// the milliseconds from the start to the screenshot that first showed it,
// or none.
std::optional<double> attendreFond (fenetre::Hote& hote, juce::Colour attendue, const juce::String& nom)
{
    const auto depart = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() < depart + 4000.0)
    {
        const auto prise = juce::Time::getMillisecondCounterHiRes();
        const auto image = fenetre::capturer (hote, nom);
        if (image.isValid() && image.getPixelAt (pointFond.x, pointFond.y) == attendue)
            return prise - depart;
        juce::Thread::sleep (50);
    }
    return std::nullopt;
}

TEST_F (EnFenetre, LeModeSombreDuBureauChangeLaPaletteDeLaFenetre)
{
    ASSERT_TRUE (fenetre::changerTheme ("Adwaita"));
    juce::Thread::sleep (300);
    ASSERT_TRUE (fondRendu() == fondClair) << "the editor paints its page in the light palette as "
                                            << hex (fondRendu());

    auto hote = fenetre::ouvrir ({});
    ASSERT_NE (hote, nullptr);
    ASSERT_TRUE (attendreFond (*hote, fondClair, "clair").has_value());

    for (const auto& [theme, fond] : { std::pair { "Adwaita-dark", fondSombre }, std::pair { "Adwaita", fondClair } })
    {
        ASSERT_TRUE (fenetre::changerTheme (theme));
        const auto delai = attendreFond (*hote, fond, theme);
        ASSERT_TRUE (delai.has_value()) << "the window did not turn to " << hex (fond) << " after " << theme;
        EXPECT_LT (*delai, 1500.0) << theme;
        std::cout << theme << ": the window changed palette in " << juce::roundToInt (*delai) << " ms" << std::endl;

        // Changed once: it stays in the new palette.
        for (int i = 0; i < 4; ++i)
        {
            juce::Thread::sleep (200);
            EXPECT_EQ (fenetre::capturer (*hote, "reste").getPixelAt (pointFond.x, pointFond.y), fond) << theme;
        }
    }
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}
} // namespace
