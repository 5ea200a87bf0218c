/*
 * Joins the thread clock's whole seconds and nanoseconds into one double.
 */
#if ! defined (_WIN32)

#include "tranche/calcul/TempsFil.h"

#include <ctime>

double tempsDuFil()
{
    timespec t;
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}

#endif
