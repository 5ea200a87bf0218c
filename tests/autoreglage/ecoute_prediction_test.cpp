#include "autoreglage/PredictionMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvane::autoreglage;

namespace
{
    // A measured track: integrated loudness L, peak c, no spectrum.
    PisteMix piste (double L, double c, int code = 1, double bas = -60.0, double haut = 60.0)
    {
        PisteMix p;
        p.bilan.valide = true;
        p.bilan.sonieIntegree = L;
        p.bilan.crete = c;
        p.code = code;
        p.decalageMin = bas;
        p.decalageMax = haut;
        return p;
    }

    struct Table
    {
        std::vector<PisteMix> pistes;
        std::vector<uint32_t> selection = std::vector<uint32_t> (2, 0u);
        std::vector<double> niveaux = std::vector<double> (64, 0.0);
        std::vector<double> decalages = std::vector<double> (64, 0.0);
        ContexteMix contexte;

        void choisir (int i, double niveau, double decalage = 0.0)
        {
            selection[(size_t) (i / 32)] |= 1u << (i % 32);
            niveaux[(size_t) i] = niveau;
            decalages[(size_t) i] = decalage;
        }

        const ContexteMix& lier()
        {
            contexte.nbPistes = (int) pistes.size();
            contexte.pistes = pistes.data();
            contexte.selection = selection.data();
            contexte.niveaux = niveaux.data();
            contexte.decalages = decalages.data();
            return contexte;
        }
    };
}

TEST (PredictionMix, SansPisteComptee)
{
    Table t;
    t.contexte.constante = 3.0;
    EXPECT_EQ (predireCreteMix (t.lier(), 0.0), -200.0);
    EXPECT_EQ (predireSonieMix (t.lier(), 0.0), -197.0);

    // Left out: code 12, an invalid measurement, a track without loudness.
    t.pistes = { piste (-20.0, -3.0, codeHorsMix), piste (-20.0, -3.0), piste (-std::numeric_limits<double>::infinity(), -3.0) };
    t.pistes[1].bilan.valide = false;
    EXPECT_EQ (predireSonieMix (t.lier(), 0.0), -197.0);
    t.pistes[2].bilan.crete = std::numeric_limits<double>::infinity();
    EXPECT_EQ (predireCreteMix (t.lier(), 0.0), -200.0);
}

TEST (PredictionMix, UnePisteSeule)
{
    // Level l = L + 0.691 (no spectrum): the prediction is
    // max(c + 1, l + clamp(max(c − l, 0) + 2, 6, 24)).
    struct Cas
    {
        double L, c, attendu;
    };
    const Cas cas[] = {
        { -20.0, -3.0, -1.0 },                  // c − l + 2 within the clamp: c + 2
        { -10.0, -8.0, -10.0 + 0.691 + 6.0 },   // at least 6 dB above the level
        { -40.0, -1.0, 0.0 },                   // at most 24 dB above it, never below c + 1
        { -10.0, -12.0, -10.0 + 0.691 + 6.0 },  // a peak below the level counts as 0 dB of crest
    };
    for (const auto& c : cas)
    {
        Table t;
        t.pistes = { piste (c.L, c.c) };
        EXPECT_NEAR (predireCreteMix (t.lier(), 5.0), c.attendu, 1e-9) << c.L << " " << c.c;
    }

    // Below −150 dB the level does not count.
    EXPECT_EQ (combinerCretes ({ -3.0 }, { -151.0 }), -200.0);
    EXPECT_NEAR (combinerCretes ({ -3.0, -1.0 }, { -20.0 }), -1.0, 1e-9);   // pairs up to the shorter list
    EXPECT_NEAR (combinerCretes ({ -3.0, std::numeric_limits<double>::quiet_NaN() }, { -20.0, -10.0 }), -1.0, 1e-9);
}

TEST (PredictionMix, SonieEnergie)
{
    auto p = piste (-20.0, -3.0);
    EXPECT_NEAR (sonieEnergie (p.bilan), -19.309, 1e-9);

    // Bands chosen so that the weighted sum is 1, then 10.
    const double poids[6] = { -4.0, -0.5, 0.0, 0.5, 3.5, 4.0 };
    p.bilan.spectreValide = true;
    for (int b = 0; b < 6; ++b)
        p.bilan.bandes[b] = -poids[b] - 10.0 * std::log10 (6.0);
    EXPECT_NEAR (sonieEnergie (p.bilan), -19.309, 1e-9);
    for (int b = 0; b < 6; ++b)
        p.bilan.bandes[b] += 10.0;
    EXPECT_NEAR (sonieEnergie (p.bilan), -29.309, 1e-9);

    p.bilan.sonieIntegree = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (sonieEnergie (p.bilan), -200.0);
}

TEST (PredictionMix, MargeEtBornesDuGain)
{
    Table t;
    t.pistes = { piste (-20.0, -6.0, 3, -10.0, 10.0) };
    t.choisir (0, -20.0, 1.0);
    t.contexte.marges = true;
    t.contexte.plafondMarges = -3.0;
    const auto& c = t.lier();

    EXPECT_EQ (margePiste (c, 0), 3.0);
    for (double x : { -5.0, 0.0, 1.9, 2.0, 5.0, 40.0 })
        EXPECT_EQ (gainPiste (c, 0, x), std::max (-10.0, std::min (3.0, x + 1.0))) << x;

    // A lowest offset above the margin wins over it.
    t.pistes[0].decalageMin = 5.0;
    EXPECT_EQ (gainPiste (c, 0, 40.0), 5.0);
    // When both bounds apply (v = 6 below the lowest 8 and above the
    // highest 4), the highest one wins.
    t.contexte.marges = false;
    t.pistes[0].decalageMin = 8.0;
    t.pistes[0].decalageMax = 4.0;
    EXPECT_EQ (gainPiste (c, 0, 5.0), 4.0);

    // No margin: switched off, code 0, or a peak that was not measured.
    t.pistes[0] = piste (-20.0, -6.0, 3, -10.0, 10.0);
    EXPECT_EQ (margePiste (c, 0), 1000.0);
    t.contexte.marges = true;
    t.pistes[0].code = codeSansMarge;
    EXPECT_EQ (margePiste (c, 0), 1000.0);
    t.pistes[0].code = 3;
    t.pistes[0].bilan.crete = -std::numeric_limits<double>::infinity();
    EXPECT_EQ (margePiste (c, 0), 1000.0);
}

TEST (PredictionMix, SommeDesSonies)
{
    Table t;
    t.pistes = { piste (-20.0, -6.0), piste (-20.0, -6.0), piste (-30.0, -10.0), piste (-10.0, -1.0, codeHorsMix) };
    t.contexte.constante = 0.5;
    const auto& c = t.lier();
    EXPECT_NEAR (predireSonieMix (c, 0.0), 10.0 * std::log10 (2.0 * 1e-2 + 1e-3) + 0.5, 1e-9);

    // Track 2 selected, at its own level of −24 dB, raised by the offset.
    t.choisir (2, -24.0, 1.0);
    EXPECT_NEAR (predireSonieMix (c, 3.0), 10.0 * std::log10 (2.0 * 1e-2 + std::pow (10.0, -2.0)) + 0.5, 1e-9);

    // A track beyond the first 32 is selected through the second word
    // (tracks 4 … 32 unselected at −40 LUFS).
    t.pistes.resize (34, piste (-40.0, -20.0));
    t.choisir (33, -40.0);
    const double sans = 10.0 * std::log10 (2.0 * 1e-2 + 1e-2 + 29.0 * 1e-4);
    EXPECT_TRUE (estSelectionnee (t.lier(), 33));
    EXPECT_FALSE (estSelectionnee (t.lier(), 32));
    EXPECT_NEAR (predireSonieMix (t.lier(), 3.0), 10.0 * std::log10 (std::pow (10.0, sans / 10.0) + 1e-4 * std::pow (10.0, 0.3)) + 0.5, 1e-9);
}

TEST (PredictionMix, CreteDUnMix)
{
    // Two unselected tracks at −20 LUFS (level −19.309) peaking at −6 dBFS:
    // P = 2·10^(−1.9309), T/P = 13.309, so 10·log10 P + 15.309.
    Table t;
    t.pistes = { piste (-20.0, -6.0), piste (-20.0, -6.0) };
    const double attendu = 10.0 * std::log10 (2.0 * std::pow (10.0, -1.9309)) + 15.309;
    EXPECT_NEAR (predireCreteMix (t.lier(), 0.0), attendu, 1e-9);

    // Selecting the second one with its own level and an offset of 6 dB.
    t.choisir (1, -19.309);
    const double p1 = std::pow (10.0, -1.9309), p2 = std::pow (10.0, -1.3309);
    EXPECT_NEAR (predireCreteMix (t.lier(), 6.0), 10.0 * std::log10 (p1 + p2) + 13.309 + 2.0, 1e-9);
}

TEST (PredictionMix, TestsDePlafond)
{
    Table t;
    t.pistes = { piste (-20.0, -6.0) };
    t.choisir (0, -20.0);
    const auto& c = t.lier();

    double plafond = 0.0, marge = 1.0;
    const auto crete = plafondCrete (c, plafond);
    const auto sonie = plafondSonie (c, plafond, marge);

    // Peak −6 + x + 2 against 0: true below x = 4, false from it.
    EXPECT_TRUE (crete (3.9));
    EXPECT_FALSE (crete (4.0));
    // Loudness −20 + x + 1 against 0: true below x = 19.
    EXPECT_TRUE (sonie (18.9));
    EXPECT_FALSE (sonie (19.0));

    // They follow their ceiling and margin.
    plafond = 10.0;
    marge = 5.0;
    EXPECT_TRUE (crete (13.9));
    EXPECT_FALSE (crete (14.0));
    EXPECT_TRUE (sonie (24.9));
    EXPECT_FALSE (sonie (25.0));
}
