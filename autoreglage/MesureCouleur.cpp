/*
 * Plays a buffer through a private Tranche in measuring mode and returns the ratio of two energies
 * read from it afterwards, in dB. NaN means that no measurement was possible, while −200 means a
 * signal with no colour energy.
 */
#include "autoreglage/Couleur.h"

#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace morvane::autoreglage
{
double mesurerCouleur (const juce::AudioBuffer<float>& tampon, double frequence, const Reglages& reglages)
{
    constexpr double nonMesure = std::numeric_limits<double>::quiet_NaN();
    constexpr int bloc = 4096;
    const int c = std::min (tampon.getNumChannels(), 2);
    if (c < 1)
        return nonMesure;

    auto chaine = std::make_unique<Tranche>();
    chaine->preparer (frequence, bloc, c, 4);
    // The rate is read back after preparation, and a chain that settled on another rate gives no
    // measurement.
    if (chaine->frequence != frequence)
        return nonMesure;
    chaine->modeMesure = true;

    juce::AudioBuffer<float> travail (c, bloc);
    const int longueur = tampon.getNumSamples();
    for (int s = 0; s < longueur; s += bloc)
    {
        const int n = std::min (bloc, longueur - s);
        // The source is const and traiter receives write pointers, so each block works on a copy.
        for (int i = 0; i < c; ++i)
            travail.copyFrom (i, 0, tampon, i, s, n);
        chaine->traiter (travail.getArrayOfWritePointers(), c, n, reglages);
    }

    const double k = chaine->energieCouleur, e = chaine->energieSignal;
    // The negated comparison also catches NaN.
    if (! (e > 0.0) || ! std::isfinite (e) || ! std::isfinite (k))
        return nonMesure;
    if (! (k > 0.0))
        return -200.0;

    const double couleur = 10.0 * std::log10 (k / e);
    return std::isfinite (couleur) ? couleur : nonMesure;
}
} // namespace morvane::autoreglage
