#pragma once

#include <juce_core/juce_core.h>

class ConsoleProcessor;

// The name the status line gives the coordinating program it is linked to.
extern const char* const nomCoordination;

// What the status line says of the chain: its oversampling factor and its
// latency in milliseconds. Until the chain has been prepared the latency is
// the 2.2 ms of the usual rates: a host may have told the processor its rate
// long before it prepares it, while the chain still holds the latency it has
// at construction.
struct ChiffresChaine
{
    int facteur = 0;
    double latenceMs = 0.0;

    bool operator== (const ChiffresChaine& autre) const { return facteur == autre.facteur && latenceMs == autre.latenceMs; }
    bool operator!= (const ChiffresChaine& autre) const { return ! (*this == autre); }
};
ChiffresChaine chiffresChaine (const ConsoleProcessor& p);

// The status box's last line: oversampling factor, latency in ms and, while
// the network link is up, the program it is linked to.
juce::String texteLigneStatut (const ConsoleProcessor& p);

// The push read-out under the MIC / LINE selector: "poussée +14,0 dB".
juce::String textePoussee (double pousseeDb);
