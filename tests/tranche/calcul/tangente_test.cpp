#include "tranche/calcul/Tangente.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Position of a float on the line of all floats, so that neighbours differ by 1.
std::int64_t rang (float f)
{
    std::int32_t i;
    std::memcpy (&i, &f, sizeof i);
    return i < 0 ? -(std::int64_t) (i & 0x7fffffff) : (std::int64_t) i;
}

float tanhSimple (float x) { return (float) tangenteHyperboliqueSimple ((double) x); }

// tanh in double is accurate to far below one float unit, so rounding it
// gives the correctly rounded single-precision value but in rare ties.
float tanhArrondi (float x) { return (float) std::tanh ((double) x); }
} // namespace

TEST (TangenteHyperbolique, UnChiffreAuPlusDuCorrectementArrondi)
{
    std::int64_t ecarts = 0;
    for (std::uint32_t bits = 0; bits < 0x41300000u; bits += 4099)   // 0 .. 11 in steps of ~4096 floats
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        for (const float v : { x, -x })
        {
            const auto ecart = std::abs (rang (tanhSimple (v)) - rang (tanhArrondi (v)));
            ASSERT_LE (ecart, 1) << v;
            ecarts += ecart;
        }
    }
    EXPECT_LT (ecarts, 10);
}

TEST (TangenteHyperbolique, ValeursParticulieres)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (tanhSimple (0.0f), 0.0f);
    EXPECT_TRUE (std::signbit (tanhSimple (-0.0f)));
    EXPECT_EQ (tanhSimple (1e-30f), 1e-30f);
    EXPECT_EQ (tanhSimple (20.0f), 1.0f);
    EXPECT_EQ (tanhSimple (-1e30f), -1.0f);
    EXPECT_EQ (tanhSimple (inf), 1.0f);
    EXPECT_EQ (tanhSimple (-inf), -1.0f);
    for (const float x : { 0.00390625f, 0.0039062498f, 0.1f, 0.5f, 1.0f, 3.0f, 9.0f, 9.1f })
        EXPECT_EQ (tanhSimple (x), tanhArrondi (x)) << x;
    // The argument is rounded to single precision first.
    EXPECT_EQ (tangenteHyperboliqueSimple (0.1), (double) tanhSimple (0.1f));
}

TEST (TangenteHyperbolique, PaireCommeDeuxScalaires)
{
    for (double x = -12.0; x < 12.0; x += 0.0137)
    {
        const Paire p = tangenteHyperboliqueSimple (Paire (_mm_set_pd (x * 0.37, x)));
        double a, b;
        disperser (p, a, b);
        EXPECT_EQ (a, tangenteHyperboliqueSimple (x));
        EXPECT_EQ (b, tangenteHyperboliqueSimple (x * 0.37));
    }
}
