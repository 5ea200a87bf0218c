#pragma once

#include "tranche/calcul/Paire.h"

// The hyperbolic tangent of x rounded to single precision, in single
// precision: computed in double from the float argument with a relative
// error below 1e-12, then rounded, so that it stays within one unit in the
// last place of the correctly rounded value (and is that value but for
// arguments whose tangent lies within 1e-12 of a rounding boundary).
// Straight-line code for a double or a pair, in two halves so that the
// preamplifier can overlap them with other work: `exponentielleDouble` gives
// e^(2a) for a = |x| limited to 20, `tangenteDepuisExponentielle` the result.

// a = |x| rounded to single precision, limited to 20 (tanh(20) is 1 in
// single precision).
template <typename V>
inline V argumentTangente (V x)
{
    return plusPetit (valeurAbsolue (enSimple (x)), V (20.0));
}

// e^(2a) = 2^k 2^f, k whole, |f| <= 1/2, 2^f by its series (polynomial in
// Estrin's form, to keep it shallow).
template <typename V>
inline V exponentielleDouble (V a)
{
    const V y = a * V (2.8853900817779268);   // 2 / ln 2
    const V decale = y + V (6755399441055744.0);
    const V f = y - (decale - V (6755399441055744.0));
    const V f2 = f * f;
    const V f4 = f2 * f2;
    // sum of (f ln 2)^i / i!, i = 0..11
    const V q0 = V (1.0) + f * V (0.6931471805599453);
    const V q1 = V (0.2402265069591007) + f * V (0.055504108664821576);
    const V q2 = V (0.009618129107628477) + f * V (0.0013333558146428441);
    const V q3 = V (1.5403530393381606e-4) + f * V (1.5252733804059838e-5);
    const V q4 = V (1.3215486790144305e-6) + f * V (1.0178086009239696e-7);
    const V q5 = V (7.054911620801121e-9) + f * V (4.44553827187081e-10);
    const V p = ((q0 + f2 * q1) + f4 * (q2 + f2 * q3)) + (f4 * f4) * (q4 + f2 * q5);
    return p * deuxPuissance (decale);
}

// tanh(x) in single precision from a = argumentTangente (x) and
// e = exponentielleDouble (a): 1 - 2 / (e + 1), or the series
// a - a^3 / 3 + 2 a^5 / 15 below 2^-8 where the former loses relative accuracy.
template <typename V>
inline V tangenteDepuisExponentielle (V x, V a, V e)
{
    const V grand = V (1.0) - V (2.0) / (e + V (1.0));
    const V a2 = a * a;
    const V petit = a + (a * a2) * (V (-1.0 / 3.0) + a2 * V (2.0 / 15.0));
    return enSimple (avecSigne (siInferieur (a, V (0.00390625), petit, grand), x));
}

template <typename V>
inline V tangenteHyperboliqueSimple (V x)
{
    const V a = argumentTangente (x);
    return tangenteDepuisExponentielle (x, a, exponentielleDouble (a));
}
