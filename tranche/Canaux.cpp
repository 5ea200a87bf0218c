#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tranche/calcul/Paire.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// An input sample as the chain takes it: 0 when not finite (|x| is then
// above the largest float or not a number), limited to the largest input
// accepted, and a zero of either sign as +0 (adding +0 changes no other
// value). Without branches, so that a block is taken a vector at a time.
//
// The sign of a zero reaches nothing that comes out of the chain. Given a
// zero of the other sign, a sum, difference or product gives the same
// non-zero value or a zero of either sign, and so do the curves of the
// transformers and the amplifier (a zero for a zero); no division is by a
// value that can be zero; every float that the chain stores past its input
// (its stages' and lines' signals, its output) has its zeros flushed to
// +0, and the auto gain sees sums of squares. Taken as +0 here, the input's
// -0 (what a polarity flip or a gain of -1 upstream makes of silence) gives
// the same output and energies as kept, and leaves in the dry delay line,
// the first stage's history, the reference equaliser and the loudness
// weighting the +0 that silence of +0 leaves there: silence of either zero
// comes to rest alike (tranche/Repos.cpp).
float entreeAcceptee (float x)
{
    const float limite = std::min (std::max (x, -Tranche::entreeMax), Tranche::entreeMax) + 0.0f;
    return std::abs (x) <= std::numeric_limits<float>::max() ? limite : 0.0f;
}
} // namespace

// Each channel through the three rates: the input and its dry copy at fs,
// up to the top rate, the preamplifier (both channels side by side when V is
// a pair), the alignment delay, down to 2 fs, the clean/preamplified
// cross-fade, equaliser and output stage at 2 fs, and down to fs. The delay
// lines' positions are shared: every channel starts from the stored one.
template <typename V>
void Tranche::traiterCanaux (float* const* canaux, int n, int phase)
{
    constexpr int nc = nombreVoies<V>;
    const int departSec = posSec, departAlignement = posAlignement, departClaire = posClaire;

    // The inputs as taken, then their energies, the channels' sums side by
    // side, each in the order of its samples.
    for (int c = 0; c < nc; ++c)
        for (int i = 0; i < n; ++i)
            entree1x[c][i] = sec1x[c][i] = entreeAcceptee (canaux[c][i]);
    double sommes[2] = {};
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < nc; ++c)
            sommes[c] += (double) entree1x[c][i] * entree1x[c][i];
    for (int c = 0; c < nc; ++c)
    {
        energieSignal += sommes[c];
        posSec = departSec;
        retarderBloc (ligneSec[c], posSec, sec1x[c], n);
    }
    monter (nc, n);

    noyaux().preampli[nc - 1] (*this, n);

    for (int c = 0; c < nc; ++c)
    {
        if (retardAlignement > 0)
        {
            posAlignement = departAlignement;
            retarderBloc (ligneAlignement[c], posAlignement, tampon ((nbEtages - 2) % 2, c), n * facteur);
        }
        if (retardClair > 0)
        {
            posClaire = departClaire;
            retarderBloc (ligneClaire[c], posClaire, clair2x[c], 2 * n);
        }
    }
    descendre (nc, n);

    double energiesSortie[2] = {};
    noyaux().deuxFois[nc - 1] (*this, n, phase, energiesSortie);
    const float* const sorties2x[2] = { sortie2x[0], sortie2x[1] };
    float* const sorties1x[2] = { sortie1x[0], sortie1x[1] };
    etages[0].decimerCanaux (nc, sorties2x, sorties1x, n);

    for (int c = 0; c < nc; ++c)
    {
        for (int j = 0; j < n; ++j)
            energieCouleur += couleurs[c][j];
        energieCouleur += energiesSortie[c];
    }
}

template void Tranche::traiterCanaux<double> (float* const*, int, int);
template void Tranche::traiterCanaux<Paire> (float* const*, int, int);

// Stage 0 takes the input to 2 fs (the clean signal), the others on to the
// top rate through the two scratch buffers in turn; each stage for all the
// channels at once.
void Tranche::monter (int nc, int n)
{
    const float* sources[2] = { entree1x[0], entree1x[1] };
    float* destinations[2] = { clair2x[0], clair2x[1] };
    etages[0].interpolerCanaux (nc, sources, destinations, n);
    int nombre = 2 * n;
    for (int j = 1; j < nbEtages; ++j)
    {
        for (int c = 0; c < nc; ++c)
        {
            sources[c] = destinations[c];
            destinations[c] = tampon ((j - 1) % 2, c);
        }
        etages[(size_t) j].interpolerCanaux (nc, sources, destinations, nombre);
        nombre *= 2;
    }
}

// From the top rate back to 2 fs, each stage for all the channels at once;
// stage 1 writes the preamplified signal.
void Tranche::descendre (int nc, int n)
{
    int nombre = n * facteur / 2;
    for (int j = nbEtages - 1; j >= 1; --j)
    {
        const float* sources[2];
        float* destinations[2];
        for (int c = 0; c < nc; ++c)
        {
            sources[c] = tampon ((j + 1) % 2, c);
            destinations[c] = j == 1 ? preampli2x[c] : tampon (j % 2, c);
        }
        etages[(size_t) j].decimerCanaux (nc, sources, destinations, nombre);
        nombre /= 2;
    }
}
