#pragma once

#include "autoreglage/Bilan.h"

namespace morvane::autoreglage
{
// The classes a track name can be sorted into; `autre` decides nothing.
enum class ClassePiste : int
{
    kick = 0,
    caisseClaire = 1,
    charley = 2,
    basse = 3,
    sub = 4,
    voix = 5,
    choeurs = 6,
    lead = 7,
    accords = 8,
    effets = 9,
    batterie = 10,
    autre = 11,
    bus = 12
};

// The category a class stands for (`autre` has none: -1).
int categorieDeClasse (ClassePiste classe);
} // namespace morvane::autoreglage
