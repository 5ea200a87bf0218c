#include "autoreglage/Reechantillonneur.h"

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
namespace
{
    // Kaiser's rule 0.1102·(A − 8.7) for 80 dB of stop-band attenuation.
    constexpr double betaKaiser = 7.85726;
    constexpr double pi = 3.14159265358979323846;

    // One output sample: the dot product of the last T inputs with one phase.
    // Four partial sums in double (each product of two floats is exact in
    // double), so the loop is not one long chain of dependent additions.
    float produitPhase (const float* h, const float* c, int taps)
    {
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int k = 0; k < taps; k += 4)
        {
            s0 += (double) h[k]     * (double) c[k];
            s1 += (double) h[k + 1] * (double) c[k + 1];
            s2 += (double) h[k + 2] * (double) c[k + 2];
            s3 += (double) h[k + 3] * (double) c[k + 3];
        }
        return (float) ((s0 + s1) + (s2 + s3));
    }
}

double besselI0Filtre (double x)
{
    double somme = 1.0;
    double terme = 1.0;
    for (int k = 1; k <= 79; ++k)
    {
        const double q = x / (2.0 * k);
        terme *= q * q;
        somme += terme;
        if (terme < 1e-14 * somme)
            break;
    }
    return somme;
}

bool concevoirFiltre (Reechantillonneur& r, int facteurHaut, int facteurBas)
{
    if (facteurHaut < 1 || facteurBas < 1 || facteurHaut > facteurMaximal || facteurBas > facteurMaximal)
    {
        r.facteurHaut = 1;
        r.facteurBas = 1;
        r.coefficients.clear();
        r.historique.clear();
        r.position = 0;
        r.nbEntrees = 0;
        r.nbSorties = 0;
        return false;
    }

    const int L = facteurHaut;
    const int T = 64;
    r.facteurHaut = L;
    r.facteurBas = facteurBas;
    r.coefsParPhase = T;

    const double i0Beta = besselI0Filtre (betaKaiser);
    const double fc = 0.5 * std::fmin ((double) L / (double) facteurBas, 1.0);
    const int centre = (T / 2) * L;

    std::vector<double> prototype ((size_t) (L * T + 1));
    for (int i = 0; i <= L * T; ++i)
    {
        const double d = i - centre;
        const double t = d / L;
        const double h = std::abs (t) < 1e-12 ? 2.0 * fc : std::sin (2.0 * pi * fc * t) / (pi * t);
        const double w = d / centre;
        const double fenetre = std::abs (w) <= 1.0 ? besselI0Filtre (betaKaiser * std::sqrt (1.0 - w * w)) / i0Beta : 0.0;
        prototype[(size_t) i] = fenetre * h;
    }

    r.coefficients.assign ((size_t) (L * T), 0.0f);
    for (int j = 0; j < L; ++j)
    {
        double somme = 0.0;
        for (int k = 0; k < T; ++k)
            somme += prototype[(size_t) (j + k * L)];
        for (int k = 0; k < T; ++k)
            r.coefficients[(size_t) (j * T + k)] = (float) (prototype[(size_t) (j + (T - 1 - k) * L)] / somme);
    }

    r.historique.assign ((size_t) (2 * T), 0.0f);
    r.position = 0;
    r.nbEntrees = 0;
    r.nbSorties = 0;
    return true;
}

void Reechantillonneur::pousser (const float* entree, int n, std::vector<float>& sortie)
{
    if (n <= 0 || coefficients.empty())
        return;

    const int T = coefsParPhase;
    const int64_t L = facteurHaut;
    const int64_t M = facteurBas;
    for (int i = 0; i < n; ++i)
    {
        historique[(size_t) position] = entree[i];
        historique[(size_t) (position + T)] = entree[i];
        if (++position == T)
            position = 0;
        const int64_t indice = nbEntrees++;

        while ((nbSorties * M) / L + T / 2 <= indice)
        {
            const int64_t phase = (nbSorties * M) % L;
            sortie.push_back (produitPhase (historique.data() + position, coefficients.data() + phase * T, T));
            ++nbSorties;
        }
    }
}

void Reechantillonneur::reinitialiser()
{
    std::fill (historique.begin(), historique.end(), 0.0f);
    position = 0;
    nbEntrees = 0;
    nbSorties = 0;
}
} // namespace morvane::autoreglage
