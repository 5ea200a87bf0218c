/*
 * Tests the frame reader against a byte stream cut at arbitrary places, as a socket may deliver
 * it. Frames built by composerTrame, or headers forged by hand, are fed to a LecteurTrames, which
 * reports after each call whether it is waiting, holds a complete frame or has failed. The payload
 * limit is given to each reader when it is constructed, and the tests probe both sides of it.
 */
#include "reseau/Protocole.h"
#include "reseau/Trames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvane::reseau;

namespace
{
// Writes both fields low byte first, whatever the machine's own byte order; a length of 17 becomes
// 11 00 00 00. Nothing is checked, so the tests can forge invalid headers.
std::vector<juce::uint8> entete (juce::uint32 magique, juce::uint32 longueur)
{
    return { (juce::uint8) magique, (juce::uint8) (magique >> 8), (juce::uint8) (magique >> 16), (juce::uint8) (magique >> 24),
             (juce::uint8) longueur, (juce::uint8) (longueur >> 8), (juce::uint8) (longueur >> 16), (juce::uint8) (longueur >> 24) };
}

// Feeds the bytes in pieces of the given size and collects the payloads.
struct Resultat
{
    std::vector<std::string> charges;
    bool erreur = false;
};

Resultat decouper (const std::vector<juce::uint8>& flux, std::size_t morceau, std::size_t plafond = plafondMembre)
{
    LecteurTrames l (plafond);
    Resultat r;
    // The position advances by what the reader took, not by what was offered: it may stop at the
    // end of a frame, and the rest of the piece is then offered again. The loop therefore relies
    // on each call taking at least one byte or reporting an error.
    for (std::size_t i = 0; i < flux.size() && ! r.erreur;)
    {
        const auto n = std::min (morceau, flux.size() - i);
        std::size_t pris = 0;
        const auto e = l.ajouter (flux.data() + i, n, &pris);
        EXPECT_LE (pris, n);
        i += pris;
        // The payload is copied out before the same reader is given more bytes.
        if (e == LecteurTrames::Etat::trame)
            r.charges.emplace_back (static_cast<const char*> (l.charge().getData()), l.charge().getSize());
        r.erreur = e == LecteurTrames::Etat::erreur;
    }
    return r;
}

std::vector<juce::uint8> trame (const std::string& charge)
{
    const auto t = composerTrame ({ charge.data(), charge.size() });
    const auto* o = static_cast<const juce::uint8*> (t.getData());
    return { o, o + t.getSize() };
}
} // namespace

TEST (Trames, UneTrameFaitHuitOctetsDePlusQueSaCharge)
{
    const auto t = trame ("{\"type\": \"piste\"}");
    ASSERT_EQ (t.size(), 8u + 17u);
    EXPECT_EQ (std::vector<juce::uint8> (t.begin(), t.begin() + 8), entete (nombreMagique, 17));
}

TEST (Trames, LeDecoupageNeDependPasDesMorceaux)
{
    auto flux = trame ("premier");
    const auto deux = trame (std::string (5000, 'x'));
    flux.insert (flux.end(), deux.begin(), deux.end());

    // The first frame takes 15 bytes and the second 5008. Pieces of 1 and 3 split the headers, 8
    // ends right after the first one, 100 spans the first frame and the start of the second, and
    // the last size offers both at once.
    for (const std::size_t morceau : { (std::size_t) 1, (std::size_t) 3, (std::size_t) 8, (std::size_t) 100, flux.size() })
    {
        const auto r = decouper (flux, morceau);
        EXPECT_FALSE (r.erreur);
        ASSERT_EQ (r.charges.size(), 2u) << morceau;
        EXPECT_EQ (r.charges[0], "premier");
        EXPECT_EQ (r.charges[1], std::string (5000, 'x'));
    }
}

TEST (Trames, UnEnteteDouteuxMetLeLecteurEnErreur)
{
    struct Cas { const char* nom; juce::uint32 magique, longueur; };
    // 0x80000000 turns negative in a signed 32-bit integer and would then slip under a plain upper
    // limit, so the length has to be compared unsigned.
    const Cas cas[] = {
        { "mauvais nombre magique", 0x4D4F5257, 10 },
        { "longueur nulle", nombreMagique, 0 },
        { "juste au-dessus du plafond", nombreMagique, (juce::uint32) plafondMembre + 1 },
        { "longueur negative pour un entier signe", nombreMagique, 0x80000000u },
        { "longueur maximale", nombreMagique, 0xFFFFFFFFu },
    };
    for (const auto& c : cas)
    {
        auto flux = entete (c.magique, c.longueur);
        flux.resize (flux.size() + 64, '{');
        LecteurTrames l (plafondMembre);
        std::size_t pris = 0;
        EXPECT_EQ (l.ajouter (flux.data(), flux.size(), &pris), LecteurTrames::Etat::erreur) << c.nom;
        // Only the header was consumed although 64 more bytes were on offer, so the refusal does
        // not wait for any payload.
        EXPECT_EQ (pris, 8u) << c.nom;
        // Once lost, the stream stays refused.
        const auto suite = trame ("{}");
        EXPECT_EQ (l.ajouter (suite.data(), suite.size(), &pris), LecteurTrames::Etat::erreur) << c.nom;
    }
}

TEST (Trames, LePlafondLuiMemeEstAccepte)
{
    const auto r = decouper (trame (std::string (plafondMembre, 'a')), 4096);
    EXPECT_FALSE (r.erreur);
    ASSERT_EQ (r.charges.size(), 1u);

    EXPECT_TRUE (decouper (trame (std::string (plafondMembre + 1, 'a')), 4096).erreur);
    // The same payload, one byte over the member's limit, passes under the larger limit
    // plafondChef.
    EXPECT_FALSE (decouper (trame (std::string (plafondMembre + 1, 'a')), 4096, plafondChef).erreur);
}

TEST (Trames, UneTrameCourteNEstJamaisLivree)
{
    auto flux = trame ("{\"type\": \"regler\", \"parametre\": \"gainMicro\", \"brut\": 60}");
    // Dropping five bytes leaves the header whole and the payload incomplete, so the reader must
    // keep waiting.
    flux.resize (flux.size() - 5);
    LecteurTrames l (plafondMembre);
    std::size_t pris = 0;
    EXPECT_EQ (l.ajouter (flux.data(), flux.size(), &pris), LecteurTrames::Etat::attente);
    // Lets a caller tell a stream cut inside a frame from one that has not begun any.
    EXPECT_TRUE (l.trameEntamee());

    LecteurTrames neuf (plafondMembre);
    EXPECT_FALSE (neuf.trameEntamee());
}
