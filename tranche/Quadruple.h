#pragma once

#include "tranche/Paire.h"
#include "tranche/Vecteurs.h"

#include <cstdint>

// Four doubles carried as one value, for the parts of the chain where
// consecutive samples do not depend on each other: two top-rate samples of
// a stereo pair (lanes: first channel, second, first, second) or four of one
// channel. Every operation is the IEEE operation of each lane, as for a
// double or a `Paire`, so a sample gives the same bits in any of them.
// `Quadruple` is built on the compiler's vectors, one 256-bit operation each
// in the AVX2 kernels; `DeuxPaires`, below, is the baseline kernels' form.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double Doubles4 __attribute__ ((vector_size (32)));
typedef std::int64_t Entiers4 __attribute__ ((vector_size (32)));

struct Quadruple
{
    Doubles4 v;

    Quadruple() = default;
    Quadruple (Doubles4 x) : v (x) {}
    Quadruple (double x) : v (Doubles4 { x, x, x, x }) {}

    static Quadruple charger (const double* p)
    {
        Quadruple q;
        __builtin_memcpy (&q.v, p, sizeof q.v);
        return q;
    }
    void ranger (double* p) const { __builtin_memcpy (p, &v, sizeof v); }
};

inline Quadruple operator+ (Quadruple a, Quadruple b) { return a.v + b.v; }
inline Quadruple operator- (Quadruple a, Quadruple b) { return a.v - b.v; }
inline Quadruple operator* (Quadruple a, Quadruple b) { return a.v * b.v; }
inline Quadruple operator/ (Quadruple a, Quadruple b) { return a.v / b.v; }

namespace quadruple
{
inline Entiers4 bits (Quadruple x) { return (Entiers4) x.v; }
inline Quadruple depuisBits (Entiers4 x) { return (Doubles4) x; }
inline Entiers4 signe() { return Entiers4 {} + INT64_MIN; }
inline Quadruple choisir (Entiers4 masque, Quadruple siOui, Quadruple siNon)
{
    return depuisBits ((masque & bits (siOui)) | (~masque & bits (siNon)));
}
} // namespace quadruple

// The lane operations of Paire.h, for four lanes.
inline Quadruple valeurAbsolue (Quadruple x) { return quadruple::depuisBits (quadruple::bits (x) & ~quadruple::signe()); }

inline Quadruple plusPetit (Quadruple a, Quadruple b) { return quadruple::choisir ((Entiers4) (a.v < b.v), a, b); }

inline Quadruple avecSigne (Quadruple a, Quadruple s)
{
    using namespace quadruple;
    return depuisBits ((bits (a) & ~signe()) | (bits (s) & signe()));
}

inline Quadruple siInferieur (Quadruple a, Quadruple b, Quadruple siOui, Quadruple siNon)
{
    return quadruple::choisir ((Entiers4) (a.v < b.v), siOui, siNon);
}

inline Quadruple enSimple (Quadruple x)
{
    return __builtin_convertvector (__builtin_convertvector (x.v, Flottants4), Doubles4);
}

inline Quadruple deuxPuissance (Quadruple kDecale)
{
    const Entiers4 k = quadruple::bits (kDecale) - quadruple::bits (Quadruple (6755399441055744.0));
    return quadruple::depuisBits ((k + 1023) << 52);
}

#pragma GCC diagnostic pop

// The same four lanes as two pairs, for the baseline processor (where the
// compiler builds the halves of a 256-bit vector less well).
struct DeuxPaires
{
    Paire a, b;

    DeuxPaires() = default;
    DeuxPaires (Paire x, Paire y) : a (x), b (y) {}
    DeuxPaires (double x) : a (x), b (x) {}

    static DeuxPaires charger (const double* p) { return { _mm_loadu_pd (p), _mm_loadu_pd (p + 2) }; }
    void ranger (double* p) const
    {
        _mm_storeu_pd (p, a.v);
        _mm_storeu_pd (p + 2, b.v);
    }
};

inline DeuxPaires operator+ (DeuxPaires x, DeuxPaires y) { return { x.a + y.a, x.b + y.b }; }
inline DeuxPaires operator- (DeuxPaires x, DeuxPaires y) { return { x.a - y.a, x.b - y.b }; }
inline DeuxPaires operator* (DeuxPaires x, DeuxPaires y) { return { x.a * y.a, x.b * y.b }; }
inline DeuxPaires operator/ (DeuxPaires x, DeuxPaires y) { return { x.a / y.a, x.b / y.b }; }
inline DeuxPaires valeurAbsolue (DeuxPaires x) { return { valeurAbsolue (x.a), valeurAbsolue (x.b) }; }
inline DeuxPaires plusPetit (DeuxPaires x, DeuxPaires y) { return { plusPetit (x.a, y.a), plusPetit (x.b, y.b) }; }
inline DeuxPaires avecSigne (DeuxPaires x, DeuxPaires s) { return { avecSigne (x.a, s.a), avecSigne (x.b, s.b) }; }
inline DeuxPaires siInferieur (DeuxPaires x, DeuxPaires y, DeuxPaires siOui, DeuxPaires siNon)
{
    return { siInferieur (x.a, y.a, siOui.a, siNon.a), siInferieur (x.b, y.b, siOui.b, siNon.b) };
}
inline DeuxPaires enSimple (DeuxPaires x) { return { enSimple (x.a), enSimple (x.b) }; }
inline DeuxPaires deuxPuissance (DeuxPaires x) { return { deuxPuissance (x.a), deuxPuissance (x.b) }; }
