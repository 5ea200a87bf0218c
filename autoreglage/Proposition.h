#pragma once

#include "autoreglage/Categorie.h"
#include "autoreglage/Consigne.h"

#include <juce_core/juce_core.h>

namespace morvane::autoreglage
{
// The working record of one analysis: each step writes its decision here
// for the next one.
struct Proposition
{
    int categorie = voixOuInstrument;
    bool nomReconnu = false;        // the track name decided the category
    Consigne consigne;              // proposed settings and search targets
    bool micro = false;             // the MIC input is chosen
    double gain = 0.0;              // dB, the chosen preamplifier gain
    double couleurPrevue = -200.0;  // dB, the colour measured at that gain
    bool auMaximum = false;         // below the target even at the largest gain
    juce::String erreur;            // not empty: there is no proposal
};
} // namespace morvane::autoreglage
