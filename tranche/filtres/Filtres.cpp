/*
 * Computes trapezoidal filter coefficients from cut-offs, and section responses at w, which is on
 * the same prewarped tangent scale as g.
 */
#include "tranche/filtres/Filtres.h"

#include "tranche/calcul/Elementaires.h"
#include "tranche/calcul/Transcendantes.h"

#include <algorithm>
#include <cmath>

CoefsSvf coefsSvf (double g, double k, double m0, double m1, double m2)
{
    CoefsSvf c;
    // Solves the step's implicit feedback in advance: g = k = 1 gives a1 = a2 = a3 = 1/3.
    c.a1 = 1.0 / (1.0 + g * (g + k));
    c.a2 = c.a1 * g;
    c.a3 = c.a2 * g;
    c.k = k;
    c.g = g;
    c.m0 = m0;
    c.m1 = m1;
    c.m2 = m2;
    return c;
}

double coefUnPole (double f, double fs)
{
    // Stays short of the tangent's pole at fs/2: with fs = 48000, f = 30000 counts as 21600.
    const double g = tangente (pi * std::min (f, 0.45 * fs) / fs);
    return g / (1.0 + g);
}

double prewarp (double fs, double f)
{
    return tangente (pi * std::min (f, 0.49 * fs) / fs);
}

std::complex<double> reponseSvf (const CoefsSvf& c, double w, double m0, double m1, double m2)
{
    const std::complex<double> jx (0.0, w / c.g);
    // At w = g, d is jk, so the low-pass gain is 1/k.
    const auto d = jx * jx + c.k * jx + 1.0;
    return m0 + m1 * jx / d + m2 / d;
}

std::complex<double> reponseUnPole (double w, double g)
{
    // Magnitude 1/sqrt(2) at w = g, which must be non-zero.
    return 1.0 / (1.0 + std::complex<double> (0.0, w / g));
}
