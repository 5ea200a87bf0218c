/*
 * Checks the rules that turn a sound category and six band levels into a Consigne: high-pass and
 * band frequencies, equaliser gains, colour target, MIC permission and largest gain. The
 * frequencies and limits depend on the category alone, while the gains also follow the bands when
 * the caller marks the measures as valid. The tables cover the values without measures, two whole
 * spectra, then the thresholds and rounding halves one at a time. The rounding helper and the
 * category names are tested on their own.
 */
#include "autoreglage/Categorie.h"
#include "autoreglage/Consigne.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace morvane::autoreglage;

// Expected gains in dB. The rules give whole numbers, which float and double both hold exactly, so
// they can be compared with EXPECT_EQ.
struct Gains
{
    double grave, medium, aigu;
};

void verifierGains (const Consigne& c, const Gains& g, const char* cas)
{
    EXPECT_EQ (c.reglages.gainGrave, g.grave) << cas;
    EXPECT_EQ (c.reglages.gainMedium, g.medium) << cas;
    EXPECT_EQ (c.reglages.gainAigu, g.aigu) << cas;
    // EXPECT_EQ takes −0 and 0 as equal, so the sign needs its own check. A rule that negates a
    // rounded zero would give −0.
    for (const float x : { c.reglages.gainGrave, c.reglages.gainMedium, c.reglages.gainAigu })
        EXPECT_FALSE (std::signbit (x) && x == 0.0f) << cas << ": negative zero";
}

const double sansBandes[Bilan::nbBandes] = { 0, 0, 0, 0, 0, 0 };

TEST (Regles, ChoixFixesEtGainsSansMesures)
{
    // Categories 16 and −1 are outside the known range and must get the same values as instrument.
    const struct { int categorie; int passeHaut, grave, medium; double cible; bool micro; double gainMax; Gains g; } cas[] = {
        { voix, 2, 3, 3, -42, true, 60, { 0, 3, 2 } },
        { choeurs, 3, 3, 4, -46, false, 15, { -2, 2, 2 } },
        { kick, 0, 1, 0, -36, true, 60, { 3, -3, 1 } },
        { caisseClaire, 2, 3, 4, -38, true, 60, { 1, 2, 1 } },
        { charley, 4, 2, 4, -50, false, 10, { 0, 0, 2 } },
        { batterie, 0, 1, 0, -36, false, 20, { 2, -2, 2 } },
        { basse, 1, 2, 1, -38, true, 60, { 2, 2, 0 } },
        { sub, 0, 1, 1, -34, true, 70, { 2, 2, 0 } },
        { guitare, 3, 3, 2, -40, true, 60, { 0, 2, 1 } },
        { lead, 2, 2, 3, -42, false, 20, { 0, 2, 1 } },
        { accords, 2, 3, 3, -46, false, 10, { 0, 0, 2 } },
        { effets, 3, 2, 2, -52, false, 5, { 0, 0, 1 } },
        { bus, 0, 1, 3, -46, false, 10, { 1, 1, 1 } },
        { master, 0, 1, 3, -50, false, 5, { 0, 0, 1 } },
        { voixOuInstrument, 2, 2, 2, -44, false, 15, { 0, 1, 1 } },
        { instrument, 0, 2, 2, -44, false, 10, { 0, 0, 0 } },
        { 16, 0, 2, 2, -44, false, 10, { 0, 0, 0 } },
        { -1, 0, 2, 2, -44, false, 10, { 0, 0, 0 } },
    };
    // Without valid measures the bands are not read at all.
    const double bandesFolles[Bilan::nbBandes] = { 40, -90, std::numeric_limits<double>::quiet_NaN(), 12, -70, 33 };
    for (const auto& c : cas)
    {
        // The same expectations run on flat bands and on wild ones with a NaN, so a rule that read
        // the bands despite the false flag would show up.
        for (const auto* bandes : { &sansBandes, &bandesFolles })
        {
            const auto r = choisirConsigne (c.categorie, *bandes, false);
            const auto nom = std::to_string (c.categorie);
            EXPECT_EQ (r.reglages.passeHaut, c.passeHaut) << nom;
            EXPECT_EQ (r.reglages.freqGrave, c.grave) << nom;
            EXPECT_EQ (r.reglages.freqMedium, c.medium) << nom;
            EXPECT_EQ (r.couleurCible, c.cible) << nom;
            EXPECT_EQ (r.microPermis, c.micro) << nom;
            EXPECT_EQ (r.gainMax, c.gainMax) << nom;
            verifierGains (r, c.g, nom.c_str());

            // Everything the rules do not choose keeps its default.
            EXPECT_TRUE (r.reglages.eq);
            // MIC stays off even where microPermis is true: the rules only allow it, and leave the
            // choice of input to a later step.
            EXPECT_FALSE (r.reglages.micro);
            EXPECT_EQ (r.reglages.gainLigne, 0.0f);
            EXPECT_EQ (r.reglages.gainMicro, 40.0f);
            EXPECT_TRUE (r.reglages.autoGain);
            EXPECT_FALSE (r.reglages.phase);
            EXPECT_EQ (r.reglages.sortie, 0.0f);
            EXPECT_TRUE (r.reglages.actif);
        }
    }
}

TEST (Regles, GainsSelonLeSpectre)
{
    const double premier[Bilan::nbBandes] = { -20, -10, -8, -3, -12, -22 };
    const double second[Bilan::nbBandes] = { -3, -2, -9, -14, -25, -33 };
    const Gains attendusPremier[16] = {
        { 0, 3, 2 }, { -2, 2, 2 }, { 5, -5, 0 }, { 2, 3, 2 }, { 0, -4, 1 }, { 4, -1, 3 }, { 4, 1, 0 }, { 3, 2, 0 },
        { 0, 1, 2 }, { 0, 2, 2 }, { 0, 0, 2 }, { 0, 0, 1 }, { 2, 0, 2 }, { 1, 0, 1 }, { 0, 1, 1 }, { 0, 0, 0 },
    };
    // For basse the medium gain is 2 + 0.25 × (−14 − b3 + b1), here 2 + 0.25 × (−14 + 14 − 2) =
    // 1.5, which rounds to 2.
    const Gains attendusSecond[16] = {
        { -3, 3, 2 }, { -4, 2, 2 }, { 4, -4, 1 }, { 0, 4, 2 }, { 0, -4, 1 }, { 2, -4, 3 }, { 4, 2, 0 }, { 2, 2, 0 },
        { -3, 4, 2 }, { 0, 3, 2 }, { -3, 0, 2 }, { 0, 0, 1 }, { 0, 2, 2 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 0, 0 },
    };
    for (int c = 0; c < 16; ++c)
    {
        verifierGains (choisirConsigne (c, premier, true), attendusPremier[c], ("premier " + std::to_string (c)).c_str());
        verifierGains (choisirConsigne (c, second, true), attendusSecond[c], ("second " + std::to_string (c)).c_str());
    }
}

// Rows come in pairs around a threshold where a rule has one. For basse and sub, crossing it takes
// the medium gain straight to 0, not to the lower end of its range.
TEST (Regles, CasLimites)
{
    const struct { const char* nom; int categorie; double b[Bilan::nbBandes]; Gains g; } cas[] = {
        // b2 − b3 = 0: m = −4.6, low −A(2.55; 1, 3) = −3.
        { "voix b2 = b3", voix, { -20, -20, -10, -10, -21, -26 }, { -3, 3, 2 } },
        // b2 − b3 = −3.1: −m = 1.5 is not above 1.5.
        { "voix -m = 1,5", voix, { -20, -20, -13.1, -10, -21, -26 }, { 0, 3, 2 } },
        // b3 = −32.0 keeps the formula A(2 + 0.25 (−14 + 32 + b1)); b3 = −32.1 gives 0.
        { "basse b3 = -32", basse, { -10, -2, -10, -32, -40, -40 }, { 3, 3, 0 } },
        { "basse b3 = -32,1", basse, { -10, -2, -10, -32.1, -40, -40 }, { 3, 0, 0 } },
        { "sub b3 = -35", sub, { -1, -3, -20, -35, -40, -40 }, { 2, 2, 0 } },
        { "sub b3 = -35,1", sub, { -1, -3, -20, -35.1, -40, -40 }, { 2, 0, 0 } },
        // b4 − b5 = 2: h = 0, the high gain comes from A(2 + 0.4 (−2 + 2)) = 2.
        { "charley h = 0", charley, { -40, -40, -30, -20, -5, -7 }, { 0, 0, 2 } },
        // Halves round away from zero: h = 1 gives −A(2.5) = −3.
        { "charley h = 1", charley, { -40, -40, -30, -20, -5, -8 }, { 0, -3, 1 } },
        // 2 + 0.25 × (−11 + 9) = 1.5 gives 2; 2 + 0.25 × 2 = 2.5 gives 3.
        { "choeurs moitie", choeurs, { -20, -20, -10, -5, -14, -22 }, { -2, 2, 2 } },
        { "sub moitie", sub, { -5, -3, -20, -20, -40, -40 }, { 3, 2, 0 } },
        // A band term that is not a number counts as 0.
        { "kick NaN", kick, { -5, -3, -10, -10, std::numeric_limits<double>::quiet_NaN(), -30 }, { 4, -4, 1 } },
    };
    // The valid flag is true here, so the NaN in the kick row does reach the formulas; its term
    // drops out and the gains stay finite.
    for (const auto& c : cas)
        verifierGains (choisirConsigne (c.categorie, c.b, true), c.g, c.nom);
}

// The result is base + pente × terme, held within bas and haut and rounded to a whole number with
// halves away from zero. 1 + 0.5 × 10 = 6 is held to 3, 2 + 0.49 = 2.49 gives 2, and 3 − 0.25 =
// 2.75 gives 3.
TEST (Regles, ArrondirBorne)
{
    const struct { double base, terme, pente, bas, haut, attendu; } cas[] = {
        { 2.5, 0, 0, 0, 5, 3 }, { -2.5, 0, 0, -5, 5, -3 }, { 1, 10, 0.5, 1, 3, 3 }, { 1, -10, 0.5, 1, 3, 1 },
        { 2, 1, 0.49, 0, 5, 2 }, { 3, -1, 0.25, 2, 4, 3 },
    };
    for (const auto& c : cas)
        EXPECT_EQ (arrondirBorne (c.base, c.terme, c.pente, c.bas, c.haut), c.attendu) << c.base << " " << c.terme;
}

TEST (Regles, NomsDesCategories)
{
    // The index in this list is the category's value, so the order must follow the category
    // constants.
    const char* const noms[] = {
        "Voix", "Chœurs", "Kick", "Caisse claire", "Charley / percussions", "Batterie", "Basse", "Sub / 808",
        "Guitare", "Lead / synthé", "Accords / nappes", "Effets", "Bus", "Master", "Voix ou instrument",
    };
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ (texteUtf8 (nomCategorie (c)), texteUtf8 (noms[c])) << c;
    // Any value without a name of its own, negative ones included, falls back to the same text and
    // never reads outside a table.
    for (const int c : { 15, 16, -1, 1000 })
        EXPECT_STREQ (nomCategorie (c), "Instrument") << c;
    // The œ takes two bytes in UTF-8, so decoding byte by byte would give 7 characters. The
    // comparison above could not show that, as both of its sides go through texteUtf8.
    EXPECT_EQ (texteUtf8 (nomCategorie (choeurs)).length(), 6);
}
} // namespace
