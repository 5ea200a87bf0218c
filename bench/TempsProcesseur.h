#pragma once

#include <ctime>

// The calling thread's own processor time in seconds, so that other load on
// the machine counts as little as possible in a measurement.
inline double tempsProcesseur()
{
    timespec t;
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}
