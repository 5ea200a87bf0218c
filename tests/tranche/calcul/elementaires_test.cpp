/*
 * Pins down the small numeric helpers: curve, smoothing, clamping, clearing of bad states, delay
 * lines and ramps. Some return a value; others, such as retarderBloc, lisser and avancerRampe,
 * change their arguments in place, so the tests read that state after the call.
 */
#include "tranche/calcul/Elementaires.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
const double plusInfini = std::numeric_limits<double>::infinity();
const double nonNombre = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST (Tranche, FonctionsElementaires)
{
    EXPECT_EQ (courbeCosinus (-1.0), 0.0);
    EXPECT_EQ (courbeCosinus (0.0), 0.0);
    EXPECT_NEAR (courbeCosinus (0.5), 0.5, 1e-15);
    EXPECT_EQ (courbeCosinus (1.0), 1.0);
    EXPECT_EQ (courbeCosinus (2.0), 1.0);

    // With a coefficient of 1 lisser lands in one step, so a time of zero or less means no
    // smoothing. Otherwise 0.01 s at 48000 Hz is 480 samples, hence the 1/480.
    EXPECT_EQ (coefLissage (0.0, 48000.0), 1.0);
    EXPECT_EQ (coefLissage (-1.0, 48000.0), 1.0);
    EXPECT_DOUBLE_EQ (coefLissage (0.01, 48000.0), 1.0 - std::exp (-1.0 / 480.0));

    // The last argument is returned for NaN and is not itself clamped: 7 lies outside -1..1.
    // Infinity is clamped like a large number.
    EXPECT_EQ (borner (nonNombre, -1.0, 1.0, 7.0), 7.0);
    EXPECT_EQ (borner (-5.0, -1.0, 1.0, 7.0), -1.0);
    EXPECT_EQ (borner (5.0, -1.0, 1.0, 7.0), 1.0);
    EXPECT_EQ (borner (plusInfini, -1.0, 1.0, 7.0), 1.0);
    EXPECT_EQ (borner (0.5, -1.0, 1.0, 7.0), 0.5);

    EXPECT_EQ (eteindreDenormal (9e-31), 0.0f);
    EXPECT_EQ (eteindreDenormal (-9e-31), 0.0f);
    EXPECT_EQ (eteindreDenormal (2e-30), 2e-30f);

    // States out of range are reset to 0, not clamped: -2e15 does not become -1e15. The limit 1e15
    // is itself rejected, while -9e14 passes.
    for (const auto& [avant, apres] : { std::pair { 1e15, 0.0 }, { -2e15, 0.0 }, { nonNombre, 0.0 }, { plusInfini, 0.0 },
                                       { 1e-31, 0.0 }, { 0.5, 0.5 }, { -9e14, -9e14 }, { 1e-29, 1e-29 } })
    {
        double x = avant;
        assainirEtat (x);
        EXPECT_EQ (x, apres) << avant;
    }
}

// A delay line run a block at a time leaves the signal, the line and its
// position as the same samples run one at a time: for lines shorter and
// longer than the blocks, from every starting position.
TEST (Tranche, RetardParBlocs)
{
    struct Cas
    {
        int longueur;
        std::vector<int> blocs;
    };
    const Cas table[] = {
        { 1, { 1, 7, 64, 2 } },        { 2, { 512, 1, 3, 2, 511 } }, { 6, { 512, 5, 6, 7, 1, 37 } },
        { 19, { 64, 19, 18, 20, 1 } }, { 29, { 64, 2, 14, 29, 60 } }, { 104, { 32, 7, 104, 1, 31, 103, 32 } },
    };
    // The step is at least 1, since 2 / 5 is 0 and the loop would never end. A line of 104 starts
    // at 0, 20, 40, 60, 80 and 100.
    for (const auto& cas : table)
        for (int depart = 0; depart < cas.longueur; depart += std::max (1, cas.longueur / 5))
        {
            std::vector<float> ligne ((size_t) cas.longueur), ligneUnParUn;
            // Old contents are negative and distinct while the signal counts up from 0 across
            // blocks, so a misplaced sample cannot pass for another.
            for (int i = 0; i < cas.longueur; ++i)
                ligne[(size_t) i] = -1.0f - (float) i;
            ligneUnParUn = ligne;
            int position = depart, positionUnParUn = depart;
            float suite = 0.0f;
            for (int bloc : cas.blocs)
            {
                std::vector<float> signal ((size_t) bloc), unParUn;
                for (auto& x : signal)
                    x = suite++;
                unParUn = signal;
                retarderBloc (ligne, position, signal.data(), bloc);
                for (auto& x : unParUn)
                {
                    // Here the caller moves the position and wraps it; retarderBloc does both
                    // itself.
                    x = retarder (ligneUnParUn, positionUnParUn, x);
                    if (++positionUnParUn == cas.longueur)
                        positionUnParUn = 0;
                }
                const auto lieu = "line of " + std::to_string (cas.longueur) + " from " + std::to_string (depart)
                                  + ", block of " + std::to_string (bloc);
                ASSERT_EQ (signal, unParUn) << lieu;
                // A wrong line would otherwise show in the signal only in a later block.
                ASSERT_EQ (ligne, ligneUnParUn) << lieu;
                ASSERT_EQ (position, positionUnParUn) << lieu;
            }
        }
}

TEST (Tranche, LissageEtRampes)
{
    double v = 0.0;
    lisser (v, 1.0, 0.5);
    EXPECT_EQ (v, 0.5);
    // Half a step would leave 2.5e-7 to go; lisser lands exactly on the target instead.
    v = 1.0 - 5e-7;
    lisser (v, 1.0, 0.5);
    EXPECT_EQ (v, 1.0);

    // The step is fixed and stops at the target: 0.9 + 0.25 gives 1, not 1.15. With the target at
    // 0 the same step goes down.
    Rampe r { 0.9, 1.0 };
    avancerRampe (r, 0.25);
    EXPECT_EQ (r.position, 1.0);
    r.cible = 0.0;
    avancerRampe (r, 0.25);
    EXPECT_EQ (r.position, 0.75);
}
