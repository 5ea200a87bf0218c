/*
 * Converts track classes to category numbers, and guesses a class from the six band levels by
 * thresholds where the first match wins.
 */
#include "autoreglage/ClassePiste.h"

#include "autoreglage/Categorie.h"

#include <algorithm>

namespace morvane::autoreglage
{
int categorieDeClasse (ClassePiste classe)
{
    // The two enums number their entries differently (basse is 3 as a class, 6 as a category), so
    // a cast cannot replace this.
    switch (classe)
    {
        case ClassePiste::kick:         return kick;
        case ClassePiste::caisseClaire: return caisseClaire;
        case ClassePiste::charley:      return charley;
        case ClassePiste::basse:        return basse;
        case ClassePiste::sub:          return sub;
        case ClassePiste::voix:         return voix;
        case ClassePiste::choeurs:      return choeurs;
        case ClassePiste::lead:         return lead;
        case ClassePiste::accords:      return accords;
        case ClassePiste::effets:       return effets;
        case ClassePiste::batterie:     return batterie;
        case ClassePiste::bus:          return bus;
        case ClassePiste::autre:        break;
    }
    return -1;
}

ClassePiste Bilan::classerParSpectre() const
{
    const auto& b = bandes;
    if (! spectreValide)
        return ClassePiste::autre;
    // Levels are relative to the six-band sum: above -3 dB, 20–60 Hz alone holds about half the
    // power.
    if (b[0] > -3.0)
        return ClassePiste::sub;
    // Reached with b[0] at -3 or less, so -3.5 there gives basse.
    if (std::max (b[0], b[1]) > -4.0)
        return ClassePiste::basse;
    if (b[5] > -8.0 || b[4] > -5.0)
        return ClassePiste::charley;
    return ClassePiste::autre;
}
} // namespace morvane::autoreglage
