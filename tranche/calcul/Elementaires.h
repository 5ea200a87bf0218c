#pragma once

#include "tranche/calcul/Transcendantes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Small pieces of arithmetic shared by every part of the chain.

constexpr double pi = 3.14159265358979323846;

// The modified Bessel function of the first kind, order 0, by its power
// series: terms 1 .. derniereTerme, stopping once a term falls below
// seuil times the sum.
double serieBesselI0 (double x, int derniereTerme, double seuil);

// Raised-cosine weight of a switch ramp: 0 at or below 0, 1 at or above 1.
inline double courbeCosinus (double position)
{
    if (position <= 0.0)
        return 0.0;
    if (position >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * cosinus (pi * position);
}

// Per-sample coefficient of a one-pole that follows its target with time
// constant t seconds at rate fs; 1 (an immediate jump) when t is not positive.
double coefLissage (double t, double fs);

// x limited to bas..haut, siNaN when x is not a number.
double borner (double x, double bas, double haut, double siNaN);

// The float the chain stores for x: 0 when |x| < 1e-30, so that denormal
// numbers never build up in the buffers and delay lines.
inline float eteindreDenormal (double x)
{
    return std::abs (x) < 1e-30 ? 0.0f : (float) x;
}

// The bits of the n floats ORed together: 0 when every one is +0, the sign
// bit alone when they are zeros and some of them -0.
inline std::uint32_t bitsReunis (const float* x, std::size_t n)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        std::uint32_t b;
        std::memcpy (&b, x + i, sizeof b);
        bits |= b;
    }
    return bits;
}

// Every one of the n floats is +0 (all of its bits clear).
inline bool tousZeros (const float* x, std::size_t n) { return bitsReunis (x, n) == 0; }

// A filter state that has run away (1e15 or more, NaN) or sunk below 1e-30
// is set back to 0; two at once, without a branch, as the chain does it to a
// hundred states every 32 samples.
namespace elementaires
{
typedef double DeuxEtats __attribute__ ((vector_size (16)));
typedef std::int64_t DeuxMasques __attribute__ ((vector_size (16)));

inline DeuxEtats assainirDeux (DeuxEtats x)
{
    const DeuxMasques bits = (DeuxMasques) x;
    const DeuxEtats a = (DeuxEtats) (bits & INT64_MAX);
    return (DeuxEtats) (bits & (a < 1e15) & ~(a < 1e-30));
}
} // namespace elementaires

inline void assainirEtat (double& etat)
{
    etat = elementaires::assainirDeux (elementaires::DeuxEtats { etat, 0.0 })[0];
}

inline void assainirEtats (double etats[2])
{
    elementaires::DeuxEtats x;
    std::memcpy (&x, etats, sizeof x);
    x = elementaires::assainirDeux (x);
    std::memcpy (etats, &x, sizeof x);
}

// A switch moving linearly between 0 and 1; its weight is courbeCosinus of
// the position.
struct Rampe
{
    double position = 1.0;
    double cible = 1.0;
};

// One step of the one-pole smoothing of a control value toward its target;
// it lands on the target once closer than 1e-6.
inline void lisser (double& valeur, double cible, double coef)
{
    if (valeur != cible)
    {
        valeur += (cible - valeur) * coef;
        if (std::abs (cible - valeur) < 1e-6)
            valeur = cible;
    }
}

// One step of a ramp toward its target, never past it.
inline void avancerRampe (Rampe& rampe, double pas)
{
    if (rampe.position < rampe.cible)
        rampe.position = std::min (rampe.position + pas, rampe.cible);
    else if (rampe.position > rampe.cible)
        rampe.position = std::max (rampe.position - pas, rampe.cible);
}

// Length of the next piece of a block: pieces never cross a multiple of 32
// of the running sample count.
inline int longueurTroncon (std::int64_t compteur, int restants)
{
    return (int) std::min<std::int64_t> (32 - compteur % 32, restants);
}

// 10^(db/20), remembered for the last value asked: the chain's gains stay
// put most of the time, and the same value always gives the same result.
struct GainDecibels
{
    double decibels = 0.0;
    double lineaire = 1.0;

    double convertir (double db)
    {
        if (db != decibels)
        {
            decibels = db;
            lineaire = puissanceDix (db / 20.0);
        }
        return lineaire;
    }
};

// n samples of `signal` through a delay line in place, starting at `position`
// and leaving the line and the position as n single steps of `retarder`
// would. At most 640 samples of line and signal together.
void retarderBloc (std::vector<float>& ligne, int& position, float* signal, int n);

// One sample through a delay line of the ring's length: the stored sample
// comes out and x takes its slot.
inline float retarder (std::vector<float>& ligne, int position, float x)
{
    const float sortie = ligne[(std::size_t) position];
    ligne[(std::size_t) position] = x;
    return sortie;
}
