#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>

void Tranche::concevoirPreampli()
{
    const double Ft = facteur * frequence;
    const double racine2 = std::sqrt (2.0);

    svfPasseHaut8 = coefsSvf (std::tan (8.0 * pi / Ft), racine2, 1.0, -racine2, -1.0);
    gTransfo = coefUnPole (5.0, Ft);
    coefCouleur = 1.0 - std::exp (-2.0 * pi * 5.0 / Ft);
    gPasseHaut4 = coefUnPole (4.0, Ft);
    svfPasseBas1 = coefsSvf (std::tan (pi * std::min (0.45 * Ft, 50000.0) / Ft), 1.25, 0.0, 0.0, 1.0);
    svfPasseBas2 = coefsSvf (std::tan (pi * std::min (0.45 * Ft, 45000.0) / Ft), 5.0 / 3.0, 0.0, 0.0, 1.0);
    gTransfoSortie = coefUnPole (5.0, 2.0 * frequence);

    // The second channel of a pair is built slightly differently.
    kTransfoEntree[0] = 1600.0;
    kTransfoEntree[1] = 1504.0;
    asymetrie[0] = std::tanh (0.07);
    asymetrie[1] = std::tanh (0.077);
    kTransfoSortie[0] = 200.0;
    kTransfoSortie[1] = 188.0;
}
