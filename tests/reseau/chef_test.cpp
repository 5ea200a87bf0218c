/*
 * Checks the link between a leader held by the test and its members, which are real instances or
 * bare sockets sending chosen bytes. A test calls demarrer() first, so that the port is set and
 * listened on before anyone connects. Connections and messages arrive asynchronously, so the tests
 * wait with aide::pomperJusqua() for a condition on the member records before they compare. The
 * cases go from greeting and updates to restart, loss, malformed frames, the client limit and
 * teardown.
 */
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "reseau/Chef.h"
#include "reseau/Protocole.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace morvane::reseau;

// A leader of the test and real instances of the plug-in, over TCP on the
// loopback, each test on its own base port.
namespace
{
class ChefEtMembres : public ::testing::Test
{
protected:
    void demarrer (int base)
    {
        port = aide::choisirPortBase (base);
        chef = std::make_unique<Chef>();
        ASSERT_TRUE (chef->ecouter (port));
        chef->surChangement = [this] { ++changements; };
    }

    // Finds a record by its number, not by its key in the map. The pointer refers to the leader's
    // own entry and ends with it, so the tests look it up again after a wait instead of keeping
    // it.
    const FicheMembre* fiche (int numero) const
    {
        for (const auto& [client, f] : chef->membres)
            if (f.numero == numero)
                return &f;
        return nullptr;
    }

    // A record can exist before the greeting, created by another message and with an empty id, so
    // its presence alone is not enough.
    bool connuAvecBonjour (int numero) const
    {
        const auto* f = fiche (numero);
        return f != nullptr && f->id.isNotEmpty();
    }

    // Gives a void value when the list is not an array or lacks the identifier. Read as a number
    // that is 0, so a waiting condition simply stays false.
    static juce::var entree (const juce::var& liste, const char* id)
    {
        if (auto* a = liste.getArray())
            for (const auto& e : *a)
                if (e["id"].toString() == id)
                    return e;
        return {};
    }

    int port = 0;
    int changements = 0;
    std::unique_ptr<Chef> chef;
};
} // namespace

TEST_F (ChefEtMembres, UnMembreSeConnecteEtRemplitSaFiche)
{
    demarrer (22000);
    ConsoleProcessor p;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));

    const auto& f = *fiche (1);
    EXPECT_EQ (f.id, p.membre.id);
    EXPECT_EQ (f.id.length(), 32);
    EXPECT_TRUE (f.id.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (f.plugin, "Wyx");
    EXPECT_EQ (f.role, "plugin");
    EXPECT_EQ (f.version, JucePlugin_VersionString);
    EXPECT_EQ (f.piste, "");
    EXPECT_EQ (f.logiciel, juce::PluginHostType().getHostDescription());
    EXPECT_EQ (f.parametres.size(), 13);
    EXPECT_EQ (f.parametres[2]["id"].toString(), "gainMicro");
    EXPECT_GT (f.derniereActivite, 0u);
    EXPECT_TRUE (p.membre.connecte.load());
    // The counter holds the next number to give: 2 once the first member has received 1.
    EXPECT_EQ (chef->compteur, 2);
    EXPECT_GT (changements, 0);
}

TEST_F (ChefEtMembres, PisteEtParametresMettentLaFicheAJour)
{
    demarrer (22010);
    ConsoleProcessor p;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));

    juce::AudioProcessor::TrackProperties t;
    // The literal is split before the 3, because a hexadecimal escape takes in the digits that
    // follow and \x92 would swallow it.
    t.name = texteUtf8 ("Basse \xC3\xA9 \xE2\x86\x92 \xE2\x88\x92" "3");
    p.updateTrackProperties (t);
    ASSERT_TRUE (aide::pomperJusqua ([&] { return fiche (1)->piste == t.name; }));
    EXPECT_EQ (fiche (1)->piste.toStdString(), "Basse \xC3\xA9 \xE2\x86\x92 \xE2\x88\x92" "3");

    const auto parametresAvant = texteJson (fiche (1)->parametres);
    // The host call takes a normalised value, hence the conversion, while the "brut" field checked
    // below carries the 60 dB themselves.
    p.parametres.getParameter ("gainMicro")->setValueNotifyingHost (p.parametres.getParameter ("gainMicro")->convertTo0to1 (60.0f));
    ASSERT_TRUE (aide::pomperJusqua ([&] { return (double) entree (fiche (1)->parametres, "gainMicro")["brut"] == 60.0; }));
    EXPECT_EQ (entree (fiche (1)->parametres, "gainMicro")["texte"].toString(), "+60 dB");
    EXPECT_NE (texteJson (fiche (1)->parametres), parametresAvant);
    EXPECT_EQ (fiche (1)->id, p.membre.id);
    // Track and parameter messages are absorbed into the record's fields and do not become the
    // last message.
    EXPECT_TRUE (fiche (1)->dernierMessage.isVoid());
}

TEST_F (ChefEtMembres, LesMesuresArriventPendantQueLeSonJoue)
{
    demarrer (22020);
    ConsoleProcessor p;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));

    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> tampon (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;
    // The phase runs on from block to block, so the sine has no break. At 1000 Hz a cycle lasts 48
    // samples and a sample falls on the crest, giving the -6.02 dB expected below. The mean square
    // of a 0.5 sine is 0.25 / 2 = 0.125, the energy added per sample.
    auto jouer = [&]
    {
        for (int i = 0; i < 512; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / 48000.0)
            for (int c = 0; c < 2; ++c)
                tampon.setSample (c, i, (float) (0.5 * std::sin (phase)));
        // The chain reports the block's signal energy as it does for audio.
        p.tranche.energieSignal += 512 * 0.125;
        p.processBlock (tampon, midi);
    };

    ASSERT_TRUE (aide::pomperJusqua ([&]
    {
        // Blocks are played inside the condition so that the signal stays recent while waiting;
        // measurements stop once the last one is a second old.
        jouer();
        return typeMessage (fiche (1)->dernierMessage) == "mesures";
    }));

    const auto m = fiche (1)->dernierMessage;
    EXPECT_EQ (texteJson (m).upToFirstOccurrenceOf (", \"entree\"", false, false), "{\"type\": \"mesures\"");
    EXPECT_NEAR ((double) m["entree"], -6.02, 0.01);
    EXPECT_TRUE (m.hasProperty ("sortie"));
    EXPECT_TRUE (m.hasProperty ("couleur"));
    EXPECT_TRUE (m.hasProperty ("correction"));
    EXPECT_DOUBLE_EQ ((double) m["poussee"], 0.0);
    EXPECT_TRUE (m.hasProperty ("gainApplique"));
}

TEST_F (ChefEtMembres, ReglerParBrutEtParValeurArriveAuParametre)
{
    demarrer (22030);
    ConsoleProcessor p;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));

    aide::Gestes gestes;
    p.addListener (&gestes);
    auto* gain = p.parametres.getRawParameterValue ("gainMicro");

    // "brut" is in the parameter's own unit, here dB, whereas "valeur" further down is normalised:
    // 0.5 lands on 50, midway between 20 and 80.
    ASSERT_TRUE (chef->envoyer (1, construireObjet ({ { "type", "regler" }, { "parametre", "gainMicro" }, { "brut", 65.0 } })));
    ASSERT_TRUE (aide::pomperJusqua ([&] { return gain->load() == 65.0f; }));
    // A remote change must reach the host as one complete gesture: one begin, one value, one end.
    EXPECT_EQ (gestes.debuts, 1);
    EXPECT_EQ (gestes.valeurs, 1);
    EXPECT_EQ (gestes.fins, 1);

    ASSERT_TRUE (chef->envoyer (1, construireObjet ({ { "type", "regler" }, { "parametre", "gainMicro" }, { "valeur", 0.5 } })));
    ASSERT_TRUE (aide::pomperJusqua ([&] { return gain->load() == 50.0f; }));
    EXPECT_EQ (gestes.debuts, 2);
    EXPECT_EQ (gestes.valeurs, 2);
    EXPECT_EQ (gestes.fins, 2);

    // The change goes back to the leader in the next "parametres".
    ASSERT_TRUE (aide::pomperJusqua ([&] { return (double) entree (fiche (1)->parametres, "gainMicro")["brut"] == 50.0; }));
    // gestes is declared after p and destroyed before it, so it has to be unregistered first.
    p.removeListener (&gestes);
}

TEST_F (ChefEtMembres, ApresUnRedemarrageDuChefLeMembreRevientAvecUnBonjourNeuf)
{
    demarrer (22040);
    ConsoleProcessor p;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));

    juce::AudioProcessor::TrackProperties t;
    t.name = "Batterie";
    chef.reset();
    ASSERT_TRUE (aide::pomperJusqua ([&] { return ! p.membre.connecte.load(); }));
    // The name changes while there is no link, so the leader can learn it only once the member is
    // back.
    p.updateTrackProperties (t);

    chef = std::make_unique<Chef>();
    ASSERT_TRUE (chef->ecouter (port));
    // The wait is longer than elsewhere, to leave the member time to try again. The new leader
    // numbers from 1 again.
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }, 8000));
    EXPECT_EQ (fiche (1)->id, p.membre.id);
    // Read without another wait: the track has to be known as soon as the greeting is.
    EXPECT_EQ (fiche (1)->piste, "Batterie");
    EXPECT_EQ (fiche (1)->parametres.size(), 13);
}

TEST_F (ChefEtMembres, DeuxMembresOntDesNumerosConsecutifs)
{
    demarrer (22050);
    ConsoleProcessor a;
    // The first member must be registered before the second is built, otherwise the order of the
    // numbers would depend on the threads.
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));
    ConsoleProcessor b;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (2); }));

    EXPECT_EQ (fiche (1)->id, a.membre.id);
    EXPECT_EQ (fiche (2)->id, b.membre.id);
    EXPECT_NE (a.membre.id, b.membre.id);
    EXPECT_EQ (chef->membres.size(), 2u);
}

TEST_F (ChefEtMembres, DetruireUneInstanceConnecteeArreteSonFilAussitot)
{
    demarrer (22060);
    auto p = std::make_unique<ConsoleProcessor>();
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));

    const auto debut = juce::Time::getMillisecondCounterHiRes();
    p.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - debut, 1000.0);

    // Taken before waiting, so that the loss of the member shows up as a further change
    // notification.
    const int avant = changements;
    ASSERT_TRUE (aide::pomperJusqua ([&] { return chef->membres.empty(); }));
    EXPECT_GT (changements, avant);
    // Records and connections do not necessarily go at the same moment, so the client list gets
    // its own wait.
    aide::pomperJusqua ([&] { return chef->clients.empty(); }, 2000);
    EXPECT_TRUE (chef->clients.empty());
}

TEST_F (ChefEtMembres, LeChefSurvitAuxTramesDouteuses)
{
    demarrer (22070);
    const juce::uint8 doutes[][8] = {
        { 0x56, 0x52, 0x4F, 0x4E, 0x05, 0, 0, 0 },         // magic number off by one
        { 0x56, 0x52, 0x4F, 0x4D, 0, 0, 0, 0 },            // empty payload
        { 0x56, 0x52, 0x4F, 0x4D, 0x01, 0, 0x10, 0 },      // one byte above the cap
        { 0x56, 0x52, 0x4F, 0x4D, 0xFF, 0xFF, 0xFF, 0xFF },
    };
    for (const auto& entete : doutes)
    {
        juce::StreamingSocket s;
        ASSERT_TRUE (s.connect ("127.0.0.1", port, 1000));
        // Reading the welcome first proves that the connection was accepted, so the closure seen
        // later is the answer to the header.
        const auto bienvenue = aide::lireTrame (s);
        ASSERT_TRUE (bienvenue.has_value());
        ASSERT_TRUE (aide::ecrire (s, entete, 8));
        // The result is ignored, because the leader may already have closed the connection on
        // reading the header.
        aide::ecrire (s, "{\"type\": \"bonjour\"}", 19);
        EXPECT_TRUE (aide::fermeeParLAutre (s));
    }

    // A frame cut short by the end of the stream is not delivered.
    {
        juce::StreamingSocket s;
        ASSERT_TRUE (s.connect ("127.0.0.1", port, 1000));
        // The header announces 100 bytes, but only 19 follow before the socket closes.
        const juce::uint8 entete[8] = { 0x56, 0x52, 0x4F, 0x4D, 100, 0, 0, 0 };
        aide::ecrire (s, entete, 8);
        aide::ecrire (s, "{\"type\": \"bonjour\"}", 19);
        s.close();
    }

    ConsoleProcessor p;
    // The instance gets number 1 although five sockets connected before it: connecting alone uses
    // up no number.
    ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));
    EXPECT_EQ (fiche (1)->id, p.membre.id);
    aide::pomperJusqua ([&] { return chef->clients.size() == 1; }, 2000);
    EXPECT_EQ (chef->clients.size(), 1u);
    EXPECT_EQ (chef->membres.size(), 1u);
}

TEST_F (ChefEtMembres, UnMessageIllisibleDevientLeDernierMessage)
{
    demarrer (22080);
    juce::StreamingSocket s;
    ASSERT_TRUE (s.connect ("127.0.0.1", port, 1000));
    ASSERT_TRUE (aide::lireTrame (s).has_value());

    ASSERT_TRUE (aide::ecrire (s, composerTrame (ecrireJson (construireObjet ({ { "type", "piste" }, { "piste", "Cordes" } })))));
    ASSERT_TRUE (aide::pomperJusqua ([&] { return fiche (1) != nullptr && fiche (1)->piste == "Cordes"; }));
    // The record was created by the track message alone, so no greeting has filled in the id.
    EXPECT_TRUE (fiche (1)->id.isEmpty());

    // A readable message is stored first, so that the void value awaited below marks a real
    // change.
    ASSERT_TRUE (aide::ecrire (s, composerTrame (ecrireJson (construireObjet ({ { "type", "mesures" }, { "entree", -3.0 } })))));
    ASSERT_TRUE (aide::pomperJusqua ([&] { return typeMessage (fiche (1)->dernierMessage) == "mesures"; }));

    // The frame itself is valid and only its JSON cannot be read, with 50000 arrays opened and
    // none closed. The member therefore keeps its record and its number.
    const std::string illisible = std::string ("{\"a\": ") + std::string (50000, '[');
    ASSERT_TRUE (aide::ecrire (s, composerTrame ({ illisible.data(), illisible.size() })));
    ASSERT_TRUE (aide::pomperJusqua ([&] { return fiche (1)->dernierMessage.isVoid(); }));
    EXPECT_EQ (fiche (1)->numero, 1);
    EXPECT_EQ (chef->membres.size(), 1u);
}

TEST_F (ChefEtMembres, LeNombreDeClientsEstBorne)
{
    demarrer (22090);
    std::vector<std::unique_ptr<juce::StreamingSocket>> prises;
    for (std::size_t i = 0; i < Chef::maxClients + 5; ++i)
    {
        prises.push_back (std::make_unique<juce::StreamingSocket>());
        // Connecting succeeds even beyond the limit, because the leader refuses by closing after
        // it has accepted.
        ASSERT_TRUE (prises.back()->connect ("127.0.0.1", port, 1000));
    }
    // The last ones are closed as soon as accepted; the first ones greeted.
    EXPECT_TRUE (aide::fermeeParLAutre (*prises.back()));
    EXPECT_TRUE (aide::lireTrame (*prises.front()).has_value());
    // Nothing is pumped in this test and clients are greeted all the same, so they are handled on
    // another thread; the list is read under the leader's lock.
    const std::lock_guard<std::mutex> garde (chef->verrou);
    EXPECT_EQ (chef->clients.size(), Chef::maxClients);
}

TEST_F (ChefEtMembres, LeChefNEcouteQueSurLaBoucleLocale)
{
    demarrer (22100);
    bool ailleurs = false;
    // On a machine with no IPv4 address besides the loopback, the loop tries nothing and the test
    // passes.
    for (const auto& a : juce::IPAddress::getAllAddresses())
        if (a != juce::IPAddress::local() && ! a.isIPv6)
        {
            juce::StreamingSocket s;
            ailleurs = ailleurs || s.connect (a.toString(), port, 200);
        }
    EXPECT_FALSE (ailleurs);
}

TEST_F (ChefEtMembres, LeChefAccueilleParVingtNeufOctets)
{
    demarrer (22110);
    juce::StreamingSocket s;
    ASSERT_TRUE (s.connect ("127.0.0.1", port, 1000));
    juce::uint8 recu[29] {};
    // The 29 bytes are an 8-byte header and 21 bytes of JSON. They are compared raw, so even a
    // change of spacing in the JSON would fail.
    ASSERT_TRUE (aide::lireExactement (s, recu, 29));
    const juce::uint8 attendu[29] = { 0x56, 0x52, 0x4F, 0x4D, 0x15, 0x00, 0x00, 0x00, 0x7B, 0x22, 0x74, 0x79, 0x70, 0x65, 0x22,
                                      0x3A, 0x20, 0x22, 0x62, 0x69, 0x65, 0x6E, 0x76, 0x65, 0x6E, 0x75, 0x65, 0x22, 0x7D };
    EXPECT_EQ (std::memcmp (recu, attendu, 29), 0);
    // Nothing more until the member speaks.
    EXPECT_EQ (s.waitUntilReady (true, 300), 0);
}

TEST_F (ChefEtMembres, UneSuppressionEnAttenteNeSurvitPasAuChef)
{
    demarrer (22120);
    {
        // The inner scope destroys the socket at its end, which is the loss the leader has to
        // notice.
        juce::StreamingSocket s;
        ASSERT_TRUE (s.connect ("127.0.0.1", port, 1000));
        ASSERT_TRUE (aide::lireTrame (s).has_value());
        ASSERT_TRUE (aide::ecrire (s, composerTrame (ecrireJson (construireObjet ({ { "type", "bonjour" }, { "id", "x" } })))));
        ASSERT_TRUE (aide::pomperJusqua ([&] { return connuAvecBonjour (1); }));
    }
    // The loss is handled, the deletion it posted has not run yet.
    ASSERT_TRUE (aide::pomperJusqua ([&] { return chef->membres.empty(); }));
    // The leader goes while the posted deletion is still queued, and the pumping that follows lets
    // it run. It must not touch the destroyed leader; there is no expectation to fail here, only a
    // crash.
    chef.reset();
    aide::pomper (200);
}
