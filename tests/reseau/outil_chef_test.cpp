/*
 * Checks the member console at three levels: one typed line read into an order, a console in this
 * process driving a live processor, and the built program run as a child process. The last two go
 * through a real local port, so the tests pump messages until an expected effect shows up, then
 * look at the printed transcript. In both, a command counts as done only once the processor's own
 * parameter holds the new value, not when the console has printed it.
 */
#include "processor/ConsoleProcessor.h"
#include "reseau/Protocole.h"
#include "tools/chef/Console.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <sstream>

using morvane::chef::Ordre;

TEST (OutilChef, LectureDesCommandes)
{
    struct Cas { const char* ligne; Ordre::Genre genre; int numero; const char* parametre; double valeur; };
    // Orders without a member leave the number at 0, which cannot be mistaken for a member because
    // "regler 0" is refused below. Runs of spaces or tabs separate words, and a decimal comma
    // reads like a point, so "0,25" gives 0.25.
    const Cas compris[] = {
        { "membres", Ordre::Genre::membres, 0, "", 0 },
        { "  aide ", Ordre::Genre::aide, 0, "", 0 },
        { "quitter", Ordre::Genre::quitter, 0, "", 0 },
        { "parametres 2", Ordre::Genre::parametres, 2, "", 0 },
        { "regler 1 gainMicro 50", Ordre::Genre::regler, 1, "gainMicro", 50 },
        { "regler\t3  sortie   -4.5", Ordre::Genre::regler, 3, "sortie", -4.5 },
        { "normalise 1 sortie 0,25", Ordre::Genre::normalise, 1, "sortie", 0.25 },
    };
    for (const auto& c : compris)
    {
        const auto o = morvane::chef::lireOrdre (juce::String (c.ligne));
        ASSERT_TRUE (o.has_value()) << c.ligne;
        EXPECT_EQ (o->genre, c.genre) << c.ligne;
        EXPECT_EQ (o->numero, c.numero) << c.ligne;
        EXPECT_EQ (o->parametre, c.parametre) << c.ligne;
        EXPECT_EQ (o->valeur, c.valeur) << c.ligne;
    }

    // Refusal covers missing or extra words, member numbers below 1 or too large, values that are
    // not finite or carry a suffix such as "5dB", and a capital in the command word.
    const char* incompris[] = {
        "", "regler", "regler 1 gainMicro", "regler 0 gainMicro 5", "regler x gainMicro 5", "regler 1 gainMicro nan",
        "regler 1 gainMicro inf", "regler 1 gainMicro 5dB", "regler 99999999999 gainMicro 5", "membres 1",
        "parametres", "Regler 1 gainMicro 5", "regler 1 gainMicro 5 6",
    };
    for (const auto* ligne : incompris)
        EXPECT_FALSE (morvane::chef::lireOrdre (juce::String (ligne)).has_value()) << ligne;

    // The two setting orders differ in the key they send: normalise fills "valeur", while regler
    // fills "brut", as the console test shows.
    const auto r = morvane::chef::lireOrdre (juce::String ("normalise 2 eq 1"));
    EXPECT_EQ (morvane::reseau::texteJson (morvane::chef::messageRegler (*r)), R"({"type": "regler", "parametre": "eq", "valeur": 1.0})");
}

TEST (OutilChef, LaConsoleMontreLesMembresEtLesRegle)
{
    const int port = aide::choisirPortBase (24000);
    std::ostringstream sortie;
    morvane::chef::Console console (sortie, false);
    ASSERT_TRUE (console.ecouter (port));
    // Searches the whole transcript since the start, so a text that an earlier step already
    // printed would match at once.
    auto contient = [&sortie] (const std::string& t) { return sortie.str().find (t) != std::string::npos; };

    // Created after the console listens, so that its first search can already find the port.
    auto p = std::make_unique<ConsoleProcessor>();
    ASSERT_TRUE (aide::pomperJusqua ([&] { return contient ("[1] {\"type\": \"bonjour\""); }));
    EXPECT_TRUE (contient ("+ membre 1\n"));

    console.executer ("membres");
    EXPECT_TRUE (contient ("1  Wyx " JucePlugin_VersionString "  piste \"\""));

    console.executer ("regler 1 gainMicro 50");
    EXPECT_TRUE (contient ("> [1] {\"type\": \"regler\", \"parametre\": \"gainMicro\", \"brut\": 50.0}"));
    auto* gain = p->parametres.getRawParameterValue ("gainMicro");
    ASSERT_TRUE (aide::pomperJusqua ([&] { return gain->load() == 50.0f; }));

    // A normalised 1 is the top of the range, which for this parameter is a raw 10.
    console.executer ("normalise 1 sortie 1");
    auto* niveau = p->parametres.getRawParameterValue ("sortie");
    ASSERT_TRUE (aide::pomperJusqua ([&] { return niveau->load() == 10.0f; }));

    // The listing below is checked without pumping, so the member's report of the new value must
    // have arrived first. Raw 50 comes back as normalised 0.5.
    ASSERT_TRUE (aide::pomperJusqua ([&] { return contient ("\"id\": \"gainMicro\", \"nom\": \"Mic Gain\", \"valeur\": 0.5,"); }));
    console.executer ("parametres 1");
    EXPECT_TRUE (contient ("  gainMicro = +50 dB  (brut 50.0, valeur 0.5)"));

    console.executer ("regler 7 gainMicro 50");
    EXPECT_TRUE (contient ("? aucun membre 7"));
    console.executer ("danser");
    EXPECT_TRUE (contient ("? commande incomprise : danser"));

    // Destroying the processor is what ends the connection; the console notices it only while
    // messages are pumped.
    p.reset();
    ASSERT_TRUE (aide::pomperJusqua ([&] { return contient ("- membre 1 parti"); }));
}

TEST (OutilChef, LeProgrammeReglesUnMembreDepuisSaLigneDeCommande)
{
    const int port = aide::choisirPortBase (24010);
    juce::ChildProcess chef;
    ASSERT_TRUE (chef.start (juce::StringArray { WYX_CHEF_CHEMIN, "--port", juce::String (port), "--sans-mesures",
                                                 "--regler", "1", "gainMicro", "55", "--quitter-apres" }));

    // The member searches again every 2 s until the tool listens.
    ConsoleProcessor p;
    auto* gain = p.parametres.getRawParameterValue ("gainMicro");
    // The explicit limit leaves room for several of the member's two-second searches while the
    // child starts.
    ASSERT_TRUE (aide::pomperJusqua ([&] { return gain->load() == 55.0f; }, 10000));
    // The exit code means something only after the end, and reading all the output blocks until
    // then, so a bounded wait comes first and turns a hang into a failure.
    ASSERT_TRUE (chef.waitForProcessToFinish (5000));
    EXPECT_EQ (chef.getExitCode(), 0u);

    const auto sortie = chef.readAllProcessOutput();
    EXPECT_TRUE (sortie.contains ("127.0.0.1:" + juce::String (port))) << sortie;
    EXPECT_TRUE (sortie.contains ("[1] {\"type\": \"bonjour\", \"id\": \"" + p.membre.id)) << sortie;
    EXPECT_TRUE (sortie.contains ("> [1] {\"type\": \"regler\", \"parametre\": \"gainMicro\", \"brut\": 55.0}")) << sortie;
}
