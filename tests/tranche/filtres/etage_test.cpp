/*
 * Feeds each half-band stage of tableEtages known signals and compares what comes out with sums or
 * constants worked out in the test. EtageDirect recomputes the two conversions from a whole signal
 * at once, while the stage under test gets the same signal in successive calls and must carry its
 * history from one to the next. etagePrepare gives a fresh stage with silent histories, which the
 * direct form assumes. The tests that go through the kernel sets change a choice shared with other
 * code, so they note the set in use and put it back at the end.
 */
#include "tests/commun/BruitUniforme.h"
#include "tranche/calcul/JeuxInstructions.h"
#include "tranche/filtres/EtageDemiBande.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
// The stage's arithmetic written out sample by sample, as the reference for
// the polyphase code: the same sums in the same order, in float.
struct EtageDirect
{
    // Copies the order and the coefficients, so the reference shares no history with the stage it
    // checks.
    explicit EtageDirect (const EtageDemiBande& e) : n (e.n), c (e.coefficients) {}

    // The filter has 2n + 2 symmetric taps, so each coefficient serves two samples: with n = 2 the
    // pairs are x_0 and x_5, x_1 and x_4, x_2 and x_3. Adding the pair before multiplying, and
    // accumulating from the outermost pair inwards, is part of the contract, since another order
    // would round differently in float.
    float filtre (const std::vector<float>& x, long i) const   // x_k = x[i - k]
    {
        float acc = 0.0f;
        for (int k = 0; k <= n; ++k)
            acc += c[(size_t) k] * (lire (x, i - k) + lire (x, i - (2 * n + 1 - k)));
        return acc;
    }

    // Samples before the start of the signal read as 0, like the history of a stage that has not
    // run yet.
    static float lire (const std::vector<float>& x, long i) { return i >= 0 ? x[(size_t) i] : 0.0f; }

    // The stored outputs are 0 where |y| < 1e-30.
    static float eteindre (float y) { return std::abs (y) < 1e-30f ? 0.0f : y; }

    // Each input gives two outputs. The filter is centred n + 0.5 input samples back and the plain
    // copy n samples back, so the two lie half an input sample apart, which is one step of the
    // higher rate.
    std::vector<float> interpoler (const std::vector<float>& x) const
    {
        std::vector<float> y (2 * x.size());
        for (long i = 0; i < (long) x.size(); ++i)
        {
            y[(size_t) (2 * i)] = eteindre (filtre (x, i));
            y[(size_t) (2 * i + 1)] = eteindre (lire (x, i - n));
        }
        return y;
    }

    // Even samples go through the filter and odd ones are only delayed. At the higher rate the
    // filter's centre is at 2i - 2n - 1, and the odd sample i - n - 1 sits at 2(i - n - 1) + 1,
    // the same place, so the two branches add in phase. The factor 0.5 averages them.
    std::vector<float> decimer (const std::vector<float>& x) const
    {
        std::vector<float> pairs (x.size() / 2), impairs (x.size() / 2), y (x.size() / 2);
        for (size_t i = 0; i < y.size(); ++i)
        {
            pairs[i] = x[2 * i];
            impairs[i] = x[2 * i + 1];
        }
        for (long i = 0; i < (long) y.size(); ++i)
            y[(size_t) i] = eteindre (0.5f * (filtre (pairs, i) + lire (impairs, i - n - 1)));
        return y;
    }

    int n;
    std::vector<float> c;
};

// Design comes before allocation because the history sizes follow from n.
EtageDemiBande etagePrepare (int j)
{
    EtageDemiBande e;
    e.concevoir (tableEtages[j].n, tableEtages[j].attenuationDb);
    e.allouer();
    return e;
}

// The lengths of the calls a stage is fed in turn: short and odd ones, and
// ones around and up to the widest vectors' and the longest call's.
const std::vector<int> longueursCourtes = { 1, 3, 4, 5, 17, 32, 2, 31, 7 };
// These add up to 909, so a run of 2000 samples goes through the list twice and starts a third
// pass.
const std::vector<int> longueursLongues = { 37, 16, 256, 15, 64, 1, 33, 128, 47, 255, 48, 9 };
} // namespace

TEST (EtageDemiBande, BesselI0)
{
    // The first term of the series is 1 and the others vanish at 0, so equality is exact there. At
    // 10 the ratio is tested, because 1e-14 is finer than the spacing of doubles near 2816.
    EXPECT_EQ (besselI0 (0.0), 1.0);
    EXPECT_NEAR (besselI0 (1.0), 1.2660658777520082, 1e-15);
    EXPECT_NEAR (besselI0 (10.0) / 2815.716628466254, 1.0, 1e-14);
}

TEST (EtageDemiBande, Conception)
{
    for (int j = 0; j < 4; ++j)
    {
        const auto e = etagePrepare (j);
        ASSERT_EQ ((int) e.coefficients.size(), tableEtages[j].n + 1);
        double somme = 0.0;
        for (float c : e.coefficients)
            somme += c;
        // Each coefficient is applied to two samples, so a sum of 0.5 gives the filter a gain of 1
        // at zero frequency.
        EXPECT_NEAR (somme, 0.5, 1e-6) << j;
        // The taps grow toward the centre, the outermost being tiny.
        EXPECT_LT (std::abs (e.coefficients.front()), 0.01f) << j;
        EXPECT_GT (e.coefficients.back(), 0.5f) << j;
        // The filter reaches back 2n + 1 samples and the decimator's delayed branch n + 1; the
        // histories hold that much plus `place`. Index 1 checks that the second channel is
        // allocated too.
        EXPECT_EQ (e.etats[1].interpolation.size(), (size_t) (2 * e.n + 1 + EtageDemiBande::place));
        EXPECT_EQ (e.etats[1].centre.size(), (size_t) (e.n + 1 + EtageDemiBande::place));
    }
}

// The polyphase forms give, bit for bit, the direct sums, whatever the lengths
// of the calls they are fed in, with every set of kernels the processor has,
// for signals of every size down to those whose outputs are flushed to 0.
TEST (EtageDemiBande, PolyphaseEgaleFormeDirecte)
{
    struct Cas
    {
        const std::vector<int>& longueurs;
        int nombre;     // samples in at the lower rate
        float niveau;
    };
    // The third case puts the signal close to the 1e-30 threshold of eteindre, so that flushing
    // takes part in the comparison.
    const Cas table[] = { { longueursCourtes, 4 * 96, 1.0f }, { longueursLongues, 2000, 1.0f },
                          { longueursLongues, 1200, 3.0e-30f }, { longueursCourtes, 300, 1.0e8f } };

    const JeuInstructions enUsage = jeuEnUsage();
    for (const auto jeu : tousLesJeux)
    {
        // A refused set is skipped, not failed.
        if (! choisirJeu (jeu))
            continue;
        for (const auto& cas : table)
            for (int j = 0; j < 4; ++j)
            {
                // Called only when an assertion fails, since the streamed message is not evaluated
                // otherwise.
                const auto lieu = [&]
                {
                    char niveau[32];
                    // %g keeps a level such as 3e-30 readable, where std::to_string would print
                    // 0.000000.
                    std::snprintf (niveau, sizeof niveau, "%g", (double) cas.niveau);
                    return "kernels " + std::to_string ((int) jeu) + ", stage " + std::to_string (j) + ", "
                           + std::to_string (cas.nombre) + " samples of level " + niveau;
                };
                auto e = etagePrepare (j);
                const EtageDirect direct (e);
                auto x = bruitUniforme (cas.nombre, 10u + (unsigned) j);
                for (auto& v : x)
                    v *= cas.niveau;
                const size_t nb = (size_t) cas.longueurs.size();

                std::vector<float> haut (2 * x.size()), bas (x.size());
                size_t fait = 0;
                // The lengths repeat and the last call is cut to what remains. With 300 samples
                // and the short list, two passes take 204, the next eight calls take 95, and the
                // call of 7 becomes a call of 1.
                for (size_t k = 0; fait < x.size(); ++k)
                {
                    const size_t q = std::min<size_t> ((size_t) cas.longueurs[k % nb], x.size() - fait);
                    // q counts inputs here, hence the doubled output offset. Interpolation uses
                    // channel 1 and decimation channel 0.
                    e.interpoler (1, x.data() + fait, haut.data() + 2 * fait, (int) q);
                    fait += q;
                }
                const auto hautDirect = direct.interpoler (x);
                for (size_t i = 0; i < haut.size(); ++i)
                    ASSERT_EQ (haut[i], hautDirect[i]) << lieu() << ", output " << i;

                auto y = bruitUniforme ((int) (2 * x.size()), 20u + (unsigned) j);
                for (auto& v : y)
                    v *= cas.niveau;
                fait = 0;
                for (size_t k = 0; fait < bas.size(); ++k)
                {
                    // Starting four entries further on makes the decimator's first call 17 or 64
                    // long instead of 1 or 37, so the two directions are cut differently.
                    const size_t q = std::min<size_t> ((size_t) cas.longueurs[(k + 4) % nb], bas.size() - fait);
                    // Here q counts outputs, and the call consumes 2q inputs.
                    e.decimer (0, y.data() + 2 * fait, bas.data() + fait, (int) q);
                    fait += q;
                }
                const auto basDirect = direct.decimer (y);
                for (size_t i = 0; i < bas.size(); ++i)
                    ASSERT_EQ (bas[i], basDirect[i]) << lieu() << ", output " << i;
            }
    }
    EXPECT_TRUE (choisirJeu (enUsage));
}

// A call writes its outputs and nothing past them.
TEST (EtageDemiBande, RienApresLesSorties)
{
    const JeuInstructions enUsage = jeuEnUsage();
    for (const auto jeu : tousLesJeux)
    {
        if (! choisirJeu (jeu))
            continue;
        for (int j = 0; j < 4; ++j)
            for (int nombre : { 1, 7, 16, 23, 37, 64, 100, 256 })
            {
                auto e = etagePrepare (j);
                const auto x = bruitUniforme (2 * nombre, 30u + (unsigned) nombre);
                const float temoin = -7.0f;
                // The 64 extra samples hold a marker value that must survive both calls.
                std::vector<float> haut (2 * (size_t) nombre + 64, temoin), bas ((size_t) nombre + 64, temoin);
                e.interpoler (0, x.data(), haut.data(), nombre);
                e.decimer (0, x.data(), bas.data(), nombre);
                for (size_t i = 2 * (size_t) nombre; i < haut.size(); ++i)
                    ASSERT_EQ (haut[i], temoin) << "kernels " << (int) jeu << ", stage " << j << ", " << nombre << " in";
                for (size_t i = (size_t) nombre; i < bas.size(); ++i)
                    ASSERT_EQ (bas[i], temoin) << "kernels " << (int) jeu << ", stage " << j << ", " << nombre << " out";
            }
    }
    EXPECT_TRUE (choisirJeu (enUsage));
}

TEST (EtageDemiBande, ConstanteConservee)
{
    for (int j = 0; j < 4; ++j)
    {
        auto e = etagePrepare (j);
        const std::vector<float> un (64, 1.0f);
        std::vector<float> haut (128), bas (64);
        // The vectors keep only the last block, so the seven before it fill the histories with
        // ones and the start-up transient is not measured.
        for (int bloc = 0; bloc < 8; ++bloc)
        {
            e.interpoler (0, un.data(), haut.data(), 64);
            e.decimer (0, haut.data(), bas.data(), 64);
        }
        for (float v : haut)
            EXPECT_NEAR (v, 1.0f, 2e-6f) << j;
        for (float v : bas)
            EXPECT_NEAR (v, 1.0f, 2e-6f) << j;
    }
}

// Up then down through one stage delays by 4n + 2 samples of the higher rate,
// that is 2n + 1 samples at the lower one; the decimator's centre ring starts
// empty.
TEST (EtageDemiBande, RetardAllerRetour)
{
    for (int j = 0; j < 4; ++j)
    {
        auto e = etagePrepare (j);
        const int n = e.n;
        std::vector<float> x (256, 0.0f), haut (512), bas (256);
        // The impulse leaves room on both sides: the symmetry check below reads from index 12 up
        // to 10 + 4n, which has to stay under 256.
        x[10] = 1.0f;
        e.interpoler (0, x.data(), haut.data(), 256);
        e.decimer (0, haut.data(), bas.data(), 256);

        int plusGrand = 0;
        for (int i = 0; i < 256; ++i)
            if (std::abs (bas[(size_t) i]) > std::abs (bas[(size_t) plusGrand]))
                plusGrand = i;
        EXPECT_EQ (plusGrand, 10 + 2 * n + 1) << j;
        for (int d = 1; d < 2 * n; ++d)
            EXPECT_NEAR (bas[(size_t) (plusGrand + d)], bas[(size_t) (plusGrand - d)], 1e-6f) << j;
    }

    // With the even samples at 0 the filter contributes nothing, and only half the delayed odd
    // branch is left. It gives 0 up to output n and 0.5 from output n + 1, which pins its delay
    // exactly.
    auto e = etagePrepare (0);
    std::vector<float> impairs (2 * 50, 0.0f), y (50);
    for (size_t i = 1; i < impairs.size(); i += 2)
        impairs[i] = 1.0f;
    e.decimer (0, impairs.data(), y.data(), 50);
    for (int i = 0; i <= e.n; ++i)
        EXPECT_EQ (y[(size_t) i], 0.0f) << i;
    EXPECT_EQ (y[(size_t) e.n + 1], 0.5f);
}
