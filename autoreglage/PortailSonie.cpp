/*
 * Converts block powers to loudness, gates them in two passes and interpolates percentiles. The
 * mean of the blocks that pass the absolute threshold sets the relative threshold for the second
 * pass. Means are taken over powers, not over decibels.
 */
#include "autoreglage/PortailSonie.h"

#include "autoreglage/Decibels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane::autoreglage
{
double sonieBloc (double z)
{
    return puissanceEnDb (z) - 0.691;
}

std::pair<double, std::vector<int>> portailSonie (const std::vector<double>& blocs, double relatifDb)
{
    constexpr double seuilAbsolu = -70.0;

    double somme = 0.0;
    int nb = 0;
    for (double z : blocs)
    {
        if (sonieBloc (z) > seuilAbsolu)
        {
            somme += z;
            ++nb;
        }
    }
    if (nb == 0)
        return { -std::numeric_limits<double>::infinity(), {} };

    const double seuilRelatif = sonieBloc (somme / nb) + relatifDb;

    std::vector<int> indices;
    somme = 0.0;
    for (size_t j = 0; j < blocs.size(); ++j)
    {
        const double l = sonieBloc (blocs[j]);
        // The absolute threshold is tested again because the relative one can fall below it: a
        // first mean of −65 with relatifDb at −10 gives −75.
        if (l > seuilAbsolu && l > seuilRelatif)
        {
            somme += blocs[j];
            indices.push_back ((int) j);
        }
    }
    if (indices.empty())
        return { -std::numeric_limits<double>::infinity(), {} };
    return { sonieBloc (somme / (double) indices.size()), std::move (indices) };
}

double centile (std::vector<double> valeurs, double p)
{
    if (valeurs.empty())
        return std::numeric_limits<double>::quiet_NaN();

    std::sort (valeurs.begin(), valeurs.end());
    // Four values with p = 0.1 give x = 0.3, a point 30 % of the way from the smallest value to
    // the next.
    const double x = (double) (valeurs.size() - 1) * std::clamp (p, 0.0, 1.0);
    const auto bas = (size_t) std::floor (x);
    const auto haut = (size_t) std::ceil (x);
    if (bas == haut)
        return valeurs[bas];
    return valeurs[bas] + (valeurs[haut] - valeurs[bas]) * (x - (double) bas);
}
} // namespace morvane::autoreglage
