#pragma once

#include "tranche/calcul/TempsFil.h"

// The calling thread's own processor time in seconds (the benchmarks run on
// Linux), so that other load on the machine counts as little as possible in
// a measurement.
inline double tempsProcesseur()
{
    return tempsDuFil();
}
