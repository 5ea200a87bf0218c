/*
 * Checks three numeric pieces in isolation: gated loudness, the percentile and the FFT. The first
 * two use cases small enough to work out by hand. The FFT is held to two references: plain radix-2
 * loops that it must match exactly, and the direct sum that it must match within 1e-9. The first
 * catches a change in rounding, the second an error that both radix-2 forms would share, such as
 * wrong tables.
 */
#include "autoreglage/Fft.h"
#include "autoreglage/PortailSonie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>

using namespace morvane::autoreglage;

namespace
{
    // Mean square of a block at the given loudness.
    double bloc (double lufs)
    {
        // Inverse of loudness = 10 log10 (z) − 0.691: −20 LUFS gives 10^−1.9309, about 0.0117.
        return std::pow (10.0, (lufs + 0.691) / 10.0);
    }
}

TEST (EcouteCalculs, PortailSonie)
{
    struct Cas
    {
        std::vector<double> lufs;
        // Offset in dB of the relative gate from the loudness of the blocks that passed the −70
        // gate.
        double relatif;
        double sonie;
        // Positions in the input of the blocks kept by both gates, in rising order.
        std::vector<int> indices;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Cas cas[] = {
        { {}, -10.0, -inf, {} },
        { { -80.0, -75.0, -70.0 }, -10.0, -inf, {} },               // −70 itself does not pass
        { { -20.0 }, -10.0, -20.0, { 0 } },
        { { -20.0, -20.0, -80.0, -20.0 }, -10.0, -20.0, { 0, 1, 3 } },
        // Γ of −20 and −40 is −22.99: the relative gate at −32.99 drops −40.
        { { -20.0, -40.0 }, -10.0, -20.0, { 0 } },
        // At −20 dB the same −40 block stays.
        { { -20.0, -40.0 }, -20.0, 10.0 * std::log10 ((bloc (-20.0) + bloc (-40.0)) / 2.0) - 0.691, { 0, 1 } },
    };
    for (const auto& c : cas)
    {
        // −80 in the table is a marker for digital silence: it becomes a mean square of exactly 0,
        // whose logarithm is −∞.
        std::vector<double> z;
        for (double l : c.lufs)
            z.push_back (l == -80.0 ? 0.0 : bloc (l));
        const auto [sonie, indices] = portailSonie (z, c.relatif);
        // −∞ minus itself is NaN, so a tolerance has no meaning there and the comparison is exact.
        if (std::isinf (c.sonie))
            EXPECT_EQ (sonie, c.sonie);
        else
            EXPECT_NEAR (sonie, c.sonie, 1e-9);
        EXPECT_EQ (indices, c.indices);
    }
}

TEST (EcouteCalculs, Centile)
{
    EXPECT_TRUE (std::isnan (centile ({}, 0.5)));
    EXPECT_EQ (centile ({ 3.0 }, 0.95), 3.0);
    EXPECT_EQ (centile ({ 4.0, 1.0, 3.0, 2.0, 5.0 }, 0.5), 3.0);        // sorted first
    // The value is interpolated at position p × (n − 1) of the sorted list: 0.95 × 4 = 3.8 gives 4
    // + 0.8 × (5 − 4) = 4.8, and 0.1 × 4 = 0.4 gives 1.4.
    EXPECT_DOUBLE_EQ (centile ({ 1.0, 2.0, 3.0, 4.0, 5.0 }, 0.95), 4.8);
    EXPECT_DOUBLE_EQ (centile ({ 1.0, 2.0, 3.0, 4.0, 5.0 }, 0.1), 1.4);
    EXPECT_EQ (centile ({ 1.0, 2.0 }, 0.0), 1.0);
    EXPECT_EQ (centile ({ 1.0, 2.0 }, 1.0), 2.0);
}

TEST (EcouteCalculs, FftIdentiqueAuxPapillonsEnOrdre)
{
    // The stages fused two by two give, bit for bit, the plain radix-2
    // loops: for each stage K, each i < K, each j = i, i + 2K, …
    for (int N : { 2, 4, 8, 16, 32, 1024, 4096 })
    {
        // Sizes 2, 8 and 32 have an odd number of stages, which leaves one without a partner; the
        // other sizes have an even number.
        std::vector<double> cosinus, sinus;
        remplirTablesFft (N, cosinus, sinus);
        std::mt19937 gen ((unsigned) N + 1);
        std::uniform_real_distribution<double> u (-1.0, 1.0);
        std::vector<double> re ((size_t) N), im ((size_t) N);
        for (int i = 0; i < N; ++i)
        {
            re[(size_t) i] = u (gen);
            im[(size_t) i] = u (gen);
        }
        // Input n goes to the index whose bits are those of n reversed.
        int bits = 0;
        while ((1 << bits) < N)
            ++bits;
        std::vector<double> xr ((size_t) N), xi ((size_t) N);
        for (int n = 0; n < N; ++n)
        {
            // For N = 8, n = 3 is 011 in binary and goes to 110, index 6.
            int inverse = 0;
            for (int b = 0; b < bits; ++b)
                inverse |= ((n >> b) & 1) << (bits - 1 - b);
            xr[(size_t) inverse] = re[(size_t) n];
            xi[(size_t) inverse] = im[(size_t) n];
        }
        for (int K = 1; K < N; K *= 2)
            for (int i = 0; i < K; ++i)
            {
                // Stage K reads its K factors from index K − 1 on: entry 0 for K = 1, entries 1
                // and 2 for K = 2, entries 3 to 6 for K = 4.
                const double wr = cosinus[(size_t) (K - 1 + i)], wi = sinus[(size_t) (K - 1 + i)];
                for (int j = i; j < N; j += 2 * K)
                {
                    const auto a = (size_t) j, b = (size_t) (j + K);
                    const double tr = wr * xr[b] - wi * xi[b], ti = wr * xi[b] + wi * xr[b];
                    // Index b is written first because it needs the old value at a.
                    xr[b] = xr[a] - tr;
                    xi[b] = xi[a] - ti;
                    xr[a] = xr[a] + tr;
                    xi[a] = xi[a] + ti;
                }
            }
        calculerFft (re, im, cosinus, sinus);
        for (int k = 0; k < N; ++k)
        {
            // Equality is exact, so regrouping the additions on one side only can break it.
            ASSERT_EQ (re[(size_t) k], xr[(size_t) k]) << N << " " << k;
            ASSERT_EQ (im[(size_t) k], xi[(size_t) k]) << N << " " << k;
        }
    }
}

TEST (EcouteCalculs, FftContreLaTransformeeDirecte)
{
    for (int N : { 2, 8, 64, 1024 })
    {
        std::vector<double> cosinus, sinus;
        remplirTablesFft (N, cosinus, sinus);
        std::mt19937 gen ((unsigned) N);
        std::uniform_real_distribution<double> u (-1.0, 1.0);
        std::vector<double> re ((size_t) N), im ((size_t) N);
        for (int i = 0; i < N; ++i)
        {
            re[(size_t) i] = u (gen);
            im[(size_t) i] = u (gen);
        }
        // The transform overwrites its input, which the direct sum still needs.
        const auto x = re;
        const auto y = im;
        calculerFft (re, im, cosinus, sinus);
        for (int k = 0; k < N; ++k)
        {
            // This sum also fixes the convention: a negative exponent and no division by N.
            std::complex<double> s = 0.0;
            for (int n = 0; n < N; ++n)
                s += std::complex<double> (x[(size_t) n], y[(size_t) n]) * std::polar (1.0, -2.0 * M_PI * k * n / N);
            ASSERT_NEAR (re[(size_t) k], s.real(), 1e-9) << N << " " << k;
            ASSERT_NEAR (im[(size_t) k], s.imag(), 1e-9) << N << " " << k;
        }
    }
}
