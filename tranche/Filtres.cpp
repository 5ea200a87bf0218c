/*
 * Builds and runs second-order state-variable filters that can glide between two coefficient sets,
 * and gives one-pole coefficients and the complex responses of both kinds. The responses use w
 * only as a ratio to g, so the two must be on the same tangent scale.
 */
#include "tranche/Filtres.h"

#include "tranche/Elementaires.h"

#include <algorithm>
#include <cmath>

CoefsSvf coefsSvf (double g, double k, double m0, double m1, double m2)
{
    CoefsSvf c;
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

double filtrerSvf (const CoefsSvf& precedent, const CoefsSvf& courant, double etat[2], double x, double u)
{
    if (u == 1.0 || (precedent.a1 == courant.a1 && precedent.a2 == courant.a2
                     && precedent.m1 == courant.m1 && precedent.m2 == courant.m2))
        return filtrerSvfDirect (courant, etat, x, courant.m0, courant.m1, courant.m2);

    // u = 0 gives precedent; from 2 to 4, u = 0.25 gives 2.5.
    const auto glisser = [u] (double a, double b) { return a + (b - a) * u; };
    CoefsSvf c;
    c.a1 = glisser (precedent.a1, courant.a1);
    c.a2 = glisser (precedent.a2, courant.a2);
    c.a3 = glisser (precedent.a3, courant.a3);
    return filtrerSvfDirect (c, etat, x, glisser (precedent.m0, courant.m0),
                             glisser (precedent.m1, courant.m1), glisser (precedent.m2, courant.m2));
}

double coefUnPole (double f, double fs)
{
    // The cap stays clear of the tangent's pole at fs / 2: with fs = 48000, f = 30000 counts as
    // 21600.
    const double g = std::tan (pi * std::min (f, 0.45 * fs) / fs);
    return g / (1.0 + g);
}

double prewarp (double fs, double f)
{
    return std::tan (pi * std::min (f, 0.49 * fs) / fs);
}

std::complex<double> reponseSvf (const CoefsSvf& c, double w, double m0, double m1, double m2)
{
    // At w = g, d is jk, so the m2 term has magnitude |m2| / k.
    const std::complex<double> jx (0.0, w / c.g);
    const auto d = jx * jx + c.k * jx + 1.0;
    return m0 + m1 * jx / d + m2 / d;
}

std::complex<double> reponseUnPole (double w, double g)
{
    return 1.0 / (1.0 + std::complex<double> (0.0, w / g));
}
