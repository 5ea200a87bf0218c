// The test host closing its window while command lines keep coming on its
// standard input, as a script driving it sends them: those that come during
// the close, once the plug-in is going, are ignored, and the host ends well.
#include "tests/vst3/AideFenetre.h"

namespace
{
using fenetre::EnFenetre;

struct Fermeture
{
    const char* quand;
    juce::StringArray arguments;
    const char* premiere;
};

TEST_F (EnFenetre, LesCommandesVenuesPendantLaFermetureSontIgnorees)
{
    const Fermeture cas[] = { { "its time is up", { "--signal", "bruit:-18:8", "--duree", "1" }, "regler gainMicro=50" },
                              { "it is told to close", { "--signal", "bruit:-18:8" }, "fermer" } };
    const char* const suite[] = { "regler gainMicro=50", "jouer", "piste Voix", "arreter" };
    for (const auto& c : cas)
    {
        auto hote = fenetre::ouvrir (c.arguments);
        ASSERT_NE (hote, nullptr) << c.quand;
        // A command every few milliseconds until the host has gone.
        int code = hote->terminer (c.premiere, 5);
        for (int k = 0; code == -1 && k < 2000; ++k)
            code = hote->terminer (suite[k % 4], 5);
        EXPECT_EQ (code, 0) << c.quand << ":\n" << hote->sortie();
        EXPECT_TRUE (hote->lignes().contains ("closed")) << c.quand << ":\n" << hote->sortie();
    }
}
} // namespace
