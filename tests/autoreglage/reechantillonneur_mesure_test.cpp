#include "autoreglage/Reechantillonneur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace morvane::autoreglage;

// Sine sweeps through the four designs the measurement uses. The prototype is
// a Kaiser window with β = 7.85726, i.e. Kaiser's rule for A = 80 dB:
// ripple δ = 10^(−80/20) = 1e-4 in both bands, so at most
// 20·log10(1 + δ) = 0.00087 dB in the passband and −80 dB in the stop band.
// Its 64·L taps at L·fs give a transition width of (A − 7.95)/(14.36·64)·fs =
// 0.0784·fs (fs the input rate), centred on the cut-off fc = the Nyquist
// frequency of the lower rate. So the passband ends at fc − 0.0392·fs and the
// stop band begins at fc + 0.0392·fs. Kaiser's rule for β is empirical
// (the design lands within about 1 dB of A, and a dense sweep finds
// 0.0011 dB of ripple and −79.6 dB at worst), hence the bounds held below:
// 0.002 dB of ripple, 78 dB of rejection.
namespace
{
    struct Design
    {
        int L, M;
        double fs;
    };

    struct Mesure
    {
        double gainDb;      // level of the sine at its own frequency in the output
        double parasiteDb;  // everything else in the output, re the input sine
    };

    constexpr double largeurTransition = 0.0784;

    // Resamples a sine of frequency f and fits a sine of the same frequency
    // (least squares on cos and sin) to a stretch of the output.
    Mesure mesurer (const Design& d, double f)
    {
        const double fsSortie = d.fs * d.L / d.M;
        const int debut = 200, longueur = 16384;
        const int nbEntrees = (int) std::ceil ((debut + longueur) * (double) d.M / d.L) + 64;
        std::vector<float> x ((size_t) nbEntrees);
        for (int i = 0; i < nbEntrees; ++i)
            x[(size_t) i] = (float) (0.5 * std::sin (2.0 * M_PI * f * i / d.fs + 0.3));

        Reechantillonneur r;
        concevoirFiltre (r, d.L, d.M);
        std::vector<float> y;
        r.pousser (x.data(), nbEntrees, y);

        double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0;
        for (int m = debut; m < debut + longueur; ++m)
        {
            const double w = 2.0 * M_PI * f * m / fsSortie;
            const double c = std::cos (w), s = std::sin (w);
            cc += c * c;
            ss += s * s;
            cs += c * s;
            yc += y[(size_t) m] * c;
            ys += y[(size_t) m] * s;
        }
        const double det = cc * ss - cs * cs;
        const double a = (yc * ss - ys * cs) / det;
        const double b = (ys * cc - yc * cs) / det;

        double residu = 0.0;
        for (int m = debut; m < debut + longueur; ++m)
        {
            const double w = 2.0 * M_PI * f * m / fsSortie;
            const double e = y[(size_t) m] - (a * std::cos (w) + b * std::sin (w));
            residu += e * e;
        }
        const double efficaceEntree = 0.5 / std::sqrt (2.0);
        return { 20.0 * std::log10 (std::hypot (a, b) / 0.5),
                 20.0 * std::log10 (std::sqrt (residu / longueur) / efficaceEntree + 1e-30) };
    }

    void balayer (const Design& d)
    {
        const double fc = 0.5 * std::min (1.0, (double) d.L / d.M) * d.fs;
        const double finBande = fc - 0.5 * largeurTransition * d.fs;
        const double debutCoupure = fc + 0.5 * largeurTransition * d.fs;

        double ondulation = 0.0, parasite = -400.0;
        for (int k = 0; k <= 120; ++k)
        {
            const double f = 20.0 * std::pow (finBande / 20.0, k / 120.0);
            const auto m = mesurer (d, f);
            ondulation = std::max (ondulation, std::abs (m.gainDb));
            parasite = std::max (parasite, m.parasiteDb);
        }

        // Input above the stop-band edge (only a lowering has one: raising
        // keeps the whole input band).
        double rejet = -400.0;
        if (d.L < d.M)
        {
            for (int k = 0; k <= 80; ++k)
            {
                const double f = debutCoupure + (0.5 * d.fs - debutCoupure) * k / 80.0 * 0.999;
                const auto m = mesurer (d, f);
                rejet = std::max (rejet, std::max (m.gainDb, m.parasiteDb));
            }
        }

        std::printf ("%d/%d from %.0f Hz: passband 20-%.0f Hz ripple %.5f dB, images and aliases %.1f dB",
                     d.L, d.M, d.fs, finBande, ondulation, parasite);
        if (d.L < d.M)
            std::printf (", input above %.0f Hz rejected by %.1f dB", debutCoupure, -rejet);
        std::printf ("\n");

        EXPECT_LT (ondulation, 0.002) << d.L << "/" << d.M;
        EXPECT_LT (parasite, -78.0) << d.L << "/" << d.M;
        EXPECT_LT (rejet, -78.0) << d.L << "/" << d.M;
    }
}

TEST (ReechantillonneurMesure, De44100A48000)  { balayer ({ 160, 147, 44100.0 }); }
TEST (ReechantillonneurMesure, De32000A24000)  { balayer ({ 3, 4, 32000.0 }); }
TEST (ReechantillonneurMesure, De8000A12000)   { balayer ({ 3, 2, 8000.0 }); }
TEST (ReechantillonneurMesure, De384000A192000) { balayer ({ 1, 2, 384000.0 }); }
