/*
 * Turns a track category and its band levels into equaliser settings and the targets for the gain
 * search. choisirConsigne takes the fixed choices from a table row and gets the three EQ gains
 * from gainsDe. Most of those gains start from a base and move with the distance between a
 * measured band difference and a reference, then arrondirBorne limits and rounds them. Nothing is
 * kept between calls, so the same inputs give the same settings.
 */
#include "autoreglage/Categorie.h"
#include "autoreglage/Consigne.h"

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
namespace
{
// One table row. The category number is the row index, so the rows must stay in the order of the
// categories.
struct Choix
{
    int passeHaut, freqGrave, freqMedium;
    double couleurCible;
    bool microPermis;
    double gainMax;
};

// By category, 0..15: high-pass, LOW and MID indices, target colour, MIC
// allowed, largest gain.
const Choix choix[] = {
    { 2, 3, 3, -42.0, true, 60.0 },     // voix
    { 3, 3, 4, -46.0, false, 15.0 },    // choeurs
    { 0, 1, 0, -36.0, true, 60.0 },     // kick
    { 2, 3, 4, -38.0, true, 60.0 },     // caisseClaire
    { 4, 2, 4, -50.0, false, 10.0 },    // charley
    { 0, 1, 0, -36.0, false, 20.0 },    // batterie
    { 1, 2, 1, -38.0, true, 60.0 },     // basse
    { 0, 1, 1, -34.0, true, 70.0 },     // sub
    { 3, 3, 2, -40.0, true, 60.0 },     // guitare
    { 2, 2, 3, -42.0, false, 20.0 },    // lead
    { 2, 3, 3, -46.0, false, 10.0 },    // accords
    { 3, 2, 2, -52.0, false, 5.0 },     // effets
    { 0, 1, 3, -46.0, false, 10.0 },    // bus
    { 0, 1, 3, -50.0, false, 5.0 },     // master
    { 2, 2, 2, -44.0, false, 15.0 },    // voixOuInstrument
    { 0, 2, 2, -44.0, false, 10.0 },    // instrument
};

// A gain that a category does not set stays at 0, as the high gain does for basse and sub.
struct Gains
{
    double grave = 0.0, medium = 0.0, aigu = 0.0;
};

// A band term as the formulas see it: 0 without valid measures or when it
// is not a number.
struct Terme
{
    bool valides;
    // With a term of 0, arrondirBorne falls back on the base, so a category still gets its usual
    // move without measures.
    double operator() (double x) const { return valides && std::isfinite (x) ? x : 0.0; }
};

// The EQ gains of a category.
Gains gainsDe (int categorie, const double (&b)[Bilan::nbBandes], bool valides)
{
    const Terme terme { valides };
    // The louder of the two lowest bands, so the kick and batterie rules do not depend on which of
    // them holds the fundamental.
    const double B = std::max (b[0], b[1]);
    Gains g;

    switch (categorie)
    {
        case voix:
        {
            // −m is how far b[2] − b[3] exceeds −4.6, and a cut starts only beyond 1.5 dB. A
            // difference of −1 gives −m = 3.6, then 1 + 2.1 × 0.5 = 2.05, so −2 dB.
            const double m = terme (-4.6 - (b[2] - b[3]));
            g.grave = -m > 1.5 ? -arrondirBorne (1.0, -m - 1.5, 0.5, 1.0, 3.0) : 0.0;
            g.medium = arrondirBorne (3.0, terme (-11.0 - (b[4] - b[3])), 0.25, 2.0, 4.0);
            g.aigu = arrondirBorne (2.0, terme (-16.0 - (b[5] - b[3])), 0.1, 1.0, 3.0);
            break;
        }
        case choeurs:
            // The slope is negative and the result negated, so more excess means a deeper cut: a
            // difference of −2.6 gives a term of −2, then 2 + 1 = 3, so −3 dB.
            g.grave = -arrondirBorne (2.0, terme (-4.6 - (b[2] - b[3])), -0.5, 1.0, 4.0);
            g.medium = arrondirBorne (2.0, terme (-11.0 - (b[4] - b[3])), 0.25, 1.0, 3.0);
            g.aigu = arrondirBorne (2.0, terme (-16.0 - (b[5] - b[3])), 0.1, 1.0, 3.0);
            break;
        case kick:
            // Low boost and mid cut read the same gap between B and b[2]. With a gap of 5 dB
            // instead of 10, both reach their limits, +5 and −5.
            g.grave = arrondirBorne (3.0, terme (10.0 - (B - b[2])), 0.4, 2.0, 5.0);
            g.medium = -arrondirBorne (3.0, terme (-10.0 - (b[2] - B)), -0.4, 2.0, 5.0);
            g.aigu = arrondirBorne (1.0, terme (-24.0 - b[4]), 0.25, 0.0, 3.0);
            break;
        case caisseClaire:
            g.grave = arrondirBorne (1.0, terme (-3.0 - (b[2] - b[3])), 0.4, 0.0, 3.0);
            g.medium = arrondirBorne (2.0, terme (-6.0 - (b[4] - b[3])), 0.4, 1.0, 4.0);
            g.aigu = arrondirBorne (1.0, terme (-6.0 - (b[5] - b[4])), 0.3, 0.0, 3.0);
            break;
        case charley:
        {
            // Without valid measures, −1 selects the branch with no mid cut. Otherwise, b[4] lying
            // 6 dB over b[5] gives h = 4, a mid cut of 4 dB and a fixed high boost of 1.
            const double h = valides ? terme ((b[4] - b[5]) - 2.0) : -1.0;
            g.medium = h > 0.0 ? -arrondirBorne (2.0, h, 0.5, 1.0, 4.0) : 0.0;
            g.aigu = h > 0.0 ? 1.0 : arrondirBorne (2.0, terme (-2.0 - (b[5] - b[4])), 0.4, 1.0, 3.0);
            break;
        }
        case batterie:
            g.grave = arrondirBorne (2.0, terme (8.0 - (B - b[2])), 0.3, 1.0, 4.0);
            g.medium = -arrondirBorne (2.0, terme (-2.0 - (b[2] - b[3])), -0.4, 1.0, 4.0);
            g.aigu = arrondirBorne (2.0, terme (-8.0 - (b[5] - b[3])), 0.3, 1.0, 3.0);
            break;
        case basse:
            g.grave = arrondirBorne (2.0, terme (12.6 - (b[1] - b[2])), 0.3, 1.0, 4.0);
            // With b[3] this low the mid is left alone; the formula could otherwise read the
            // near-empty band as a deficit and boost it to the limit.
            g.medium = valides && b[3] < -32.0 ? 0.0 : arrondirBorne (2.0, terme (-14.0 - (b[3] - b[1])), 0.25, 1.0, 3.0);
            break;
        case sub:
            g.grave = arrondirBorne (2.0, terme (b[1] - b[0]), 0.25, 1.0, 3.0);
            g.medium = valides && b[3] < -35.0 ? 0.0 : 2.0;
            break;
        case guitare:
        {
            // A cut needs b[2] above b[3] − 1. With b[2] 1 dB over b[3], t = 2 gives −2 dB in the
            // lows, and the mid formula gives 3.6, rounded to 4.
            const double t = valides ? terme ((b[2] - b[3]) + 1.0) : -1.0;
            g.grave = t > 0.0 ? -arrondirBorne (1.0, t, 0.5, 1.0, 3.0) : 0.0;
            g.medium = arrondirBorne (2.0, terme (3.0 - (b[3] - b[2])), 0.4, 1.0, 4.0);
            g.aigu = arrondirBorne (1.0, terme (-10.0 - (b[5] - b[3])), 0.25, 0.0, 2.0);
            break;
        }
        case lead:
            g.medium = arrondirBorne (2.0, terme (-8.0 - (b[4] - b[3])), 0.4, 1.0, 3.0);
            g.aigu = arrondirBorne (1.0, terme (-12.0 - (b[5] - b[3])), 0.2, 0.0, 2.0);
            break;
        case accords:
        {
            const double h = valides ? terme ((b[2] - b[3]) + 2.0) : -1.0;
            g.grave = h > 0.0 ? -arrondirBorne (1.0, h, 0.4, 1.0, 3.0) : 0.0;
            g.medium = arrondirBorne (0.0, terme (-12.0 - (b[4] - b[3])), 0.2, 0.0, 2.0);
            g.aigu = arrondirBorne (2.0, terme (-20.0 - (b[5] - b[3])), 0.2, 1.0, 3.0);
            break;
        }
        case effets:
            g.aigu = 1.0;
            break;
        case bus:
            g.grave = arrondirBorne (1.0, terme (-4.3 - b[1]), 0.3, 0.0, 2.0);
            g.medium = arrondirBorne (1.0, terme (-15.8 - b[4]), 0.3, 0.0, 2.0);
            g.aigu = arrondirBorne (1.0, terme (-17.0 - b[5]), 0.3, 0.0, 2.0);
            break;
        case master:
            // The references are those of bus, but no gain passes 1 dB: b[1] = −8.3 gives +1 here
            // and +2 for bus.
            g.grave = arrondirBorne (0.0, terme (-4.3 - b[1]), 0.3, 0.0, 1.0);
            g.medium = arrondirBorne (0.0, terme (-15.8 - b[4]), 0.3, 0.0, 1.0);
            g.aigu = arrondirBorne (1.0, terme (-17.0 - b[5]), 0.3, 0.0, 1.0);
            break;
        case voixOuInstrument:
            g.medium = 1.0;
            g.aigu = 1.0;
            break;
        // instrument has no case of its own and ends here with a flat equaliser.
        default:
            break;
    }

    return g;
}

// +0 for a zero of either sign.
float sansZeroNegatif (double x)
{
    return x == 0.0 ? 0.0f : (float) x;
}
} // namespace

// Limits first, then rounds, with halves going away from zero. Whole-number bounds therefore hold
// for the result too. A NaN would pass both comparisons, which is why the terms are filtered
// beforehand.
double arrondirBorne (double base, double terme, double pente, double bas, double haut)
{
    const double x = base + terme * pente;
    return std::round (x > haut ? haut : (x < bas ? bas : x));
}

Consigne choisirConsigne (int categorie, const double (&bandes)[Bilan::nbBandes], bool mesuresValides)
{
    // Any number outside the named range becomes instrument, which keeps the index inside the
    // table.
    const int ligne = categorie >= voix && categorie <= voixOuInstrument ? categorie : instrument;
    const Gains g = gainsDe (ligne, bandes, mesuresValides);
    const Choix& c = choix[ligne];

    Consigne resultat;
    resultat.reglages.passeHaut = c.passeHaut;
    resultat.reglages.freqGrave = c.freqGrave;
    resultat.reglages.freqMedium = c.freqMedium;
    resultat.reglages.gainGrave = sansZeroNegatif (g.grave);
    resultat.reglages.gainMedium = sansZeroNegatif (g.medium);
    resultat.reglages.gainAigu = sansZeroNegatif (g.aigu);
    resultat.couleurCible = c.couleurCible;
    resultat.microPermis = c.microPermis;
    resultat.gainMax = c.gainMax;
    return resultat;
}
} // namespace morvane::autoreglage
