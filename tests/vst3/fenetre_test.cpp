// The editor of the built Wyx.vst3 in a real window, opened by the test host
// as a host opens it.
#include "editor/Statut.h"
#include "processor/ConsoleProcessor.h"
#include "tests/vst3/AideFenetre.h"

#include <iostream>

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

// The status line's latency in the window, opened before the host prepares
// the plug-in (and then prepared with the window open) or after.
const juce::Rectangle<int> zoneLigneStatut { 320, 698, 360, 30 };

// A status line the editor can show, drawn by an in-process processor
// prepared at that rate as the host prepares the plug-in (0: not prepared),
// with the factor and the latency it reads.
struct LigneStatut
{
    double frequence;
    const char* facteur;
    const char* latence;
};
const LigneStatut lignesStatut[] = { { 0.0, "16", "2,2" }, { 44100.0, "16", "2,4" }, { 96000.0, "8", "1,1" },
                                     { 192000.0, "4", "0,5" } };

std::vector<fenetre::Vue> vuesLignesStatut()
{
    std::vector<fenetre::Vue> vues;
    for (const auto& l : lignesStatut)
    {
        ConsoleProcessor p;
        if (l.frequence > 0.0)
        {
            p.setRateAndBufferSizeDetails (l.frequence, 512);
            p.prepareToPlay (l.frequence, 512);
        }
        const auto texte = texteLigneStatut (p);
        EXPECT_TRUE (texte.contains (juce::String::charToString (0xd7) + l.facteur + " ")) << texte;
        EXPECT_TRUE (texte.contains ("latence " + juce::String (l.latence) + " ms")) << texte;
        vues.push_back ({ zoneLigneStatut, fenetre::rendre (p).getClippedImage (zoneLigneStatut) });
    }
    return vues;
}

// The line the window shows, read within 3 s: the index in lignesStatut of
// the expected one once it shows, or what it shows at the end (-1: none).
int lireLigneStatut (fenetre::Hote& hote, const std::vector<fenetre::Vue>& vues, int attendue, const juce::String& nom)
{
    int lue = -1;
    juce::Image capture;
    for (const auto fin = juce::Time::getMillisecondCounterHiRes() + 3000.0;
         lue != attendue && juce::Time::getMillisecondCounterHiRes() < fin;)
    {
        capture = fenetre::capturer (hote, nom);
        lue = fenetre::reconnaitre (capture, vues);
        if (lue != attendue)
            juce::Thread::sleep (100);
    }
    if (lue != attendue)
        fenetre::garder (capture, nom);
    return lue;
}

struct Ouverture
{
    const char* nom;
    const char* frequence;
    bool avantPreparation;
    int avant, apres;   // indices in lignesStatut: before and after the preparation
};

class EnFenetreLatence : public EnFenetre, public testing::WithParamInterface<Ouverture>
{
};

TEST_P (EnFenetreLatence, LaLigneDeStatutDitLaLatenceDeLaChaine)
{
    const auto& o = GetParam();
    const auto vues = vuesLignesStatut();
    const auto texte = [] (int i) { return i < 0 ? juce::String ("nothing known")
                                                 : juce::String ("x") + lignesStatut[i].facteur + ", latence " + lignesStatut[i].latence + " ms"; };
    juce::StringArray arguments { "--frequence", o.frequence };
    if (o.avantPreparation)
        arguments.add ("--sans-audio");
    auto hote = fenetre::ouvrir (arguments);
    ASSERT_NE (hote, nullptr);

    const int avant = lireLigneStatut (*hote, vues, o.avant, juce::String (o.nom) + "-avant");
    EXPECT_EQ (avant, o.avant) << "the window reads " << texte (avant);
    std::cout << o.frequence << " Hz, window opened " << (o.avantPreparation ? "before" : "after")
              << " the preparation: " << texte (avant) << std::endl;
    if (o.avantPreparation)
    {
        hote->envoyer ("jouer");
        ASSERT_TRUE (hote->attendre ("prepared").has_value()) << hote->sortie();
        const int apres = lireLigneStatut (*hote, vues, o.apres, juce::String (o.nom) + "-apres");
        EXPECT_EQ (apres, o.apres) << "the window reads " << texte (apres);
        std::cout << "  then prepared with the window open: " << texte (apres) << std::endl;
    }
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

INSTANTIATE_TEST_SUITE_P (
    Latence, EnFenetreLatence,
    testing::Values (Ouverture { "AvantLaPreparationA44100", "44100", true, 0, 1 },
                     Ouverture { "AvantLaPreparationA96000", "96000", true, 0, 2 },
                     Ouverture { "ApresLaPreparationA48000", "48000", false, 0, 0 },
                     Ouverture { "ApresLaPreparationA44100", "44100", false, 1, 1 },
                     Ouverture { "ApresLaPreparationA96000", "96000", false, 2, 2 },
                     Ouverture { "ApresLaPreparationA192000", "192000", false, 3, 3 }),
    [] (const testing::TestParamInfo<Ouverture>& i) { return std::string (i.param.nom); });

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
