/*
 * Checks a streaming resampler that changes the rate by L/M with 64 taps per phase.
 * concevoirFiltre must fill the coefficients before pousser yields any output; pousser then
 * appends to the caller's vector and keeps its history and counters from call to call, until
 * reinitialiser starts a new stream. The tests hold it to exact output counts, to results that do
 * not depend on block size, and to output m lying at input position m·M/L with no added delay.
 */
#include "tests/commun/BruitUniforme.h"
#include "autoreglage/Reechantillonneur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace morvane::autoreglage;

namespace
{
    // Runs the whole input through a new resampler in one push, so no state passes from one call
    // of this helper to the next.
    std::vector<float> reechantillonner (int L, int M, const std::vector<float>& entree)
    {
        Reechantillonneur r;
        EXPECT_TRUE (concevoirFiltre (r, L, M));
        std::vector<float> sortie;
        r.pousser (entree.data(), (int) entree.size(), sortie);
        return sortie;
    }

    // Outputs m that a run of n inputs produces: floor(m·M/L) + 32 < n.
    int64_t sortiesAttendues (int L, int M, int64_t n)
    {
        // Output m needs 32 inputs after its own position. For 160/147 and n = 33, m = 0 and m = 1
        // both sit at input 0 and pass, while m = 2 sits at input 1 and needs a 34th input, so the
        // count is 2.
        int64_t m = 0;
        while ((m * M) / L + 32 < n)
            ++m;
        return m;
    }
}

// Without a design the coefficient table is empty, and pousser takes the input without producing
// output.
TEST (Reechantillonneur, ConstructionInerte)
{
    Reechantillonneur r;
    EXPECT_EQ (r.facteurHaut, 1);
    EXPECT_EQ (r.facteurBas, 1);
    EXPECT_EQ (r.coefsParPhase, 64);
    EXPECT_TRUE (r.coefficients.empty());
    std::vector<float> sortie;
    const float x[100] = {};
    r.pousser (x, 100, sortie);
    EXPECT_TRUE (sortie.empty());
}

// The table holds 64 taps for each of the L phases, phase j starting at index 64·j. The history is
// twice the tap count.
TEST (Reechantillonneur, ConceptionDimensionneLesTables)
{
    Reechantillonneur r;
    ASSERT_TRUE (concevoirFiltre (r, 160, 147));
    EXPECT_EQ (r.facteurHaut, 160);
    EXPECT_EQ (r.facteurBas, 147);
    EXPECT_EQ (r.coefficients.size(), 160u * 64u);
    EXPECT_EQ (r.historique.size(), 128u);
    EXPECT_EQ (r.position, 0);
    EXPECT_EQ (r.nbEntrees, 0);
    EXPECT_EQ (r.nbSorties, 0);

    // Every phase has a DC gain of 1 up to the float rounding of its taps.
    for (int j = 0; j < 160; ++j)
    {
        double s = 0.0;
        for (int k = 0; k < 64; ++k)
            s += r.coefficients[(size_t) (j * 64 + k)];
        // If the sums differed between phases, a constant input would come out with a ripple that
        // follows the phase.
        EXPECT_NEAR (s, 1.0, 1e-6) << "phase " << j;
    }
}

// Both factors must lie in 1 … 1024.
TEST (Reechantillonneur, FacteursHorsLimitesRefuses)
{
    const int cas[][2] = { { 0, 1 }, { 1, 0 }, { -3, 4 }, { 3, -4 }, { 1025, 1 }, { 1, 1025 }, { 0, 0 } };
    for (const auto& c : cas)
    {
        Reechantillonneur r;
        // A valid design comes first, to show that a refused one clears the table and does not
        // leave the old filter running.
        concevoirFiltre (r, 160, 147);
        EXPECT_FALSE (concevoirFiltre (r, c[0], c[1])) << c[0] << "/" << c[1];
        EXPECT_TRUE (r.coefficients.empty());
        std::vector<float> sortie;
        const float x[200] = { 1.0f };
        r.pousser (x, 200, sortie);
        EXPECT_TRUE (sortie.empty());
    }
    Reechantillonneur r;
    // The upper limit is included, and the factors need not be in lowest terms.
    EXPECT_TRUE (concevoirFiltre (r, 1024, 1024));
}

// At 1/1 output m matches input m, so the filter's delay is already taken out. The last 32 inputs
// serve only as look-ahead, which leaves 968 outputs.
TEST (Reechantillonneur, UnSurUnRecopieLEntree)
{
    const auto x = bruitUniforme (1000, 1);
    const auto y = reechantillonner (1, 1, x);
    ASSERT_EQ (y.size(), 1000u - 32u);
    for (size_t m = 0; m < y.size(); ++m)
        ASSERT_NEAR (y[m], x[m], 1e-6f) << m;
}

TEST (Reechantillonneur, NombreDeSortiesExact)
{
    const int cas[][2] = { { 160, 147 }, { 3, 4 }, { 3, 2 }, { 1, 2 }, { 1, 1 }, { 12, 1 } };
    for (const auto& c : cas)
    {
        // 32 inputs give nothing and 33 give the first output, so these two lengths straddle the
        // start.
        for (int64_t n : { 0, 1, 32, 33, 100, 4410 })
        {
            const auto y = reechantillonner (c[0], c[1], bruitUniforme ((int) n, 2));
            EXPECT_EQ ((int64_t) y.size(), sortiesAttendues (c[0], c[1], n)) << c[0] << "/" << c[1] << " n=" << n;
        }
    }
    // One second at 44.1 kHz gives 47966 outputs and not 48000, because the last 32 inputs have no
    // outputs of their own yet.
    EXPECT_EQ (reechantillonner (160, 147, std::vector<float> (44100)).size(), (size_t) sortiesAttendues (160, 147, 44100));
}

// The samples are compared for exact equality, so the sums must run in the same order wherever a
// block ends. Blocks of 1 and 7 are shorter than the look-ahead, and 4096 is far longer than the
// history.
TEST (Reechantillonneur, DecoupageSansEffet)
{
    const auto x = bruitUniforme (44100, 3);
    const auto entier = reechantillonner (160, 147, x);

    for (int taille : { 1, 7, 64, 1000, 4096 })
    {
        Reechantillonneur r;
        concevoirFiltre (r, 160, 147);
        std::vector<float> morceaux;
        // The last block may be short: with 64 per block, 44100 inputs leave 4 at the end.
        for (int debut = 0; debut < (int) x.size(); debut += taille)
            r.pousser (x.data() + debut, std::min (taille, (int) x.size() - debut), morceaux);
        ASSERT_EQ (morceaux.size(), entier.size()) << taille;
        for (size_t m = 0; m < entier.size(); ++m)
            ASSERT_EQ (morceaux[m], entier[m]) << "taille " << taille << " sortie " << m;
    }
}

TEST (Reechantillonneur, ConstanteRestituee)
{
    const int cas[][2] = { { 160, 147 }, { 3, 4 }, { 3, 2 }, { 1, 2 } };
    for (const auto& c : cas)
    {
        const int L = c[0], M = c[1];
        const auto y = reechantillonner (L, M, std::vector<float> (3000, 1.0f));
        // Counts the outputs whose taps reach before the first input. They must differ from 1,
        // which shows that the stream starts from silence; at 3/2 these are outputs 0 to 46.
        int differentes = 0;
        for (size_t m = 0; m < y.size(); ++m)
        {
            // Output m is computed from inputs floor(m·M/L) − 31 … floor(m·M/L) + 32.
            const int64_t premiere = (int64_t (m) * M) / L - 31;
            if (premiere >= 0)
                ASSERT_NEAR (y[m], 1.0f, 2e-6f) << L << "/" << M << " m=" << m;
            else
                differentes += std::abs (y[m] - 1.0f) > 1e-4f;
        }
        EXPECT_GT (differentes, 0) << L << "/" << M;
    }
}

TEST (Reechantillonneur, DemiCalculeUneEntreeSurDeux)
{
    // A band-limited input (well below 96 kHz at 384 kHz) comes out as its
    // even-indexed samples.
    const double fs = 384000.0;
    std::vector<float> x (4000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) (0.5 * std::sin (2.0 * M_PI * 10000.0 * i / fs) + 0.3 * std::sin (2.0 * M_PI * 47000.0 * i / fs + 1.0));
    const auto y = reechantillonner (1, 2, x);
    ASSERT_EQ (y.size(), (size_t) sortiesAttendues (1, 2, 4000));
    // From m = 40 the first input used is 80 − 31 = 49, well clear of the silence before the
    // stream.
    for (size_t m = 40; m < y.size(); ++m)
        ASSERT_NEAR (y[m], x[2 * m], 1e-3f) << m;
}

// The second run matches the first only if the old history is gone as well as the counters. The
// coefficients survive, since no new design is made.
TEST (Reechantillonneur, ReinitialiserRedemarreLeFlux)
{
    const auto x = bruitUniforme (5000, 4);
    Reechantillonneur r;
    concevoirFiltre (r, 3, 2);
    std::vector<float> premier, second;
    r.pousser (x.data(), 5000, premier);
    r.reinitialiser();
    EXPECT_EQ (r.nbEntrees, 0);
    EXPECT_EQ (r.nbSorties, 0);
    EXPECT_EQ (r.position, 0);
    r.pousser (x.data(), 5000, second);
    EXPECT_EQ (premier, second);
}

TEST (Reechantillonneur, BesselI0)
{
    // Reference values of I0.
    const double cas[][2] = { { 0.0, 1.0 }, { 1.0, 1.2660658777520082 }, { 5.0, 27.239871823604442 },
                              { 7.85726, 374.16456274867295 } };
    // The ratio makes the bound relative, so one tolerance suits values from 1 to 374.
    for (const auto& c : cas)
        EXPECT_NEAR (besselI0Filtre (c[0]) / c[1], 1.0, 1e-8) << c[0];
}
