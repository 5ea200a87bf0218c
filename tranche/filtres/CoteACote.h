#pragma once

#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Quadruple.h"
#include "tranche/filtres/BancVoies.h"

// Two values of V side by side in the lanes of D (`joindre`, `moitieBasse`
// and `moitieHaute` of Paire.h and Quadruple.h): a pair of doubles for one
// channel, four lanes for a stereo pair (`Quadruple`, or `DeuxPaires` on the
// baseline processor), the first value in the low lanes. Used to run two
// filters of the same form as one: two sections of a bank, or the same
// section of the two banks while they cross-fade. Here, the lane masks of D
// for the filters' per-lane choices.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Lane masks of D, and the per-lane choice between two values of D.
template <> struct Masque<Quadruple> { using Type = Entiers4; };
struct MasquesDeuxPaires
{
    __m128d a, b;
};
template <> struct Masque<DeuxPaires> { using Type = MasquesDeuxPaires; };

inline Quadruple choisir (Entiers4 masque, Quadruple siOui, Quadruple siNon)
{
    return doubles::choisir<4> (masque, siOui, siNon);
}
inline DeuxPaires choisir (MasquesDeuxPaires masque, DeuxPaires siOui, DeuxPaires siNon)
{
    return { choisir (masque.a, siOui.a, siNon.a), choisir (masque.b, siOui.b, siNon.b) };
}

template <typename D, typename M> typename Masque<D>::Type joindreMasques (M bas, M haut);
template <> inline __m128d joindreMasques<Paire, bool> (bool bas, bool haut) { return rassemblerMasque<Paire> (bas, haut); }
template <> inline Entiers4 joindreMasques<Quadruple, __m128d> (__m128d bas, __m128d haut)
{
    return (Entiers4) __builtin_shufflevector (bas, haut, 0, 1, 2, 3);
}
template <> inline MasquesDeuxPaires joindreMasques<DeuxPaires, __m128d> (__m128d bas, __m128d haut) { return { bas, haut }; }

#pragma GCC diagnostic pop
