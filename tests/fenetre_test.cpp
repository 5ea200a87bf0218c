// The editor of the built Wyx.vst3 in a real window on an X display, opened
// by the test host as a host opens it.
#include "processor/ConsoleProcessor.h"
#include "tests/SaisieX11.h"
#include "tests/fenetre_aide.h"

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

TEST_F (EnFenetre, LaCaptureEgaleLeRenduHorsEcran)
{
    const juce::StringArray reglages { "gainMicro=55", "entree=Mic", "sortie=-2.5", "gainAigu=4", "passeHaut=2" };
    auto hote = fenetre::ouvrir (reglages);
    ASSERT_NE (hote, nullptr);
    EXPECT_EQ (hote->zone.getWidth(), 720);
    EXPECT_EQ (hote->zone.getHeight(), 800);
    juce::Thread::sleep (400);
    const auto capture = fenetre::capturer (*hote, "egale");
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    ASSERT_TRUE (capture.isValid());
    ASSERT_EQ (capture.getBounds(), juce::Rectangle<int> (0, 0, 720, 800));

    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    fenetre::regler (p, reglages);
    const auto rendu = fenetre::rendre (p);

    // The same software renderer draws both: only anti-aliased edges may
    // differ a little.
    const int differents = fenetre::pixelsDifferents (capture, rendu, capture.getBounds(), 24);
    EXPECT_LE (differents, 720 * 800 / 1000) << "pixels that differ between the window and the offscreen render";
    if (HasFailure())
    {
        fenetre::garder (capture, "capture");
        fenetre::garder (rendu, "rendu");
    }
}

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

// What the framework's assertions, its leak detector and the address
// sanitizer print. The diagnostic build (tools/fuzz.sh) keeps the assertions
// and the leak counters: an assertion prints "JUCE Assertion failure in
// <file>:<line>", and a class with instances left when the program ends
// fails the assertion of juce_LeakedObjectDetector.h (debug builds print
// "Leaked objects detected" with the class before it); the sanitizer's
// leak check reports at the exit. The normal build prints none of them.
// One assertion is the framework's own and expected: until an editor is
// attached to the host's run loop, the framework's VST3 wrapper runs a
// message thread of its own on Linux, and the restart that reports the
// latency set at preparation comes from it, which the framework's hosting
// asserts against.
void sansIncident (const fenetre::Hote& hote)
{
    juce::StringArray incidents;
    for (const auto& l : hote.lignes())
    {
        const bool assertion = l.contains ("JUCE Assertion failure") && ! l.endsWith ("juce_VST3PluginFormat.cpp:3635");
        const bool signale = l.contains ("Leaked objects") || l.contains ("AddressSanitizer") || l.contains ("LeakSanitizer");
        if (assertion || signale)
            incidents.add (l + (l.contains ("juce_LeakedObjectDetector.h") ? " (the framework's leak detector)" : ""));
    }
    EXPECT_TRUE (incidents.isEmpty()) << incidents.joinIntoString ("\n") << "\n\nthe host's whole output:\n" << hote.sortie();
}

// Plain lists of texts: the test registry keeps its parameters past the
// framework's leak counters.
using Textes = std::vector<const char*>;

juce::StringArray liste (const Textes& t) { return juce::StringArray (t.data(), (int) t.size()); }

struct Vie
{
    const char* nom;
    Textes arguments, commandes;
    int cycles;
};

class EnFenetreCycleDeVie : public EnFenetre, public testing::WithParamInterface<Vie>
{
};

TEST_P (EnFenetreCycleDeVie, SansPlantageNiFuiteNiAssertion)
{
    const auto& v = GetParam();
    auto hote = fenetre::ouvrir (liste (v.arguments));
    ASSERT_NE (hote, nullptr);
    for (const auto* c : v.commandes)
    {
        hote->envoyer (c);
        juce::Thread::sleep (120);
    }
    juce::Thread::sleep (300);
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    EXPECT_TRUE (hote->lignes().contains ("closed")) << hote->sortie();
    EXPECT_TRUE (hote->lignes().contains ("cycle " + juce::String (v.cycles)) == (v.cycles > 0)) << hote->sortie();
    sansIncident (*hote);
}

const Textes reglagesEnJouant { "regler gainMicro=65", "regler entree=Mic", "regler gainAigu=-6",
                                           "regler sortie=-4", "arreter", "regler freqMedium=4", "jouer",
                                           "regler eq=0", "regler eq=1" };

INSTANTIATE_TEST_SUITE_P (
    Fenetres, EnFenetreCycleDeVie,
    testing::Values (Vie { "VingtOuverturesPuisFermeture", { "--cycles", "20" }, {}, 20 },
                     Vie { "DeuxEditeursFermesDansLOrdre", { "--instances", "2" }, {}, 0 },
                     Vie { "DeuxEditeursFermesALEnvers", { "--instances", "2", "--fermer-a-l-envers" }, {}, 0 },
                     Vie { "MinuterieEnMarcheHoteQuiJoueEtRegle", { "--signal", "bruit:-18:2", "--piste", "Basse" },
                           reglagesEnJouant, 0 },
                     Vie { "OuverturesEnJouant", { "--signal", "sinus:220:-12:1", "--cycles", "5" }, { "regler gainGrave=6" }, 5 }),
    [] (const testing::TestParamInfo<Vie>& i) { return std::string (i.param.nom); });
} // namespace
