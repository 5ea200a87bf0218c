#pragma once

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

template <typename F>
inline F chargerVecteur (const float* p)
{
    F x;
    __builtin_memcpy (&x, p, sizeof x);
    return x;
}

template <typename F>
inline void rangerVecteur (float* p, F x)
{
    __builtin_memcpy (p, &x, sizeof x);
}

#pragma GCC diagnostic pop
