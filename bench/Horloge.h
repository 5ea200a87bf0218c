#pragma once

#include "bench/TempsProcesseur.h"
#include "tranche/calcul/AdditionsEnChaine.h"

// The core's clock as plain scalar code sees it right after some work: a
// fixed chain of 2^18 dependent additions (about 0.1 ms) timed in the
// thread's processor time, in GHz.
inline double sonderHorloge()
{
    constexpr std::uint64_t tours = 1 << 14;
    const double t0 = tempsProcesseur();
    additionsEnChaine (tours);
    const double t1 = tempsProcesseur();
    return 16.0 * (double) tours / (t1 - t0) * 1e-9;
}

// Scalar work for at least `secondes` of the thread's processor time, which
// brings a core that slowed down for wide vectors back to its scalar clock.
inline void travailScalaire (double secondes)
{
    const double fin = tempsProcesseur() + secondes;
    while (tempsProcesseur() < fin)
        additionsEnChaine (1 << 12);
}
