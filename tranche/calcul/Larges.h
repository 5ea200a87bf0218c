#pragma once

#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Quadruple.h"
#include "tranche/calcul/Vecteurs.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// Doubles as the compiler's vectors of the widest kind each processor has
// (W: two lanes in the baseline kernels, four with AVX2, eight with
// AVX-512), for the work of the equaliser and output stage at 2 fs
// (Tranche::traiterDeuxFois) that depends on nothing but its own sample. The
// channels' values lie in a row of doubles sample after sample (channel
// after channel within one), so that W holds lanes / nc samples of nc
// channels. Every operation is the IEEE operation of each lane.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double Doubles2 __attribute__ ((vector_size (16)));

namespace larges
{
// The floats of as many lanes as W has.
template <typename W>
using FlottantsDe = typename TypesVecteurs<largeur<W>>::Simples;

// The per-sample values p[s], p[s + 1], ... each given to the nc lanes of
// its sample.
template <typename W, int nc>
inline W etaler (const double* p, int s)
{
    constexpr int L = largeur<W>;
    if constexpr (nc == 1)
        return chargerVecteur<W> (p + s);
    else if constexpr (L == 2)
        return W { p[s], p[s] };
    else if constexpr (L == 4)
    {
        const Doubles2 x = chargerVecteur<Doubles2> (p + s);
        return __builtin_shufflevector (x, x, 0, 0, 1, 1);
    }
    else
    {
        const Doubles4 x = chargerVecteur<Doubles4> (p + s);
        return __builtin_shufflevector (x, x, 0, 0, 1, 1, 2, 2, 3, 3);
    }
}

// A per-channel constant in every lane of its channel.
template <typename W, int nc>
inline W parCanal (const double* p)
{
    W x;
    for (int l = 0; l < largeur<W>; ++l)
        x[l] = p[l % nc];
    return x;
}

// 0, 1, 2, ... in the lanes.
template <typename W>
inline W suite()
{
    W x;
    for (int l = 0; l < largeur<W>; ++l)
        x[l] = l;
    return x;
}

// A per-host-sample value p interpolated at the 2 fs samples m, m + 1, ...:
// p[i] + (p[i + 1] - p[i]) t at sample 2i + k, t = (k + 1) / 2.
template <typename W>
inline W interpoler (const double* p, int m)
{
    const double t[2] = { 0.5, 1.0 };
    const W debut = etaler<W, 2> (p, m / 2);
    return debut + (etaler<W, 2> (p + 1, m / 2) - debut) * parCanal<W, 2> (t);
}

// Floats widened to doubles (for eight lanes, by Quadruple.h's single
// instruction).
template <typename W>
inline W elargir (FlottantsDe<W> x)
{
    if constexpr (largeur<W> == 8)
        return doubles::elargir<8> (x).v;
    else
        return __builtin_convertvector (x, W);
}

// The value of Paire.h and Quadruple.h with the lanes of W, whose
// `lireEchantillons` and `ecrireEchantillons` read and write the channels'
// float samples.
template <typename W> struct Enveloppe;
template <> struct Enveloppe<Doubles2> { using Type = Paire; };
template <> struct Enveloppe<Doubles4> { using Type = Quadruple; };
template <> struct Enveloppe<Doubles8> { using Type = Octuple; };

// The channels' float samples from s on, in the lanes' layout, and back.
template <typename W, int nc>
inline W lireCanaux (const float* premier, const float* second, int s)
{
    return (W) lireEchantillons<nc> (premier, second, s, typename Enveloppe<W>::Type {}).v;
}

template <typename W, int nc>
inline void ecrireCanaux (W x, float* premier, float* second, int s)
{
    ecrireEchantillons<nc> (typename Enveloppe<W>::Type (x), premier, second, s);
}

// The lanes of the samples of `suivants`, each sample taking the values of
// the one before it: the first those of the last sample of `precedents`.
template <int nc, typename F, std::size_t... lanes>
inline F decalerLanes (F precedents, F suivants, std::index_sequence<lanes...>)
{
    constexpr int L = (int) sizeof... (lanes);
    return __builtin_shufflevector (precedents, suivants, (int) lanes + L - nc...);
}

template <int nc, typename F>
inline F decalerDUnEchantillon (F precedents, F suivants)
{
    return decalerLanes<nc> (precedents, suivants, std::make_index_sequence<sizeof (F) / sizeof (float)>());
}

template <typename W>
inline W valeurAbsolue (W x)
{
    using E = decltype (x < x);
    return (W) ((E) x & ~(E {} + INT64_MIN));
}

// x, or 0 where |x| < 1e-30 (the rule for every sample the chain stores,
// as eteindreDenormal, lane by lane).
template <typename W>
inline W eteindre (W x)
{
    return valeurAbsolue (x) < 1e-30 ? W {} : x;
}
} // namespace larges

#pragma GCC diagnostic pop
