#pragma once

#include <complex>

// The filter sections of the chain: the state-variable filter (SVF) in its
// trapezoidal form, the trapezoidal one-pole and the biquad, with the
// magnitude responses the editor draws.

// One SVF section: a1, a2, a3 from the prewarped cut-off g and the damping k;
// m0, m1, m2 weight the input, the band-pass and the low-pass outputs.
struct CoefsSvf
{
    double a1 = 1.0, a2 = 0.0, a3 = 0.0, k = 1.0, g = 0.0, m0 = 1.0, m1 = 0.0, m2 = 0.0;
};

CoefsSvf coefsSvf (double g, double k, double m0, double m1, double m2);

// One SVF step on x: its band-pass and low-pass outputs; s1 and s2 are the
// two integrators. For a double or a pair of channels.
template <typename V>
inline void etapeSvf (V a1, V a2, V a3, V& s1, V& s2, V x, V& bp, V& lp)
{
    const V e = x - s2;
    bp = a1 * s1 + a2 * e;
    lp = s2 + a2 * s1 + a3 * e;
    s1 = V (2.0) * bp - s1;
    s2 = V (2.0) * lp - s2;
}

// One SVF step with the given coefficients and mix.
template <typename V>
inline V filtrerSvfDirect (V a1, V a2, V a3, V etat[2], V x, V m0, V m1, V m2)
{
    V bp, lp;
    etapeSvf (a1, a2, a3, etat[0], etat[1], x, bp, lp);
    return m0 * x + m1 * bp + m2 * lp;
}

// One trapezoidal one-pole low-pass step.
template <typename V>
inline V filtrerUnPole (V G, V& etat, V x)
{
    const V v = (x - etat) * G;
    const V lp = etat + v;
    etat = lp + v;
    return lp;
}

// G = g/(1 + g) of a one-pole at f (at most 0.45 fs).
double coefUnPole (double f, double fs);

// The prewarped cut-off tan(pi f/fs), f at most 0.49 fs.
double prewarp (double fs, double f);

std::complex<double> reponseSvf (const CoefsSvf& c, double w, double m0, double m1, double m2);
std::complex<double> reponseUnPole (double w, double g);

// A direct form II transposed section, a0 = 1.
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    // One sample, for a double or a pair of channels.
    template <typename V>
    V filtrer (V etat[2], V x) const
    {
        const V y = V (b0) * x + etat[0];
        etat[0] = V (b1) * x - V (a1) * y + etat[1];
        etat[1] = V (b2) * x - V (a2) * y;
        return y;
    }
};
