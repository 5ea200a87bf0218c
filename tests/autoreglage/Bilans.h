#pragma once

#include "autoreglage/Bilan.h"

#include <initializer_list>

// A valid measurement summary with the given six bands, for the
// classification and the rules.
inline morvane::autoreglage::Bilan bilanAvecBandes (std::initializer_list<double> bandes, bool stereo = false, bool spectre = true)
{
    morvane::autoreglage::Bilan b;
    b.valide = true;
    b.spectreValide = spectre;
    b.stereo = stereo;
    int i = 0;
    for (double x : bandes)
        b.bandes[i++] = x;
    return b;
}
