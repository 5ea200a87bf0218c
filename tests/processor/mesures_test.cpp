/*
 * Checks the conversion to decibels and the message built from one measuring period. The fixture
 * stops the background threads and holds the link flag up, so a test decides what a period
 * contains: periode() writes the accumulators, mesurer() turns them into a JSON object or a void
 * value and leaves them at zero. The last two tests use a whole instance instead, to look at its
 * state before any audio and at how fast its thread stops.
 */
#include "processor/FilMesures.h"
#include "reseau/Protocole.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class Mesures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        aide::choisirPortBase (21970);
        p = std::make_unique<ConsoleProcessor>();
        // The period is driven by the test: the thread itself is stopped,
        // and the link is declared up without a leader.
        p->filMesures->stopThread (2000);
        // The link thread is stopped before the flag is written, so it can no longer overwrite it.
        p->membre.stopThread (3000);
        p->membre.connecte.store (true);
    }

    // crE and crS are linear peaks, eC and eS energies; depuisSignalMs is the age of the last
    // signal, counted back from maintenant.
    void periode (float crE, float crS, double eC, double eS, double depuisSignalMs = 100.0)
    {
        p->creteEntreeMesure.store (crE);
        p->creteSortieMesure.store (crS);
        p->energieCouleurMesure.store (eC);
        p->energieSignalMesure.store (eS);
        p->dernierSignalMs.store (maintenant - depuisSignalMs);
    }

    juce::var mesurer() { return p->filMesures->mesurer (maintenant); }

    bool sommesVidees() const
    {
        return p->creteEntreeMesure.load() == 0.0f && p->creteSortieMesure.load() == 0.0f
            && p->energieCouleurMesure.load() == 0.0 && p->energieSignalMesure.load() == 0.0;
    }

    // A fixed clock makes the signal ages exact, independent of how long the test takes.
    const double maintenant = 1.0e7;
    std::unique_ptr<ConsoleProcessor> p;
};
} // namespace

TEST (VersDecibels, PlancherAMoinsCentCinquante)
{
    struct Cas { float x, db; };
    // An amplitude converts as 20 log10: 0.5 gives -6.0206. 1e-9 would give -180 and is held at
    // the floor, where zero, negative values and NaN land too.
    const Cas cas[] = {
        { 1.0f, 0.0f }, { 0.5f, -6.0206f }, { 0.0f, -150.0f }, { 1e-9f, -150.0f }, { -1.0f, -150.0f },
        { std::numeric_limits<float>::quiet_NaN(), -150.0f }, { 10.0f, 20.0f },
    };
    for (const auto& c : cas)
        EXPECT_NEAR (versDecibels (c.x), c.db, 1e-3) << c.x;
}

TEST_F (Mesures, UnePeriodeAvecSignal)
{
    p->correctionDb.store (-1.5f);
    p->gainAppliqueDb.store (2.0f);
    // The colour is a ratio of energies, so it converts as 10 log10: 0.01 / 1.0 gives -20 dB.
    periode (0.5f, 1.0f, 0.01, 1.0);
    const auto m = mesurer();
    ASSERT_TRUE (m.isObject());
    EXPECT_EQ (morvane::reseau::texteJson (m).upToFirstOccurrenceOf (":", false, false), "{\"type\"");
    EXPECT_NEAR ((double) m["entree"], -6.0206, 1e-3);
    EXPECT_EQ ((double) m["sortie"], 0.0);
    EXPECT_NEAR ((double) m["couleur"], -20.0, 1e-9);
    EXPECT_EQ ((double) m["correction"], -1.5);
    EXPECT_EQ ((double) m["poussee"], 0.0);
    EXPECT_EQ ((double) m["gainApplique"], 2.0);
    EXPECT_TRUE (sommesVidees());

    // Key order on the wire.
    const auto texte = morvane::reseau::texteJson (m);
    const char* cles[] = { "\"type\"", "\"entree\"", "\"sortie\"", "\"couleur\"", "\"correction\"", "\"poussee\"", "\"gainApplique\"" };
    // indexOf gives -1 for a missing key, which fails the comparison where that key is the later
    // of the two.
    for (int i = 1; i < 7; ++i)
        EXPECT_LT (texte.indexOf (cles[i - 1]), texte.indexOf (cles[i])) << cles[i];
}

TEST_F (Mesures, PousseeDesReglagesCourants)
{
    auto* entree = p->parametres.getParameter ("entree");
    entree->setValueNotifyingHost (1.0f);
    auto* micro = p->parametres.getParameter ("gainMicro");
    micro->setValueNotifyingHost (micro->convertTo0to1 (60.0f));
    periode (0.1f, 0.1f, 0.0, 1.0);
    EXPECT_DOUBLE_EQ ((double) mesurer()["poussee"], (60.0 - 20.0) * 0.3 + 8.0);
}

TEST_F (Mesures, PlanchersEtValeursNonFinies)
{
    p->correctionDb.store (std::numeric_limits<float>::quiet_NaN());
    periode (0.0f, 1e-9f, 0.0, 1.0);
    const auto m = mesurer();
    EXPECT_EQ ((double) m["entree"], -150.0);
    EXPECT_EQ ((double) m["sortie"], -150.0);
    EXPECT_EQ ((double) m["couleur"], -150.0);
    // JSON has no NaN: the wire carries a number.
    EXPECT_EQ ((double) m["correction"], 0.0);
    EXPECT_FALSE (morvane::reseau::texteJson (m).contains ("null"));
}

TEST_F (Mesures, RienNePartSansLienSansSignalOuSansAudio)
{
    struct Cas { const char* nom; bool connecte; double depuisSignalMs; double eS; };
    const Cas cas[] = {
        { "sans lien", false, 100.0, 1.0 },
        { "signal vieux d'une seconde", true, 1000.0, 1.0 },
        { "aucun audio traite", true, 100.0, 0.0 },
    };
    // The sums are emptied even when nothing is sent, so stale peaks cannot leak into the next
    // period.
    for (const auto& c : cas)
    {
        p->membre.connecte.store (c.connecte);
        periode (0.5f, 0.5f, 0.1, c.eS, c.depuisSignalMs);
        EXPECT_TRUE (mesurer().isVoid()) << c.nom;
        EXPECT_TRUE (sommesVidees()) << c.nom;
    }
}

TEST (FilMesures, UneInstanceNeuveNEnvoieRien)
{
    aide::choisirPortBase (21960);
    ConsoleProcessor p;
    p.membre.stopThread (3000);
    p.membre.connecte.store (true);
    p.energieSignalMesure.store (1.0);
    EXPECT_TRUE (p.filMesures->mesurer (juce::Time::getMillisecondCounterHiRes()).isVoid());
}

TEST (FilMesures, LArretInterromptLAttente)
{
    aide::choisirPortBase (21950);
    ConsoleProcessor p;
    // Leaves the thread time to start and enter its wait, which the stop then has to cut short.
    juce::Thread::sleep (50);
    const auto debut = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (p.filMesures->stopThread (2000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - debut, 250.0);
    EXPECT_FALSE (p.filMesures->isThreadRunning());
}
