/*
 * Returns the thread's cycle count, or else raw performance counter ticks.
 */
#if defined (_WIN32)

#include "tranche/calcul/TempsFil.h"

#include <windows.h>

double tempsDuFil()
{
    ULONG64 cycles = 0;
    if (QueryThreadCycleTime (GetCurrentThread(), &cycles))
        return (double) cycles;
    // Reached only when the cycle query returns zero.
    LARGE_INTEGER compteur;
    QueryPerformanceCounter (&compteur);
    return (double) compteur.QuadPart;
}

#endif
