#pragma once

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
// The floor of 1e-20 below every level; a NaN stays NaN (a ratio 0/0 has no
// level).
inline double plancherNiveau (double x)
{
    return std::isnan (x) ? x : std::max (x, 1e-20);
}

// Power to dB; a power of 0 gives −200 dB.
inline double puissanceEnDb (double x)
{
    return 10.0 * std::log10 (plancherNiveau (x));
}

// Amplitude to dB; an amplitude of 0 gives −400 dB.
inline double amplitudeEnDb (double x)
{
    return 20.0 * std::log10 (plancherNiveau (x));
}

// The rounding of every length computed from a rate.
inline double arrondir (double x)
{
    return std::floor (x + 0.5);
}
} // namespace morvane::autoreglage
