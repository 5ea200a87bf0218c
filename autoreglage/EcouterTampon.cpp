/*
 * Takes one captured buffer through a fresh Ecoute in a single pass and returns the resulting
 * Bilan, turning unusable input away before any measuring starts.
 */
#include "autoreglage/EcouterTampon.h"

#include "autoreglage/Ecoute.h"

#include <cmath>

namespace morvane::autoreglage
{
namespace
{
    bool echantillonsFinis (const float* x, int n)
    {
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (x[i]))
                return false;
        return true;
    }
}

Bilan ecouterTampon (const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const int canaux = buffer.getNumChannels();
    const int n = buffer.getNumSamples();
    if (canaux <= 0 || n <= 0 || ! frequenceAnalysable (sampleRate))
        return {};

    const float* gauche = buffer.getReadPointer (0);
    const float* droite = canaux > 1 ? buffer.getReadPointer (1) : nullptr;
    // A NaN that entered a recursive K-weighting section would stay in its y1 and y2 and spoil
    // every later output, so both channels are scanned in full first.
    if (! echantillonsFinis (gauche, n) || (droite != nullptr && ! echantillonsFinis (droite, n)))
        return {};

    Ecoute ecoute;
    ecoute.preparer (sampleRate, canaux);
    ecoute.pousser (gauche, droite, n);
    return ecoute.dresserBilan();
}
} // namespace morvane::autoreglage
