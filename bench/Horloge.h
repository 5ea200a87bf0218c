#pragma once

#include "bench/TempsProcesseur.h"

#include <cstdint>

// The core's clock as plain scalar code sees it: a fixed chain of dependent
// integer additions, each waiting for the one before (one cycle apiece on
// every x86-64 core), timed in the thread's processor time. Run right after
// some work, it gives the clock that work left the core at, before the core
// has had time to change it (a core that slows down for wide vectors takes
// about a millisecond to come back).
namespace horloge
{
// 16 additions per round, one chain.
inline void additions (std::uint64_t tours)
{
    std::uint64_t x = 0;
    asm volatile ("1:\n\t.rept 16\n\tadd %2, %0\n\t.endr\n\tdec %1\n\tjnz 1b"
                  : "+r"(x), "+r"(tours)
                  : "r"((std::uint64_t) 1)
                  : "cc");
}
} // namespace horloge

// The clock in GHz over 2^18 additions (about 0.1 ms).
inline double sonderHorloge()
{
    constexpr std::uint64_t tours = 1 << 14;
    const double t0 = tempsProcesseur();
    horloge::additions (tours);
    const double t1 = tempsProcesseur();
    return 16.0 * (double) tours / (t1 - t0) * 1e-9;
}

// Scalar work for at least `secondes` of the thread's processor time, which
// brings a core that slowed down for wide vectors back to its scalar clock.
inline void travailScalaire (double secondes)
{
    const double fin = tempsProcesseur() + secondes;
    while (tempsProcesseur() < fin)
        horloge::additions (1 << 12);
}
