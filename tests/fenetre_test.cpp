// The editor of the built Wyx.vst3 in a real window, opened by the test host
// as a host opens it.
#include "processor/ConsoleProcessor.h"
#include "tests/fenetre_aide.h"

namespace
{
using fenetre::EnFenetre;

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
