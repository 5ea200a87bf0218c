#pragma once

#include "tranche/BancVoies.h"
#include "tranche/Paire.h"
#include "tranche/Quadruple.h"

// Two values of V side by side in the lanes of D: a pair of doubles for one
// channel, four lanes for a stereo pair (`Quadruple`, or `DeuxPaires` on the
// baseline processor), the first value in the low lanes. Used to run two
// filters of the same form as one: two sections of a bank, or the same
// section of the two banks while they cross-fade.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Two values joined, and taken apart again.
template <typename D, typename V> D joindre (V bas, V haut);
template <> inline Paire joindre<Paire, double> (double bas, double haut) { return _mm_set_pd (haut, bas); }
template <> inline Quadruple joindre<Quadruple, Paire> (Paire bas, Paire haut)
{
    return __builtin_shufflevector (bas.v, haut.v, 0, 1, 2, 3);
}
template <> inline DeuxPaires joindre<DeuxPaires, Paire> (Paire bas, Paire haut) { return { bas, haut }; }

inline double bas (Paire x) { return _mm_cvtsd_f64 (x.v); }
inline double haut (Paire x) { return _mm_cvtsd_f64 (_mm_unpackhi_pd (x.v, x.v)); }
inline Paire bas (Quadruple x) { return (__m128d) __builtin_shufflevector (x.v, x.v, 0, 1); }
inline Paire haut (Quadruple x) { return (__m128d) __builtin_shufflevector (x.v, x.v, 2, 3); }
inline Paire bas (DeuxPaires x) { return x.a; }
inline Paire haut (DeuxPaires x) { return x.b; }

// Lane masks of D, and the per-lane choice between two values of D.
template <> struct Masque<Quadruple> { using Type = Entiers4; };
struct MasquesDeuxPaires
{
    __m128d a, b;
};
template <> struct Masque<DeuxPaires> { using Type = MasquesDeuxPaires; };

inline Quadruple choisir (Entiers4 masque, Quadruple siOui, Quadruple siNon)
{
    return quadruple::choisir (masque, siOui, siNon);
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
