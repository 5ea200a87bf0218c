#include "tranche/calcul/Elementaires.h"

#include "tranche/calcul/Transcendantes.h"
#include "tranche/calcul/Vecteurs.h"

#include <algorithm>
#include <cmath>

double serieBesselI0 (double x, int derniereTerme, double seuil)
{
    double somme = 1.0, terme = 1.0;
    for (int k = 1; k <= derniereTerme; ++k)
    {
        const double r = x / (2.0 * k);
        terme *= r * r;
        somme += terme;
        if (terme < seuil * somme)
            break;
    }
    return somme;
}

double coefLissage (double t, double fs)
{
    return t > 0.0 ? 1.0 - exponentielle (-1.0 / (t * fs)) : 1.0;
}

double borner (double x, double bas, double haut, double siNaN)
{
    if (std::isnan (x))
        return siNaN;
    if (x < bas)
        return bas;
    return std::min (haut, x);
}

namespace
{
// n floats of a and b swapped, whole vectors first.
void echanger (float* a, float* b, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const auto x = chargerVecteur<Flottants4> (a + i);
        rangerVecteur (a + i, chargerVecteur<Flottants4> (b + i));
        rangerVecteur (b + i, x);
    }
    for (; i < n; ++i)
        std::swap (a[i], b[i]);
}
} // namespace

void retarderBloc (std::vector<float>& ligne, int& position, float* signal, int n)
{
    // The line is a ring whose oldest sample is at `position`: the output is
    // the ring's contents oldest first, then the signal, cut to n samples;
    // the newest D samples of the two stay in the ring.
    const int D = (int) ligne.size();
    float* const anneau = ligne.data();
    const int jusquALaFin = D - position;
    if (n <= D)
    {
        // Each sample takes the slot of the one that comes out.
        const int premiers = std::min (n, jusquALaFin);
        echanger (anneau + position, signal, premiers);
        echanger (anneau, signal + premiers, n - premiers);
        // (without a division: a call may be of a single sample)
        position = n < jusquALaFin ? position + n : n - jusquALaFin;
    }
    else
    {
        float derniers[640];
        std::copy (signal + n - D, signal + n, derniers);
        std::copy_backward (signal, signal + n - D, signal + n);
        std::copy (anneau + position, anneau + D, signal);
        std::copy (anneau, anneau + position, signal + jusquALaFin);

        // The ring's oldest slot moves on by n, as n single steps would leave it.
        const int suite = (position + n) % D;
        std::copy (derniers, derniers + D - suite, anneau + suite);
        std::copy (derniers + D - suite, derniers + D, anneau);
        position = suite;
    }
}
