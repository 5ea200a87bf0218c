#pragma once

#include "autoreglage/Proposition.h"
#include "processor/Reglages.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace morvane::autoreglage
{
// The colour the preamplifier and the output stage add to the recording with
// these settings: 10 log10 (colour energy / signal energy) in dB over a whole
// offline render through a private chain at 4x oversampling; −200 when the
// render adds no colour. Not a number when the render cannot be measured: no
// channel, a rate the chain does not take as it is, no signal energy, or an
// energy that is not finite.
double mesurerCouleur (const juce::AudioBuffer<float>& tampon, double frequence, const Reglages& reglages);

// The choice of the preamplifier's input and gain for a proposal: renders of
// the recording with the proposed settings, searched for the gain whose
// colour comes nearest the category's target. Renders are deterministic, so
// a gain already measured on an input is not rendered again.
class RechercheGain
{
public:
    // The colour of the recording rendered with these settings.
    using Rendu = std::function<double (const Reglages&)>;

    // Renders through `mesurerCouleur`; the recording is held by reference.
    RechercheGain (const juce::AudioBuffer<float>& tampon, double frequence, Proposition& proposition);
    RechercheGain (Rendu rendu, Proposition& proposition);

    // MIC when allowed and its lowest gain stays within 4 dB of the target,
    // else LINE; then the search. Writes `micro`, `gain`, `couleurPrevue`,
    // `auMaximum`, or `erreur` when a render cannot be measured.
    void choisirEntree();

    // The colour of the proposed settings with this input and gain.
    double essayer (bool micro, double gain);

    // Searches the gains bas, bas + 5, ... up to haut (0.01 dB of slack).
    void chercherGain (bool micro, double bas, double haut);

private:
    struct Mesure
    {
        bool micro;
        double gain;
        double couleur;
    };

    // essayer, or false with `erreur` set when the render cannot be measured.
    bool mesurer (bool micro, double gain, double& couleur);
    void choisir (double gain, double couleur, bool auMaximum);

    Rendu rendre;
    Proposition& p;
    std::vector<Mesure> mesures;
};
} // namespace morvane::autoreglage
