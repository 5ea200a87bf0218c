/*
 * Guesses a category from the sound alone. The buffer becomes an envelope of 10 ms peaks, and
 * estPercussif looks in it for hits that rise and decay fast. categorieParSon uses that answer
 * first, then the band levels, and falls back on voixOuInstrument when nothing stands out.
 */
#include "autoreglage/SonPiste.h"

#include "autoreglage/ClassePiste.h"

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
namespace
{
// Samples per 10 ms window; a window longer than the buffer when the rate
// would make one that does not fit.
int longueurFenetre (double sampleRate, int nbEchantillons)
{
    const double d = 0.01 * sampleRate;
    // Written as a negation so that a NaN rate also gives 1. The length n + 1 below leaves the
    // envelope empty, hence not percussive.
    if (! (d > 1.0))
        return 1;
    return d < (double) nbEchantillons ? (int) std::lround (d) : nbEchantillons + 1;
}

// The test is strict towards the past only, so of several equal windows in a row just the first
// counts. i must be at least 3, since the rise is measured from the lowest of the three windows
// before it.
bool estUnPic (const std::vector<double>& env, int i)
{
    const int n = (int) env.size();
    if (env[(size_t) i] < -70.0)
        return false;
    for (int j = std::max (0, i - 5); j < i; ++j)
        if (! (env[(size_t) i] > env[(size_t) j]))
            return false;
    for (int j = i + 1; j <= std::min (n - 1, i + 5); ++j)
        if (! (env[(size_t) i] >= env[(size_t) j]))
            return false;
    const double avant = std::min ({ env[(size_t) i - 1], env[(size_t) i - 2], env[(size_t) i - 3] });
    return env[(size_t) i] - avant >= 10.0;
}
} // namespace

std::vector<double> enveloppeCretes (const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const int n = buffer.getNumSamples();
    const int d = longueurFenetre (sampleRate, n);
    const int c = std::min (buffer.getNumChannels(), 2);
    std::vector<double> env;
    env.reserve ((size_t) (n / d));

    for (int debut = 0; debut + d <= n; debut += d)
    {
        float crete = 0.0f;
        if (! buffer.hasBeenCleared())
            for (int k = 0; k < c; ++k)
                crete = std::max (crete, buffer.getMagnitude (k, debut, d));
        env.push_back (crete > 1e-10f ? 20.0 * std::log10 ((double) crete) : -200.0);
    }
    return env;
}

bool estPercussif (const std::vector<double>& env)
{
    const int n = (int) env.size();
    std::vector<int> pics;
    for (int i = 3; i < n; ++i)
        if (estUnPic (env, i))
            pics.push_back (i);
    if (pics.empty())
        return false;

    double haut = -200.0;
    for (int p : pics)
        haut = std::max (haut, env[(size_t) p]);

    int retenus = 0, decroissants = 0;
    for (int p : pics)
    {
        // Hits more than 20 dB under the loudest are ignored, as are those without 25 full windows
        // after them to judge the decay.
        if (env[(size_t) p] < haut - 20.0 || p + 25 > n - 1)
            continue;
        ++retenus;
        const double creux = *std::min_element (env.begin() + p + 1, env.begin() + p + 26);
        if (creux <= env[(size_t) p] - 12.0)
            ++decroissants;
    }
    // The 60 % share in whole numbers: of five hits kept, three must decay, as 15 ≥ 15.
    return retenus >= 3 && 5 * decroissants >= 3 * retenus;
}

Categorie categorieParSon (const juce::AudioBuffer<float>& buffer, double sampleRate, const Bilan& bilan)
{
    const auto& b = bilan.bandes;
    const double graves = std::max (b[0], b[1]);

    if (estPercussif (enveloppeCretes (buffer, sampleRate)))
    {
        if (! bilan.spectreValide)
            return batterie;
        if (graves > -4.0)
            return kick;
        if (b[5] > -8.0 || b[4] > -5.0)
            return charley;
        return batterie;
    }

    // A mix needs stereo and enough level in lows, mids and highs together.
    if (bilan.spectreValide && bilan.stereo && graves > -14.0 && std::max (b[2], b[3]) > -16.0
        && std::max (b[4], b[5]) > -30.0)
        return bus;

    const auto classe = bilan.classerParSpectre();
    // Only these three spectral classes are passed on; any other result becomes voixOuInstrument.
    if (classe == ClassePiste::charley || classe == ClassePiste::basse || classe == ClassePiste::sub)
        return (Categorie) categorieDeClasse (classe);
    return voixOuInstrument;
}
} // namespace morvane::autoreglage
