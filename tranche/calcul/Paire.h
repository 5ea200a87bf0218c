#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>

// Two doubles carried as one value, so that the two channels of a stereo pair
// go through the same arithmetic side by side (lane 0 is the first channel).
// Every operation is the IEEE operation of each lane: a channel computed in a
// pair gives the same bits as computed alone as a double.
struct Paire
{
    __m128d v;

    Paire() = default;
    Paire (__m128d x) : v (x) {}
    Paire (double x) : v (_mm_set1_pd (x)) {}

    static Paire charger (const double* p) { return _mm_loadu_pd (p); }
    void ranger (double* p) const { _mm_storeu_pd (p, v); }
};

// The number of doubles a value of T carries.
template <typename T>
constexpr int largeur = (int) (sizeof (T) / sizeof (double));

inline Paire operator+ (Paire a, Paire b) { return _mm_add_pd (a.v, b.v); }
inline Paire operator- (Paire a, Paire b) { return _mm_sub_pd (a.v, b.v); }
inline Paire operator* (Paire a, Paire b) { return _mm_mul_pd (a.v, b.v); }
inline Paire operator/ (Paire a, Paire b) { return _mm_div_pd (a.v, b.v); }
inline Paire& operator+= (Paire& a, Paire b) { return a = a + b; }
inline Paire& operator-= (Paire& a, Paire b) { return a = a - b; }

// The lane operations the chain needs, for a double and for a pair.

inline double valeurAbsolue (double x) { return std::fabs (x); }
inline Paire valeurAbsolue (Paire x) { return _mm_andnot_pd (_mm_set1_pd (-0.0), x.v); }

// The smaller of a and b; b when a is not a number.
inline double plusPetit (double a, double b) { return a < b ? a : b; }
inline Paire plusPetit (Paire a, Paire b) { return _mm_min_pd (a.v, b.v); }

// |a| with the sign of s.
inline double avecSigne (double a, double s) { return std::copysign (a, s); }
inline Paire avecSigne (Paire a, Paire s)
{
    const __m128d signe = _mm_set1_pd (-0.0);
    return _mm_or_pd (_mm_andnot_pd (signe, a.v), _mm_and_pd (signe, s.v));
}

// siOui where a < b, else siNon.
inline double siInferieur (double a, double b, double siOui, double siNon) { return a < b ? siOui : siNon; }
inline Paire siInferieur (Paire a, Paire b, Paire siOui, Paire siNon)
{
    const __m128d masque = _mm_cmplt_pd (a.v, b.v);
    return _mm_or_pd (_mm_and_pd (masque, siOui.v), _mm_andnot_pd (masque, siNon.v));
}

// x rounded to single precision (and back to double).
inline double enSimple (double x) { return (double) (float) x; }
inline Paire enSimple (Paire x) { return _mm_cvtps_pd (_mm_cvtpd_ps (x.v)); }

// 2^k for a whole number k held in the low bits of k + 1.5 * 2^52 (|k| < 1023).
inline double deuxPuissance (double kDecale)
{
    std::int64_t bits, base;
    const double decalage = 6755399441055744.0;
    std::memcpy (&bits, &kDecale, sizeof bits);
    std::memcpy (&base, &decalage, sizeof base);
    const std::int64_t e = (bits - base + 1023) << 52;
    double r;
    std::memcpy (&r, &e, sizeof r);
    return r;
}
inline Paire deuxPuissance (Paire kDecale)
{
    const __m128i k = _mm_sub_epi64 (_mm_castpd_si128 (kDecale.v), _mm_castpd_si128 (_mm_set1_pd (6755399441055744.0)));
    return _mm_castsi128_pd (_mm_slli_epi64 (_mm_add_epi64 (k, _mm_set1_epi64x (1023)), 52));
}

// The two channels' values of a per-channel quantity: a pair of both, or the
// first alone.
template <typename V> V rassembler (double premier, double second);
template <> inline double rassembler<double> (double premier, double) { return premier; }
template <> inline Paire rassembler<Paire> (double premier, double second) { return _mm_set_pd (second, premier); }

inline void disperser (double x, double& premier, double&) { premier = x; }
inline void disperser (Paire x, double& premier, double& second)
{
    _mm_storel_pd (&premier, x.v);
    _mm_storeh_pd (&second, x.v);
}

// The channels' values at one sample in a row of doubles laid out channel
// after channel, and back.
inline double lireVoies (const double* p, double) { return *p; }
inline Paire lireVoies (const double* p, Paire) { return _mm_loadu_pd (p); }
inline void rangerVoies (double* p, double x) { *p = x; }
inline void rangerVoies (double* p, Paire x) { _mm_storeu_pd (p, x.v); }

// Sample i of the channels' float buffers, and back (the second buffer is
// not touched for a single channel).
template <typename V> V lireCanaux (const float* premier, const float* second, int i);
template <> inline double lireCanaux<double> (const float* premier, const float*, int i) { return premier[i]; }
template <> inline Paire lireCanaux<Paire> (const float* premier, const float* second, int i)
{
    return _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (premier + i), _mm_load_ss (second + i)));
}

inline void ecrireCanaux (double x, float* premier, float*, int i) { premier[i] = (float) x; }
inline void ecrireCanaux (Paire x, float* premier, float* second, int i)
{
    const __m128 s = _mm_cvtpd_ps (x.v);
    _mm_store_ss (premier + i, s);
    _mm_store_ss (second + i, _mm_shuffle_ps (s, s, 1));
}

// largeur<Q> / nc consecutive samples of nc channels from sample i of their
// float buffers, lanes sample after sample (channel after channel within
// one), and back.
template <int nc>
inline Paire lireEchantillons (const float* premier, const float* second, int i, Paire)
{
    if constexpr (nc == 2)
        return lireCanaux<Paire> (premier, second, i);
    else
        return _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (premier + i))));
}

template <int nc>
inline void ecrireEchantillons (Paire x, float* premier, float* second, int i)
{
    if constexpr (nc == 2)
    {
        ecrireCanaux (x, premier, second, i);
    }
    else
    {
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (premier + i), _mm_castps_si128 (_mm_cvtpd_ps (x.v)));
    }
}

// Two values of a per-channel quantity side by side in a vector of W (lanes
// of the first, then lanes of the second), and each of them back.
inline Paire joindre (double bas, double haut, Paire) { return _mm_set_pd (haut, bas); }
inline double moitieBasse (Paire x) { return _mm_cvtsd_f64 (x.v); }
inline double moitieHaute (Paire x) { return _mm_cvtsd_f64 (_mm_unpackhi_pd (x.v, x.v)); }
// The low half of a with the high half of b; the high half of a with the low
// half of b.
inline Paire moities (Paire a, Paire b) { return _mm_move_sd (b.v, a.v); }
inline Paire croiser (Paire a, Paire b) { return _mm_shuffle_pd (a.v, b.v, 1); }

// A per-lane choice: a bool for a double, a lane mask for a pair.
template <typename V> struct Masque;
template <> struct Masque<double> { using Type = bool; };
template <> struct Masque<Paire> { using Type = __m128d; };

template <typename V> typename Masque<V>::Type rassemblerMasque (bool premier, bool second);
template <> inline bool rassemblerMasque<double> (bool premier, bool) { return premier; }
template <> inline __m128d rassemblerMasque<Paire> (bool premier, bool second)
{
    return _mm_castsi128_pd (_mm_set_epi64x (second ? -1 : 0, premier ? -1 : 0));
}

// siOui in the lanes of the mask, siNon in the others.
inline double choisir (bool masque, double siOui, double siNon) { return masque ? siOui : siNon; }
inline Paire choisir (__m128d masque, Paire siOui, Paire siNon)
{
    return _mm_or_pd (_mm_and_pd (masque, siOui.v), _mm_andnot_pd (masque, siNon.v));
}

// x, or 0 where |x| < 1e-30 (the rule for every sample the chain stores).
template <typename V>
inline V eteindreVoies (V x)
{
    return siInferieur (valeurAbsolue (x), V (1e-30), V (0.0), x);
}

// The number of channels carried by V.
template <typename V>
constexpr int nombreVoies = std::is_same<V, Paire>::value ? 2 : 1;
