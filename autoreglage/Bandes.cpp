/*
 * Adds up the power of a spectrum between two frequencies by turning them into bin numbers.
 */
#include "autoreglage/Bandes.h"

#include "autoreglage/Decibels.h"

namespace morvane::autoreglage
{
double sommerBande (const std::vector<double>& spectre, int N, double frequence, double fBas, double fHaut)
{
    // With N = 4096 at 48000 Hz, 60 to 150 Hz covers bins 5 to 13.
    const int bas = std::max (1, (int) arrondir (N * fBas / frequence));
    const int haut = std::min (N / 2 - 1, (int) arrondir (N * fHaut / frequence));
    double somme = 0.0;
    for (int k = bas; k <= haut; ++k)
        somme += spectre[(size_t) k];
    return somme;
}
} // namespace morvane::autoreglage
