#pragma once

#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Vecteurs.h"

#include <cstdint>

// Doubles carried several at a time, for the parts of the chain where
// consecutive samples do not depend on each other: a few top-rate samples of
// a stereo pair (lanes: first channel, second, first, second, ...) or of one
// channel. Every operation is the IEEE operation of each lane, as for a
// double or a `Paire`, so a sample gives the same bits in any of them.
// `Doubles<N>` is built on the compiler's vectors: `Quadruple` is one 256-bit
// operation each in the AVX2 kernels, `Octuple` one 512-bit operation in the
// AVX-512 ones (and only there: see `enSimple`). `Deux<T>`, below, carries
// two vectors of a narrower kind, for the builds where the wide one is not
// native.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The compiler's vectors of N doubles, of N 64-bit integers and of N floats.
template <int N> struct TypesVecteurs;
template <> struct TypesVecteurs<2>
{
    typedef float Simples __attribute__ ((vector_size (8)));
};
template <> struct TypesVecteurs<4>
{
    typedef double Lanes __attribute__ ((vector_size (32)));
    typedef std::int64_t Entiers __attribute__ ((vector_size (32)));
    typedef float Simples __attribute__ ((vector_size (16)));
};
template <> struct TypesVecteurs<8>
{
    typedef double Lanes __attribute__ ((vector_size (64)));
    typedef std::int64_t Entiers __attribute__ ((vector_size (64)));
    typedef float Simples __attribute__ ((vector_size (32)));
};

template <int N>
struct Doubles
{
    using Lanes = typename TypesVecteurs<N>::Lanes;
    using Entiers = typename TypesVecteurs<N>::Entiers;

    Lanes v;

    Doubles() = default;
    Doubles (Lanes x) : v (x) {}
    Doubles (double x) : v (Lanes {} + x) {}

    static Doubles charger (const double* p)
    {
        Doubles q;
        __builtin_memcpy (&q.v, p, sizeof q.v);
        return q;
    }
    void ranger (double* p) const { __builtin_memcpy (p, &v, sizeof v); }
};

using Quadruple = Doubles<4>;
using Octuple = Doubles<8>;
typedef Quadruple::Lanes Doubles4;
typedef Quadruple::Entiers Entiers4;
typedef Octuple::Lanes Doubles8;

template <int N> inline Doubles<N> operator+ (Doubles<N> a, Doubles<N> b) { return a.v + b.v; }
template <int N> inline Doubles<N> operator- (Doubles<N> a, Doubles<N> b) { return a.v - b.v; }
template <int N> inline Doubles<N> operator* (Doubles<N> a, Doubles<N> b) { return a.v * b.v; }
template <int N> inline Doubles<N> operator/ (Doubles<N> a, Doubles<N> b) { return a.v / b.v; }

namespace doubles
{
template <int N> inline typename Doubles<N>::Entiers bits (Doubles<N> x) { return (typename Doubles<N>::Entiers) x.v; }
template <int N> inline Doubles<N> depuisBits (typename Doubles<N>::Entiers x) { return (typename Doubles<N>::Lanes) x; }
template <int N> inline typename Doubles<N>::Entiers signe() { return typename Doubles<N>::Entiers {} + INT64_MIN; }
template <int N>
inline Doubles<N> choisir (typename Doubles<N>::Entiers masque, Doubles<N> siOui, Doubles<N> siNon)
{
    return depuisBits<N> ((masque & bits (siOui)) | (~masque & bits (siNon)));
}
} // namespace doubles

// The lane operations of Paire.h, for N lanes.
template <int N>
inline Doubles<N> valeurAbsolue (Doubles<N> x)
{
    return doubles::depuisBits<N> (doubles::bits (x) & ~doubles::signe<N>());
}

template <int N>
inline Doubles<N> plusPetit (Doubles<N> a, Doubles<N> b)
{
    return doubles::choisir<N> ((typename Doubles<N>::Entiers) (a.v < b.v), a, b);
}

template <int N>
inline Doubles<N> avecSigne (Doubles<N> a, Doubles<N> s)
{
    using namespace doubles;
    return depuisBits<N> ((bits (a) & ~signe<N>()) | (bits (s) & signe<N>()));
}

template <int N>
inline Doubles<N> siInferieur (Doubles<N> a, Doubles<N> b, Doubles<N> siOui, Doubles<N> siNon)
{
    return doubles::choisir<N> ((typename Doubles<N>::Entiers) (a.v < b.v), siOui, siNon);
}

namespace doubles
{
template <int N> using Simples = typename TypesVecteurs<N>::Simples;

// Floats widened to doubles. The compiler widens eight floats in two halves;
// the AVX-512 instruction does it in one, and an `Octuple` only ever runs in
// the AVX-512 kernels.
template <int N>
inline Doubles<N> elargir (Simples<N> s)
{
    if constexpr (N == 8)
    {
        typename Doubles<N>::Lanes r;
        asm ("vcvtps2pd %1, %0" : "=v"(r) : "v"(s));
        return r;
    }
    else
    {
        return __builtin_convertvector (s, typename Doubles<N>::Lanes);
    }
}
} // namespace doubles

// x rounded to single precision.
template <int N>
inline Doubles<N> enSimple (Doubles<N> x)
{
    return doubles::elargir<N> (__builtin_convertvector (x.v, doubles::Simples<N>));
}

template <int N>
inline Doubles<N> deuxPuissance (Doubles<N> kDecale)
{
    const auto k = doubles::bits (kDecale) - doubles::bits (Doubles<N> (6755399441055744.0));
    return doubles::depuisBits<N> ((k + 1023) << 52);
}

// The samples of Paire.h's `lireEchantillons` and `ecrireEchantillons`, N
// lanes at a time.
template <int nc, int N>
inline Doubles<N> lireEchantillons (const float* premier, const float* second, int i, Doubles<N>)
{
    using namespace doubles;
    typename TypesVecteurs<N / nc>::Simples a, b;
    __builtin_memcpy (&a, premier + i, sizeof a);
    if constexpr (nc == 1)
        return elargir<N> (a);
    else
    {
        __builtin_memcpy (&b, second + i, sizeof b);
        if constexpr (N == 4)
            return elargir<N> (__builtin_shufflevector (a, b, 0, 2, 1, 3));
        else
            return elargir<N> (__builtin_shufflevector (a, b, 0, 4, 1, 5, 2, 6, 3, 7));
    }
}

template <int nc, int N>
inline void ecrireEchantillons (Doubles<N> x, float* premier, float* second, int i)
{
    const doubles::Simples<N> s = __builtin_convertvector (x.v, doubles::Simples<N>);
    if constexpr (nc == 1)
    {
        __builtin_memcpy (premier + i, &s, sizeof s);
    }
    else
    {
        typename TypesVecteurs<N / nc>::Simples a, b;
        if constexpr (N == 4)
        {
            a = __builtin_shufflevector (s, s, 0, 2);
            b = __builtin_shufflevector (s, s, 1, 3);
        }
        else
        {
            a = __builtin_shufflevector (s, s, 0, 2, 4, 6);
            b = __builtin_shufflevector (s, s, 1, 3, 5, 7);
        }
        __builtin_memcpy (premier + i, &a, sizeof a);
        __builtin_memcpy (second + i, &b, sizeof b);
    }
}

// Paire.h's `joindre` and halves, for two pairs in four lanes.
inline Quadruple joindre (Paire bas, Paire haut, Quadruple) { return __builtin_shufflevector (bas.v, haut.v, 0, 1, 2, 3); }
inline Paire moitieBasse (Quadruple x) { return __builtin_shufflevector (x.v, x.v, 0, 1); }
inline Paire moitieHaute (Quadruple x) { return __builtin_shufflevector (x.v, x.v, 2, 3); }
// The halves seen as two 128-bit lanes, so that the compiler blends them
// (one cheap operation everywhere) instead of permuting them across the
// lanes, which costs several on processors that split 256-bit operations.
inline Quadruple moities (Quadruple a, Quadruple b)
{
    __extension__ typedef __int128 Moities __attribute__ ((vector_size (32)));
    return (Quadruple::Lanes) __builtin_shufflevector ((Moities) a.v, (Moities) b.v, 0, 3);
}
inline Quadruple croiser (Quadruple a, Quadruple b) { return __builtin_shufflevector (a.v, b.v, 2, 3, 4, 5); }

#pragma GCC diagnostic pop

// Two vectors of T as one value of twice the lanes: the baseline kernels'
// four lanes (two pairs, where the compiler builds the halves of a 256-bit
// vector less well) and eight lanes where the widest vector holds four.
template <typename T>
struct Deux
{
    T a, b;

    Deux() = default;
    Deux (T x, T y) : a (x), b (y) {}
    Deux (double x) : a (x), b (x) {}

    static Deux charger (const double* p) { return { T::charger (p), T::charger (p + largeur<T>) }; }
    void ranger (double* p) const
    {
        a.ranger (p);
        b.ranger (p + largeur<T>);
    }
};

using DeuxPaires = Deux<Paire>;

template <typename T> inline Deux<T> operator+ (Deux<T> x, Deux<T> y) { return { x.a + y.a, x.b + y.b }; }
template <typename T> inline Deux<T> operator- (Deux<T> x, Deux<T> y) { return { x.a - y.a, x.b - y.b }; }
template <typename T> inline Deux<T> operator* (Deux<T> x, Deux<T> y) { return { x.a * y.a, x.b * y.b }; }
template <typename T> inline Deux<T> operator/ (Deux<T> x, Deux<T> y) { return { x.a / y.a, x.b / y.b }; }
template <typename T> inline Deux<T> valeurAbsolue (Deux<T> x) { return { valeurAbsolue (x.a), valeurAbsolue (x.b) }; }
template <typename T> inline Deux<T> plusPetit (Deux<T> x, Deux<T> y) { return { plusPetit (x.a, y.a), plusPetit (x.b, y.b) }; }
template <typename T> inline Deux<T> avecSigne (Deux<T> x, Deux<T> s) { return { avecSigne (x.a, s.a), avecSigne (x.b, s.b) }; }
template <typename T>
inline Deux<T> siInferieur (Deux<T> x, Deux<T> y, Deux<T> siOui, Deux<T> siNon)
{
    return { siInferieur (x.a, y.a, siOui.a, siNon.a), siInferieur (x.b, y.b, siOui.b, siNon.b) };
}
template <typename T> inline Deux<T> enSimple (Deux<T> x) { return { enSimple (x.a), enSimple (x.b) }; }
template <typename T> inline Deux<T> deuxPuissance (Deux<T> x) { return { deuxPuissance (x.a), deuxPuissance (x.b) }; }

template <int nc, typename T>
inline Deux<T> lireEchantillons (const float* premier, const float* second, int i, Deux<T>)
{
    return { lireEchantillons<nc> (premier, second, i, T {}),
             lireEchantillons<nc> (premier, second, i + largeur<T> / nc, T {}) };
}

template <int nc, typename T>
inline void ecrireEchantillons (Deux<T> x, float* premier, float* second, int i)
{
    ecrireEchantillons<nc> (x.a, premier, second, i);
    ecrireEchantillons<nc> (x.b, premier, second, i + largeur<T> / nc);
}

inline DeuxPaires joindre (Paire bas, Paire haut, DeuxPaires) { return { bas, haut }; }
inline Paire moitieBasse (DeuxPaires x) { return x.a; }
inline Paire moitieHaute (DeuxPaires x) { return x.b; }
inline DeuxPaires moities (DeuxPaires a, DeuxPaires b) { return { a.a, b.b }; }
inline DeuxPaires croiser (DeuxPaires a, DeuxPaires b) { return { a.b, b.a }; }
