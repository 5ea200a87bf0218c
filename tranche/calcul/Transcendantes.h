#pragma once

// The exponentials, logarithms, trigonometric and hyperbolic functions that
// the chain's sound depends on (its filter designs, gains in dB, switch
// ramps and auto-gain loudness), made of IEEE additions, multiplications,
// divisions and square roots alone, with no multiply-add, so that they give
// the same bits on every processor and every system. The C library's do
// not: glibc picks other variants of them on processors without FMA, and
// each system's library rounds its own way in the last place.
//
// Each result is within one unit in the last place of the exact value
// (argumentSinusHyperbolique within one and a half), with the C library's
// results at the ends of the range: infinities, 0 and NaN.
// The trigonometric functions reduce their argument accurately for
// |x| < 2^20 pi / 2; the chain's arguments stay below 200, and beyond that
// range the result is NaN.

double exponentielle (double x);                // e^x
double puissanceDix (double x);                 // 10^x
double logarithme (double x);                   // ln x
double logarithmeDecimal (double x);            // log10 x
double sinus (double x);
double cosinus (double x);
double tangente (double x);
double sinusHyperbolique (double x);
double argumentSinusHyperbolique (double x);    // asinh x
double tangenteHyperbolique (double x);

// 10^x and log10 x of n values, y[i] = puissanceDix (x[i]) and
// logarithmeDecimal (x[i]), several at a time: the kernels of the set of
// instructions in use (tranche/calcul/JeuxInstructions.h).
struct NoyauxTranscendantes
{
    void (*puissancesDix) (const double* x, double* y, int n);
    void (*logarithmesDecimaux) (const double* x, double* y, int n);
};

const NoyauxTranscendantes& noyauxTranscendantes();
