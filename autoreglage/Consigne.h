#pragma once

#include "autoreglage/Bilan.h"
#include "processor/Reglages.h"

namespace morvane::autoreglage
{
// What the rules of one category propose: the equaliser settings, and the
// targets of the preamplifier gain search.
struct Consigne
{
    Reglages reglages;
    double couleurCible = -44.0;   // dB, colour energy re signal energy
    bool microPermis = false;      // the MIC input may be tried first
    double gainMax = 10.0;         // dB, the largest preamplifier gain to search
};

// round (clamp (base + terme x pente, bas, haut)), halves away from zero.
double arrondirBorne (double base, double terme, double pente, double bas, double haut);

// The rules of a category applied to the measured six-band spectrum (dB re
// the six-band total). Without valid measures every band term counts as 0
// and the rules fall back on their base values.
Consigne choisirConsigne (int categorie, const double (&bandes)[Bilan::nbBandes], bool mesuresValides);
} // namespace morvane::autoreglage
