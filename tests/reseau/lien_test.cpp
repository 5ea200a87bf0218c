#include "processor/ConsoleProcessor.h"
#include "reseau/Lien.h"
#include "reseau/Prise.h"
#include "reseau/Protocole.h"
#include "tests/commun/EspaceReseau.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

using namespace morvane::reseau;

// The member facing whatever listens on its ports: a bare TCP peer of the
// test plays the leader and sends what it likes.
namespace
{
class FauxChef : public ::testing::Test
{
protected:
    void demarrer (int base)
    {
        port = aide::choisirPortBase (base);
        ecoute = aide::ecouter (port);
        ASSERT_NE (ecoute, nullptr);
    }

    // Accepts the member's next connection and reads its "bonjour".
    std::unique_ptr<juce::StreamingSocket> accepterMembre (juce::String* bonjour = nullptr)
    {
        auto s = aide::accepter (*ecoute, 8000);
        if (s == nullptr)
            return nullptr;
        const auto trame = aide::lireTrame (*s);
        if (! trame.has_value() || typeMessage (lireJson ({ static_cast<const char*> (trame->getData()) + 8, trame->getSize() - 8 })) != "bonjour")
            return nullptr;
        if (bonjour != nullptr)
            *bonjour = aide::chargeTexte (*trame);
        return s;
    }

    // Connects the link to the test's listener; the test's end of it.
    std::unique_ptr<juce::StreamingSocket> relier (Lien& lien)
    {
        if (! lien.connectToSocket ("127.0.0.1", port, 1000))
            return nullptr;
        return aide::accepter (*ecoute);
    }

    int port = 0;
    std::unique_ptr<juce::StreamingSocket> ecoute;
};

// A link that counts its callbacks and keeps what it receives.
struct LienEssai : Lien
{
    explicit LienEssai (bool parFilMessages = false) : Lien (parFilMessages, plafondMembre) {}
    ~LienEssai() override { disconnect(); }

    void connectionMade() override { ++faits; }
    void connectionLost() override { ++pertes; }
    void messageReceived (const juce::MemoryBlock& b) override
    {
        const std::lock_guard<std::mutex> g (verrou);
        recus.add (b.toString());
    }

    std::atomic<int> faits { 0 }, pertes { 0 };
    std::mutex verrou;
    juce::StringArray recus;
};
} // namespace

TEST_F (FauxChef, LeBonjourOctetPourOctet)
{
    demarrer (23000);
    ConsoleProcessor p;
    auto s = aide::accepter (*ecoute);
    ASSERT_NE (s, nullptr);
    const auto trame = aide::lireTrame (*s);
    ASSERT_TRUE (trame.has_value());

    const auto texte = "{\"type\": \"bonjour\", \"id\": \"" + p.membre.id + "\", \"plugin\": \"Wyx\", \"role\": \"plugin\", "
                       "\"version\": \"" JucePlugin_VersionString "\", \"piste\": \"\", \"logiciel\": \"" + juce::PluginHostType().getHostDescription()
                       + "\", \"parametres\": " + texteJson (p.membre.lireParametres()) + "}";

    const auto* o = static_cast<const juce::uint8*> (trame->getData());
    EXPECT_EQ (o[0], 0x56);
    EXPECT_EQ (o[1], 0x52);
    EXPECT_EQ (o[2], 0x4F);
    EXPECT_EQ (o[3], 0x4D);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (o + 4), (juce::uint32) trame->getSize() - 8);
    EXPECT_EQ (aide::chargeTexte (*trame), texte);
    EXPECT_TRUE (aide::chargeTexte (*trame).contains (
        R"({"id": "gainMicro", "nom": "Mic Gain", "valeur": 0.333333343267441, "brut": 40.0, "texte": "+40 dB", "pas": 2147483647})"));

    // Unchanged parameters are not sent again as "parametres".
    EXPECT_FALSE (aide::lireTrame (*s, 700).has_value());
}

TEST_F (FauxChef, UneTrameDouteuseCoupeLeLienEtLeMembreCherchePlusLoin)
{
    demarrer (23010);
    ConsoleProcessor p;
    auto s = accepterMembre();
    ASSERT_NE (s, nullptr);

    struct Cas { const char* nom; juce::uint8 entete[8]; };
    const Cas cas[] = {
        { "mauvais nombre magique", { 0x56, 0x52, 0x4F, 0x4E, 0x05, 0, 0, 0 } },
        { "longueur nulle", { 0x56, 0x52, 0x4F, 0x4D, 0, 0, 0, 0 } },
        { "un octet de trop", { 0x56, 0x52, 0x4F, 0x4D, 0x01, 0, 0x01, 0 } },
        { "longueur de 2^31", { 0x56, 0x52, 0x4F, 0x4D, 0, 0, 0, 0x80 } },
    };
    for (const auto& c : cas)
    {
        ASSERT_TRUE (aide::ecrire (*s, c.entete, 8)) << c.nom;
        EXPECT_TRUE (aide::fermeeParLAutre (*s)) << c.nom;
        s = accepterMembre();
        ASSERT_NE (s, nullptr) << c.nom;
    }
    EXPECT_TRUE (aide::pomperJusqua ([&] { return p.membre.connecte.load(); }));
}

TEST_F (FauxChef, UneTrameCourteNEstPasAppliquee)
{
    demarrer (23020);
    ConsoleProcessor p;
    auto s = accepterMembre();
    ASSERT_NE (s, nullptr);

    const std::string regler = R"({"type": "regler", "parametre": "gainMicro", "brut": 60})";
    auto trame = composerTrame ({ regler.data(), regler.size() });
    ASSERT_TRUE (aide::ecrire (*s, trame.getData(), (int) trame.getSize() - 4));
    s->close();

    ASSERT_NE (accepterMembre(), nullptr);
    aide::pomper (100);
    EXPECT_EQ (p.parametres.getRawParameterValue ("gainMicro")->load(), 40.0f);
}

TEST_F (FauxChef, UnReglerDouteuxGardeLeLien)
{
    demarrer (23030);
    ConsoleProcessor p;
    auto s = accepterMembre();
    ASSERT_NE (s, nullptr);

    const char* messages[] = {
        R"({"type": "regler", "parametre": "gainMicro", "brut": "nan"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "inf"})",
        R"({"type": "regler", "parametre": "", "brut": 60})",
        R"({"type": "regler", "parametre": "inconnu", "brut": 60})",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
        "pas du json \xFF",
        R"({"type": "regler", "parametre": "gainMicro", "brut": 70})",
    };
    for (const auto* m : messages)
        ASSERT_TRUE (aide::ecrire (*s, composerTrame ({ m, std::strlen (m) })));

    auto* gain = p.parametres.getRawParameterValue ("gainMicro");
    ASSERT_TRUE (aide::pomperJusqua ([&] { return gain->load() == 70.0f; }));
    EXPECT_TRUE (p.membre.connecte.load());
    EXPECT_FALSE (aide::fermeeParLAutre (*s, 300));
}

TEST_F (FauxChef, UnEcritureVersUnChefPartiNeTuePasLeProcessus)
{
    demarrer (23040);
    LienEssai lien;
    auto s = relier (lien);
    ASSERT_NE (s, nullptr);
    s->close();

    // Without MSG_NOSIGNAL the second or third write would raise SIGPIPE.
    const std::string gros (4000, 'x');
    bool echec = false;
    for (int i = 0; i < 50 && ! echec; ++i)
    {
        echec = ! lien.sendMessage ({ gros.data(), gros.size() });
        juce::Thread::sleep (5);
    }
    EXPECT_TRUE (echec);
    EXPECT_TRUE (aide::pomperJusqua ([&] { return lien.pertes.load() == 1; }));
    EXPECT_FALSE (lien.isConnected());
    EXPECT_EQ (lien.faits.load(), 1);
}

TEST_F (FauxChef, UnChefQuiNeLitPlusNeBloquePasLesEcritures)
{
    demarrer (23050);
    LienEssai lien;
    auto s = relier (lien);
    ASSERT_NE (s, nullptr);

    const std::string gros (60000, 'x');
    double plusLongue = 0.0;
    bool echec = false;
    for (int i = 0; i < 2000 && ! echec; ++i)
    {
        const auto debut = juce::Time::getMillisecondCounterHiRes();
        echec = ! lien.sendMessage ({ gros.data(), gros.size() });
        plusLongue = std::max (plusLongue, juce::Time::getMillisecondCounterHiRes() - debut);
    }
    EXPECT_TRUE (echec);
    EXPECT_LT (plusLongue, Lien::delaiEcritureMs + 500.0);
    EXPECT_TRUE (aide::pomperJusqua ([&] { return lien.pertes.load() == 1; }));

    // Once lost, a write fails at once.
    const auto debut = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (lien.sendMessage ({ "{}", 2 }));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - debut, 50.0);

    const auto arret = juce::Time::getMillisecondCounterHiRes();
    lien.disconnect();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - arret, (double) Lien::delaiArretMs);
}

TEST_F (FauxChef, UnPortAuDelaDe65535NAtteintPasUnAutreService)
{
    demarrer (23060);
    LienEssai lien;
    EXPECT_FALSE (lien.connectToSocket ("127.0.0.1", port + 65536, 250));
    EXPECT_FALSE (lien.connectToSocket ("127.0.0.1", 0, 250));
    EXPECT_EQ (ecoute->waitUntilReady (true, 200), 0);
    EXPECT_EQ (lien.faits.load(), 0);
}

TEST_F (FauxChef, LeMembreNEssaiePasLesPortsHorsPlage)
{
    // Base 65534: the four last ports of the range would wrap to 0..3.
    port = aide::choisirPortBase (65534);
    std::vector<std::unique_ptr<juce::StreamingSocket>> basses;
    for (int p = 1; p <= 3; ++p)
        if (auto s = aide::ecouter (p))
            basses.push_back (std::move (s));
    if (basses.empty())
        GTEST_SKIP() << "ports 1 to 3 need the right to listen on them";

    ConsoleProcessor p;
    aide::pomper (1200);
    for (auto& s : basses)
        EXPECT_EQ (s->waitUntilReady (true, 0), 0);
    EXPECT_FALSE (p.membre.connecte.load());
}

TEST_F (FauxChef, UnFluxDeTramesArriveEntierEtDansLOrdre)
{
    // The reader stops reading while too many deliveries wait for the
    // message thread; nothing is lost meanwhile.
    demarrer (23070);
    LienEssai lien (true);
    auto s = relier (lien);
    ASSERT_NE (s, nullptr);

    juce::MemoryOutputStream flux;
    for (int i = 0; i < 2000; ++i)
        flux << composerTrame (ecrireJson (construireObjet ({ { "n", i } })));
    ASSERT_TRUE (aide::ecrire (*s, flux.getMemoryBlock()));
    juce::Thread::sleep (300);

    ASSERT_TRUE (aide::pomperJusqua ([&] { return lien.recus.size() == 2000; }));
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (lien.recus[i], "{\"n\": " + juce::String (i) + "}");
}

TEST_F (FauxChef, LaPistePartEnUtf8UneSeuleFois)
{
    demarrer (23080);
    ConsoleProcessor p;
    auto s = accepterMembre();
    ASSERT_NE (s, nullptr);

    juce::AudioProcessor::TrackProperties t;
    t.name = juce::String::fromUTF8 ("Basse \xC3\xA9 \xE2\x86\x92 \xE2\x88\x92" "3");
    p.updateTrackProperties (t);
    p.updateTrackProperties (t);
    const auto trame = aide::lireTrame (*s);
    ASSERT_TRUE (trame.has_value());
    const std::string recu (static_cast<const char*> (trame->getData()) + 8, trame->getSize() - 8);
    EXPECT_EQ (recu, "{\"type\": \"piste\", \"piste\": \"Basse \xC3\xA9 \xE2\x86\x92 \xE2\x88\x92" "3\"}");
    EXPECT_FALSE (aide::lireTrame (*s, 500).has_value());
}

// A leader that takes the greeting and then never reads: the host renaming
// the track again and again is never held up by the network, even once the
// socket's buffers are full and the member's writes wait out their time-out.
TEST_F (FauxChef, UnChefQuiNeLitPasNeFigePasLHote)
{
    demarrer (23090);
    ConsoleProcessor p;
    auto s = accepterMembre();
    ASSERT_NE (s, nullptr);

    const auto longue = juce::String::repeatedString ("x", 60000);
    double plusLongue = 0.0;
    for (int i = 0; i < 300; ++i)
    {
        juce::AudioProcessor::TrackProperties t;
        t.name = longue + juce::String (i);
        const auto debut = juce::Time::getMillisecondCounterHiRes();
        p.updateTrackProperties (t);
        plusLongue = std::max (plusLongue, juce::Time::getMillisecondCounterHiRes() - debut);
        if (i % 20 == 0)
            aide::pomper (5);
    }
    // A fault check with room to spare for a loaded machine: a call that
    // waited on the network would take the write time-out, 500 ms, and a
    // free call takes well under a millisecond.
    EXPECT_LT (plusLongue, 200.0);
}

// With nobody listening on a port, the system may give a connecting socket
// that very port as its own end, and TCP joins the socket to itself. In a
// namespace whose outgoing connections may only take the base port, every
// connect to the base port does so.
TEST (MembreSansBoucle, UnePriseBoucleeEstUnEchecDuPort)
{
    const int base = aide::choisirPortBase (23130);
    EspaceReseau espace (base, base);
    if (! espace.pret())
        GTEST_SKIP() << espace.raison;

    // The namespace shows the fault: a bare socket is joined to itself.
    {
        juce::StreamingSocket nue;
        ASSERT_TRUE (nue.connect ("127.0.0.1", base, 250));
        ASSERT_TRUE (plateforme::relieeASoiMeme (nue.getRawSocketHandle()));
        plateforme::abandonner (nue.getRawSocketHandle());
    }

    // The member's first series meets it on the base port: it takes no
    // link, sends nothing, and leaves nothing holding the port.
    const auto remisesAvant = espace.compteur ("Tcp", "EstabResets");
    ConsoleProcessor p;
    aide::pomper (600);
    EXPECT_GT (espace.compteur ("Tcp", "EstabResets"), remisesAvant) << "the member met no socket joined to itself";
    EXPECT_FALSE (p.membre.connecte.load());
    EXPECT_EQ (espace.compteur ("TcpExt", "TCPOrigDataSent"), 0);
    for (const auto& s : espace.prises())
        ADD_FAILURE() << "left behind: " << s.texte();

    // That was a failed try of the port: the search goes on to a leader on
    // the next one, which gets the member's greeting.
    auto ecoute = aide::ecouter (base + 1);
    ASSERT_NE (ecoute, nullptr);
    auto lien = aide::accepter (*ecoute, 5000);
    ASSERT_NE (lien, nullptr);
    const auto trame = aide::lireTrame (*lien);
    ASSERT_TRUE (trame.has_value());
    EXPECT_TRUE (aide::chargeTexte (*trame).startsWith ("{\"type\": \"bonjour\", \"id\": \"" + p.membre.id));
    EXPECT_TRUE (aide::pomperJusqua ([&p] { return p.membre.connecte.load(); }));
}
