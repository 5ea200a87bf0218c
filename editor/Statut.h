#pragma once

#include <juce_core/juce_core.h>

class ConsoleProcessor;

// The name the status line gives the coordinating program it is linked to.
extern const char* const nomCoordination;

// The status box's last line: oversampling factor, latency in ms and, while
// the network link is up, the program it is linked to.
juce::String texteLigneStatut (const ConsoleProcessor& p);

// The push read-out under the MIC / LINE selector: "poussée +14,0 dB".
juce::String textePoussee (double pousseeDb);
