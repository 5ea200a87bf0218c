#include "tranche/Tranche.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
bool zeros (const std::vector<float>& x) { return tousZeros (x.data(), x.size()); }

// Every double of a record of filter states is +0.
template <typename Etats>
bool zeros (const Etats& etats)
{
    static_assert (sizeof (Etats) % sizeof (double) == 0);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof (Etats) / sizeof (double); ++i)
    {
        std::uint64_t b;
        std::memcpy (&b, reinterpret_cast<const unsigned char*> (&etats) + i * sizeof (double), sizeof b);
        bits |= b;
    }
    return bits == 0;
}
} // namespace

// Silence through a chain at rest. When every input sample of the piece is
// a zero, which the chain takes as +0 whatever its sign (Canaux.cpp), and
// every state it reads is +0, each stage gives +0 and keeps its states at
// +0: the filters sum products of their coefficients with zeros (a negative
// coefficient's -0 is added to a +0, which gives +0), and the transformers'
// and the amplifier's curves pass through 0. So the output is +0, nothing
// adds to the energies, and the weighted energies of both of the auto gain's
// paths are +0.
bool Tranche::auRepos (float* const* canaux, int nbCanauxTroncon, int n)
{
    if (! courtCircuitSilence)
        return false;

    // Every sample a zero (its bits clear but the sign's). Where some are -0
    // they are made +0 in place, as the chain takes them: the output that it
    // gives for them, at rest or not.
    std::uint32_t bits[2] = {};
    for (int c = 0; c < nbCanauxTroncon; ++c)
    {
        bits[c] = bitsReunis (canaux[c], (std::size_t) n);
        if ((bits[c] << 1) != 0)
            return false;
    }
    for (int c = 0; c < nbCanauxTroncon; ++c)
        if (bits[c] != 0)
            std::fill (canaux[c], canaux[c] + n, 0.0f);
    if (canauxAuRepos >= nbCanauxTroncon)
        return true;

    // The slowest to die away come first.
    for (int c = 0; c < nbCanauxTroncon; ++c)
    {
        if (! zeros (etatsPreampli[c]) || ! zeros (etatsBancs[bancActif][c]) || (fondu && ! zeros (etatsBancs[1 - bancActif][c]))
            || ! zeros (etatsReference[c]) || ! zeros (etatsPonderation[0][c]) || ! zeros (etatsPonderation[1][c]))
            return false;
        for (const auto& e : etages)
            if (! e.auRepos (c))
                return false;
        for (const auto* ligne : { &ligneSec[c], &ligneAlignement[c], &ligneClaire[c], &ligneParite[c] })
            if (! zeros (*ligne))
                return false;
    }
    canauxAuRepos = nbCanauxTroncon;
    return true;
}

// What a piece of silence changes in a chain at rest, beside its controls
// and its auto gain: the positions of the delay lines, which stay full of
// zeros. The output is the input: +0.
void Tranche::traverserRepos (int n)
{
    const auto avancer = [] (int& position, const std::vector<float>& ligne, int pas)
    {
        position = (position + pas) % (int) ligne.size();
    };
    avancer (posSec, ligneSec[0], n);
    if (retardAlignement > 0)
        avancer (posAlignement, ligneAlignement[0], n * facteur);
    if (retardClair > 0)
        avancer (posClaire, ligneClaire[0], 2 * n);
    echantillonsAuRepos += n;
}
