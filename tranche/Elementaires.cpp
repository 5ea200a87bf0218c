/*
 * Scalar helpers for filter design, smoothing and clamping, plus a block delay; none keeps state
 * here, as the delay's line and position belong to the caller.
 */
#include "tranche/Elementaires.h"

#include <algorithm>
#include <cmath>

double serieBesselI0 (double x, int derniereTerme, double seuil)
{
    double somme = 1.0, terme = 1.0;
    for (int k = 1; k <= derniereTerme; ++k)
    {
        const double r = x / (2.0 * k);
        // Each term is made from the last, so no factorial is formed: x = 2 gives 1, 1, 0.25.
        terme *= r * r;
        somme += terme;
        if (terme < seuil * somme)
            break;
    }
    return somme;
}

double coefLissage (double t, double fs)
{
    return t > 0.0 ? 1.0 - std::exp (-1.0 / (t * fs)) : 1.0;
}

double borner (double x, double bas, double haut, double siNaN)
{
    // Tested first, since NaN fails both comparisons below and would come out as haut.
    if (std::isnan (x))
        return siNaN;
    if (x < bas)
        return bas;
    return std::min (haut, x);
}

void retarderBloc (std::vector<float>& ligne, int& position, float* signal, int n)
{
    // The line's contents oldest first, then the signal: the output is the
    // first n of these, the line keeps the last D.
    const int D = (int) ligne.size();
    // Holds the line and the block together, so D + n must not exceed 640.
    float suite[640];
    float* const debut = ligne.data();
    std::copy (debut + position, debut + D, suite);
    std::copy (debut, debut + position, suite + D - position);
    std::copy (signal, signal + n, suite + D);
    std::copy (suite, suite + n, signal);

    position = (position + n) % D;
    const float* const reste = suite + n;
    std::copy (reste, reste + D - position, debut + position);
    std::copy (reste + D - position, reste + D, debut);
}
