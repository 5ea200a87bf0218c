/*
 * Converts a stream of samples by a rational factor with a filter bank made in advance.
 * concevoirFiltre computes one long prototype and deals it out into L phases of T taps. pousser
 * then stores each input and emits the outputs it makes possible, one dot product each. The input
 * and output counters carry the position from call to call, so the way a signal is cut into blocks
 * does not change the result.
 */
#include "autoreglage/Reechantillonneur.h"

#include "tranche/calcul/Elementaires.h"

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
namespace
{
    // Kaiser's rule 0.1102·(A − 8.7) for 80 dB of stop-band attenuation.
    constexpr double betaKaiser = 7.85726;

    // One output sample: the dot product of the last T inputs with one phase,
    // products of floats accumulated in double. Eight partial sums keep the
    // additions from forming one long dependent chain.
    float produitPhase (const float* h, const float* c, int taps)
    {
        double s[8] = {};
        // taps must be a multiple of 8, or the last group would read past both arrays; the design
        // sets 64.
        for (int k = 0; k < taps; k += 8)
            for (int j = 0; j < 8; ++j)
                s[j] += (double) (h[k + j] * c[k + j]);
        return (float) (((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7])));
    }
}

double besselI0Filtre (double x)
{
    return serieBesselI0 (x, 79, 1e-14);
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
    // Cut-off in cycles per input sample: 0.5 when going up, lower when going down, such as 0.459
    // for 147/160.
    const double fc = 0.5 * std::fmin ((double) L / (double) facteurBas, 1.0);
    const int centre = (T / 2) * L;

    std::vector<double> prototype ((size_t) (L * T + 1));
    for (int i = 0; i <= L * T; ++i)
    {
        const double d = i - centre;
        const double t = d / L;
        // At the centre the sinc is 0/0, so its limit 2·fc is used.
        const double h = std::abs (t) < 1e-12 ? 2.0 * fc : std::sin (2.0 * pi * fc * t) / (pi * t);
        const double w = d / centre;
        const double fenetre = std::abs (w) <= 1.0 ? besselI0Filtre (betaKaiser * std::sqrt (1.0 - w * w)) / i0Beta : 0.0;
        prototype[(size_t) i] = fenetre * h;
    }

    r.coefficients.assign ((size_t) (L * T), 0.0f);
    for (int j = 0; j < L; ++j)
    {
        // Dividing by the phase's own sum gives every phase unit gain at DC; otherwise a constant
        // input would ripple from phase to phase.
        double somme = 0.0;
        for (int k = 0; k < T; ++k)
            somme += prototype[(size_t) (j + k * L)];
        // The taps are stored in reverse because the history is read from oldest to newest.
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

    // Output nbSorties stands for input time nbSorties·M/L = base + phase/L;
    // both advance by M/L per output without a division.
    int64_t base = (nbSorties * M) / L;
    int64_t phase = (nbSorties * M) % L;
    const int64_t pasBase = M / L;
    const int64_t pasPhase = M % L;

    for (int i = 0; i < n; ++i)
    {
        // Each sample is written twice, T apart, so the last T inputs can be read in one piece
        // from position, without wrapping.
        historique[(size_t) position] = entree[i];
        historique[(size_t) (position + T)] = entree[i];
        if (++position == T)
            position = 0;
        const int64_t indice = nbEntrees++;

        // One input can release several outputs when going up, or none when going down.
        while (base + T / 2 <= indice)
        {
            sortie.push_back (produitPhase (historique.data() + position, coefficients.data() + phase * T, T));
            ++nbSorties;
            base += pasBase;
            phase += pasPhase;
            if (phase >= L)
            {
                phase -= L;
                ++base;
            }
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
