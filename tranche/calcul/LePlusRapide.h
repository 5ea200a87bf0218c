#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

// The fastest of `nombre` candidates, by `tours` rounds in which each is
// measured once (`mesurer (k)` gives candidate k's time), so that a slow
// drift of the machine's speed weighs on all of them alike; each round
// starts one candidate further than the one before, so that none is always
// first or last. Each keeps its least time: what else runs on the core
// (other threads, interrupts, caches that a first round finds cold) only
// ever lengthens a measurement.
template <typename Mesure>
std::size_t lePlusRapide (std::size_t nombre, int tours, Mesure&& mesurer)
{
    std::vector<double> temps (nombre, std::numeric_limits<double>::infinity());
    for (int tour = 0; tour < tours; ++tour)
        for (std::size_t i = 0; i < nombre; ++i)
        {
            const std::size_t k = (i + (std::size_t) tour) % nombre;
            temps[k] = std::min (temps[k], (double) mesurer (k));
        }
    return (std::size_t) (std::min_element (temps.begin(), temps.end()) - temps.begin());
}
