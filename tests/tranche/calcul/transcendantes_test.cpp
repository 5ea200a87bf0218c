#include "tranche/calcul/JeuxInstructions.h"
#include "tranche/calcul/Transcendantes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The chain's own exponentials, logarithms, trigonometric and hyperbolic
// functions against the C library's extended-precision ones (64-bit
// mantissa, so their own error is a few thousandths of a unit in the last
// place of a double): the largest error in units in the last place over
// ranges of arguments, the ones the chain uses among them, and the values
// at the ends of the range.
namespace
{
constexpr double infini = std::numeric_limits<double>::infinity();
constexpr double pasUnNombre = std::numeric_limits<double>::quiet_NaN();

// The error of y against the exact value v, in units in the last place of
// the double nearest to v.
double erreurUlp (double y, long double v)
{
    const double proche = (double) v;
    const double a = std::abs (proche);
    const double ulp = a < 0x1p-1021 ? 0x1p-1074 : std::ldexp (1.0, std::ilogb (a) - 52);
    return (double) (std::abs ((long double) y - v) / ulp);
}

struct PlageEssai
{
    const char* nom;
    double (*f) (double);
    long double (*exacte) (long double);
    double bas, haut;
    bool logarithmique;     // arguments spread evenly in log |x| rather than in x
    double erreurMax;       // ulp
};

long double dixPuissance (long double x) { return std::pow (10.0L, x); }
long double expL (long double x) { return std::exp (x); }
long double logL (long double x) { return std::log (x); }
long double log10L (long double x) { return std::log10 (x); }
// The trigonometric references reduce their argument themselves: some C
// libraries' extended functions use the x87 instructions, whose reduction
// by pi is coarse near multiples of pi / 2. x = k pi / 2 + r, pi / 2 in three
// parts (k times the first two is exact for |k| < 2^20).
struct ReduitL
{
    long double r;
    int quadrant;
};

ReduitL reduireL (long double x)
{
    const long double k = std::nearbyint (x * 0x1.45f306dc9c882a54p-1L);
    const long double r = ((x - k * 0x1.921fb54400000000p+0L) - k * 0x1.0b4611a600000000p-34L)
                          - k * 0x1.3198a2e03707344ap-69L;
    return { r, (int) ((long long) k & 3) };
}

long double sinL (long double x)
{
    const auto d = reduireL (x);
    const long double s = d.quadrant % 2 == 0 ? std::sin (d.r) : std::cos (d.r);
    return d.quadrant < 2 ? s : -s;
}

long double cosL (long double x)
{
    const auto d = reduireL (x);
    const long double c = d.quadrant % 2 == 0 ? std::cos (d.r) : std::sin (d.r);
    return d.quadrant == 0 || d.quadrant == 3 ? c : -c;
}

long double tanL (long double x)
{
    const auto d = reduireL (x);
    return d.quadrant % 2 == 0 ? std::tan (d.r) : -1.0L / std::tan (d.r);
}
long double sinhL (long double x) { return std::sinh (x); }
long double asinhL (long double x) { return std::asinh (x); }
long double tanhL (long double x) { return std::tanh (x); }
double exponentielleNegative (double x) { return exponentielle (-x); }
long double expNegativeL (long double x) { return std::exp (-x); }

const PlageEssai plagesEssai[] = {
    { "exp", exponentielle, expL, -745.0, 709.7, false, 1.0 },
    { "exp near 0", exponentielle, expL, -1.0, 1.0, false, 1.0 },
    { "exp of the smoothing coefficients", exponentielleNegative, expNegativeL, 1e-7, 1e-2, true, 1.0 },
    { "10^x", puissanceDix, dixPuissance, -323.0, 308.0, false, 1.0 },
    { "10^x of gains in dB / 20", puissanceDix, dixPuissance, -10.0, 4.0, false, 1.0 },
    { "ln", logarithme, logL, 1e-300, 1e300, true, 1.0 },
    { "ln near 1", logarithme, logL, 0.7, 1.42, false, 1.0 },
    { "ln of subnormals", logarithme, logL, 1e-320, 1e-308, true, 1.0 },
    { "log10", logarithmeDecimal, log10L, 1e-300, 1e300, true, 1.0 },
    { "log10 of loudness ratios", logarithmeDecimal, log10L, 1e-6, 1e6, true, 1.0 },
    { "log10 near 1", logarithmeDecimal, log10L, 0.9, 1.1, false, 1.0 },
    { "sin", sinus, sinL, -200.0, 200.0, false, 1.0 },
    { "sin near 0", sinus, sinL, 1e-300, 0.8, true, 1.0 },
    { "sin far out", sinus, sinL, -1.6e6, 1.6e6, false, 1.0 },
    { "cos", cosinus, cosL, -200.0, 200.0, false, 1.0 },
    { "cos of the ramps, pi times 0 .. 1", cosinus, cosL, 0.0, 3.1415926535897931, false, 1.0 },
    { "tan", tangente, tanL, -200.0, 200.0, false, 1.0 },
    { "tan of the prewarps, pi f / fs", tangente, tanL, 1e-7, 1.5707, true, 1.0 },
    { "sinh", sinusHyperbolique, sinhL, -710.0, 710.0, false, 1.0 },
    { "sinh near 0", sinusHyperbolique, sinhL, 1e-300, 3.0, true, 1.0 },
    { "asinh", argumentSinusHyperbolique, asinhL, 1e-300, 1e300, true, 1.5 },
    { "asinh near 1", argumentSinusHyperbolique, asinhL, -3.0, 3.0, false, 1.5 },
    { "tanh", tangenteHyperbolique, tanhL, -30.0, 30.0, false, 1.0 },
    { "tanh near 0", tangenteHyperbolique, tanhL, 1e-300, 3.0, true, 1.0 },
};
} // namespace

TEST (Transcendantes, ErreurSousLaBorneSurChaquePlage)
{
    constexpr int nombre = 200000;
    for (const auto& p : plagesEssai)
    {
        std::uint64_t alea = 0x9e3779b97f4a7c15ull;
        double pire = 0.0, argumentPire = 0.0;
        for (int i = 0; i < nombre; ++i)
        {
            alea = alea * 6364136223846793005ull + 1442695040888963407ull;
            const double u = (double) (alea >> 11) * 0x1p-53;
            const double x = p.logarithmique ? std::exp (std::log (p.bas) + u * (std::log (p.haut) - std::log (p.bas)))
                                             : p.bas + u * (p.haut - p.bas);
            const double e = erreurUlp (p.f (x), p.exacte ((long double) x));
            if (! (e <= pire))
            {
                pire = e;
                argumentPire = x;
            }
        }
        EXPECT_LE (pire, p.erreurMax) << p.nom << ": worst at x = " << argumentPire;
        std::printf ("%-36s largest error %.3f ulp (x = %.17g)\n", p.nom, pire, argumentPire);
    }
}

TEST (Transcendantes, ValeursAuxBornes)
{
    struct Cas
    {
        const char* nom;
        double obtenu, attendu;
    };
    const Cas cas[] = {
        { "exp 0", exponentielle (0.0), 1.0 },
        { "exp -inf", exponentielle (-infini), 0.0 },
        { "exp inf", exponentielle (infini), infini },
        { "exp 710", exponentielle (710.0), infini },
        { "exp -746", exponentielle (-746.0), 0.0 },
        { "exp -745", exponentielle (-745.0), 0x1p-1074 },
        { "10^0", puissanceDix (0.0), 1.0 },
        { "10^1", puissanceDix (1.0), 10.0 },
        { "10^2", puissanceDix (2.0), 100.0 },
        { "10^-1", puissanceDix (-1.0), 0.1 },
        { "10^309", puissanceDix (309.0), infini },
        { "10^-330", puissanceDix (-330.0), 0.0 },
        { "10^inf", puissanceDix (infini), infini },
        { "10^-inf", puissanceDix (-infini), 0.0 },
        { "ln 1", logarithme (1.0), 0.0 },
        { "ln 0", logarithme (0.0), -infini },
        { "ln -0", logarithme (-0.0), -infini },
        { "ln inf", logarithme (infini), infini },
        { "log10 1", logarithmeDecimal (1.0), 0.0 },
        { "log10 10", logarithmeDecimal (10.0), 1.0 },
        { "log10 0", logarithmeDecimal (0.0), -infini },
        { "log10 inf", logarithmeDecimal (infini), infini },
        { "sin 0", sinus (0.0), 0.0 },
        { "cos 0", cosinus (0.0), 1.0 },
        { "tan 0", tangente (0.0), 0.0 },
        { "sinh 0", sinusHyperbolique (0.0), 0.0 },
        { "sinh 711", sinusHyperbolique (711.0), infini },
        { "sinh -711", sinusHyperbolique (-711.0), -infini },
        { "asinh 0", argumentSinusHyperbolique (0.0), 0.0 },
        { "tanh 0", tangenteHyperbolique (0.0), 0.0 },
        { "tanh 30", tangenteHyperbolique (30.0), 1.0 },
        { "tanh -inf", tangenteHyperbolique (-infini), -1.0 },
    };
    for (const auto& c : cas)
        EXPECT_EQ (c.obtenu, c.attendu) << c.nom;

    // Odd functions keep the sign of zero.
    for (auto f : { sinus, tangente, sinusHyperbolique, argumentSinusHyperbolique, tangenteHyperbolique })
        EXPECT_TRUE (std::signbit (f (-0.0)));

    // Not a number where there is no value, and through every function.
    for (double x : { -1.0, -infini, -1e-300 })
    {
        EXPECT_TRUE (std::isnan (logarithme (x))) << x;
        EXPECT_TRUE (std::isnan (logarithmeDecimal (x))) << x;
    }
    for (double x : { infini, -infini, 2e6 })
    {
        EXPECT_TRUE (std::isnan (sinus (x))) << x;
        EXPECT_TRUE (std::isnan (cosinus (x))) << x;
        EXPECT_TRUE (std::isnan (tangente (x))) << x;
    }
    for (auto f : { exponentielle, puissanceDix, logarithme, logarithmeDecimal, sinus, cosinus, tangente,
                    sinusHyperbolique, argumentSinusHyperbolique, tangenteHyperbolique })
        EXPECT_TRUE (std::isnan (f (pasUnNombre)));
}

// The functions over arrays, with every set of kernels the processor has,
// give the bits of the functions of one value, at every length of a piece
// and with values at the ends of the range mixed among ordinary ones.
TEST (Transcendantes, TableauxMemesBitsQueUnParUn)
{
    const double bords[] = { 0.0, -0.0, 1.0, pasUnNombre, infini, -infini, 1e-310, -1e-310, -307.0, 308.0, -307.5,
                             308.3, 309.0, -330.0, 0x1p-1022, std::numeric_limits<double>::max(), -1.0, 1e300 };
    std::vector<double> exposants, rapports;
    std::uint64_t alea = 12345;
    for (int i = 0; i < 400; ++i)
    {
        alea = alea * 6364136223846793005ull + 1442695040888963407ull;
        const double u = (double) (alea >> 11) * 0x1p-53;
        const bool bord = i % 7 == 3;
        exposants.push_back (bord ? bords[(size_t) i % std::size (bords)] : -8.0 + 10.0 * u);
        rapports.push_back (bord ? bords[(size_t) (i / 3) % std::size (bords)] : std::exp (-30.0 + 60.0 * u));
    }

    const auto memesBits = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    const JeuInstructions enUsage = jeuEnUsage();
    for (const auto jeu : tousLesJeux)
    {
        if (! choisirJeu (jeu))
            continue;
        for (int debut = 0; debut < 7; ++debut)
            for (int n = 0; n <= 33; ++n)
            {
                double y[40];
                noyauxTranscendantes().puissancesDix (exposants.data() + debut * 50, y, n);
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (memesBits (y[i], puissanceDix (exposants[(size_t) (debut * 50 + i)])))
                        << "kernels " << (int) jeu << ", 10^" << exposants[(size_t) (debut * 50 + i)];
                noyauxTranscendantes().logarithmesDecimaux (rapports.data() + debut * 50, y, n);
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (memesBits (y[i], logarithmeDecimal (rapports[(size_t) (debut * 50 + i)])))
                        << "kernels " << (int) jeu << ", log10 " << rapports[(size_t) (debut * 50 + i)];
            }
    }
    EXPECT_TRUE (choisirJeu (enUsage));
}
