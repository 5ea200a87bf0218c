#pragma once

#include <cstddef>
#include <utility>

// Vectors of the compiler's own kind: their arithmetic is the IEEE operation
// of each lane, and the same source gives 128-bit code in a function built
// for the baseline processor, 256-bit code in one built for AVX2 and 512-bit
// code in one built for AVX-512. Only
// functions that are inlined into such a kernel take or return them by
// value (hence the silenced note on the ABI of 256-bit arguments).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

typedef float Flottants4 __attribute__ ((vector_size (16)));
typedef float Flottants8 __attribute__ ((vector_size (32)));
typedef float Flottants16 __attribute__ ((vector_size (64)));

// The vector of `F` with every lane x (lane 0 copied to all: one shuffle).
template <typename F>
inline F diffuser (float x)
{
    using Indices = decltype (F {} < F {});
    return __builtin_shuffle (F { x }, Indices {});
}

// The vector of F stored at p (floats or doubles, at any alignment), and
// back.
template <typename F, typename T>
inline F chargerVecteur (const T* p)
{
    F x;
    __builtin_memcpy (&x, p, sizeof x);
    return x;
}

template <typename F, typename T>
inline void rangerVecteur (T* p, F x)
{
    __builtin_memcpy (p, &x, sizeof x);
}

// The number of floats in F.
template <typename F>
constexpr int nombreFlottants = (int) (sizeof (F) / sizeof (float));

// The integer lanes of the same width as F's, as its comparisons give them.
template <typename F>
using EntiersDe = decltype (F {} < F {});

// x, or 0 where |x| < 1e-30 (the rule for every sample the chain stores).
template <typename F>
inline F eteindreFlottants (F x)
{
    const EntiersDe<F> bits = (EntiersDe<F>) x;
    const F magnitude = (F) (bits & ~(EntiersDe<F>) diffuser<F> (-0.0f));
    return (F) (bits & ~(EntiersDe<F>) (magnitude < diffuser<F> (1e-30f)));
}

namespace vecteurs
{
template <int moitie, typename F, std::size_t... I>
inline F entrelacer (F a, F b, std::index_sequence<I...>)
{
    constexpr int L = nombreFlottants<F>;
    return __builtin_shufflevector (a, b, (int) ((I % 2) * L + moitie * L / 2 + I / 2)...);
}

template <int parite, typename F, std::size_t... I>
inline F unSurDeux (F a, F b, std::index_sequence<I...>)
{
    return __builtin_shufflevector (a, b, (int) (2 * I + parite)...);
}
} // namespace vecteurs

// The lanes of one half of a and of b taken in turn, a's first: moitie 0
// for the low halves, 1 for the high ones.
template <int moitie, typename F>
inline F entrelacer (F a, F b)
{
    return vecteurs::entrelacer<moitie> (a, b, std::make_index_sequence<(std::size_t) nombreFlottants<F>> {});
}

// Every other lane of a followed by b, from lane `parite` (0 or 1) on.
template <int parite, typename F>
inline F unSurDeux (F a, F b)
{
    return vecteurs::unSurDeux<parite> (a, b, std::make_index_sequence<(std::size_t) nombreFlottants<F>> {});
}

#pragma GCC diagnostic pop
