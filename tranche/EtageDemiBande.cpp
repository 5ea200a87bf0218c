#include "tranche/EtageDemiBande.h"

#include "tranche/Elementaires.h"
#include "tranche/Noyaux.h"
#include "tranche/Vecteurs.h"
#include "tranche/Transcendantes.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <utility>

const ConceptionEtage tableEtages[4] = { { 44, 125.0 }, { 9, 130.0 }, { 6, 140.0 }, { 5, 145.0 } };

double besselI0 (double x)
{
    return serieBesselI0 (x, 59, 1e-17);
}

void EtageDemiBande::concevoir (int demiOrdre, double attenuationDb)
{
    n = demiOrdre;
    const int nbPrises = 4 * n + 3;
    const int milieu = 2 * n + 1;
    const double beta = 0.1102 * (attenuationDb - 8.7);
    const double i0Beta = besselI0 (beta);

    std::vector<double> h ((size_t) nbPrises, 0.0);
    double sommeImpaires = 0.0;
    for (int m = 0; m < nbPrises; ++m)
    {
        const int d = m - milieu;
        if (d == 0)
            h[(size_t) m] = 0.5;
        else if (d % 2 != 0)
        {
            const double x = pi * d / 2.0;
            const double r = (double) d / milieu;
            h[(size_t) m] = 0.5 * sinus (x) / x * besselI0 (beta * std::sqrt (std::max (1.0 - r * r, 0.0))) / i0Beta;
            sommeImpaires += h[(size_t) m];
        }
    }

    coefficients.assign ((size_t) n + 1, 0.0f);
    for (int k = 0; k <= n; ++k)
        coefficients[(size_t) k] = (float) (2.0 * (h[(size_t) (2 * k)] * (0.5 / sommeImpaires)));
}

void EtageDemiBande::allouer()
{
    for (auto& e : etats)
    {
        e.interpolation.assign ((size_t) (2 * n + 1 + place), 0.0f);
        e.decimation.assign ((size_t) (2 * n + 1 + place), 0.0f);
        e.centre.assign ((size_t) (n + 1 + place), 0.0f);
    }
}

void EtageDemiBande::effacer()
{
    for (auto& e : etats)
    {
        std::fill (e.interpolation.begin(), e.interpolation.end(), 0.0f);
        std::fill (e.decimation.begin(), e.decimation.end(), 0.0f);
        std::fill (e.centre.begin(), e.centre.end(), 0.0f);
    }
}

bool EtageDemiBande::auRepos (int canal) const
{
    const auto& e = etats[canal];
    return tousZeros (e.interpolation.data(), (size_t) (2 * n + 1)) && tousZeros (e.decimation.data(), (size_t) (2 * n + 1))
           && tousZeros (e.centre.data(), (size_t) (n + 1));
}

namespace
{
// A load of a window that starts anywhere crosses a cache line 15 times out
// of 16 with 16 lanes, 7 out of 16 with 8, and those loads go at half the
// rate of the others. With AVX2 and AVX-512 the windows w[i + k ..] of the
// sums are therefore cut from two aligned vectors (the states start on
// 64-byte boundaries, i and the blocks of taps are multiples of the lanes),
// and only the windows w[2n + 1 + i - k ..] are loaded as they lie.
#pragma GCC push_options
#pragma GCC target ("avx2")

// Lanes s .. 7 of a followed by lanes 0 .. s - 1 of b, 0 < s < 8: AVX2
// shifts within halves only, so the middle (a's high half, b's low half) is
// made first.
template <int s>
inline Flottants8 fenetre (Flottants8 a, Flottants8 b)
{
    const __m256 milieu = _mm256_permute2f128_ps ((__m256) a, (__m256) b, 0x21);
    if constexpr (s == 4)
        return (Flottants8) milieu;
    else if constexpr (s < 4)
        return (Flottants8) _mm256_alignr_epi8 ((__m256i) milieu, (__m256i) a, 4 * s);
    else
        return (Flottants8) _mm256_alignr_epi8 ((__m256i) b, (__m256i) milieu, 4 * (s - 4));
}

#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target ("avx2,avx512f,avx512vl")

// Lanes s .. 15 of a followed by lanes 0 .. s - 1 of b, 0 < s < 16.
template <int s>
inline Flottants16 fenetre (Flottants16 a, Flottants16 b)
{
    return (Flottants16) _mm512_alignr_epi32 ((__m512i) b, (__m512i) a, s);
}

#pragma GCC pop_options

// Tap k + s of each group: A[g], A[g + 1] are the aligned vectors at
// bas + L g + k and after.
template <int s, int groupes, typename F>
inline void prise (const float* haut, const float* c, int k, const F* A, F* acc)
{
    constexpr int L = nombreFlottants<F>;
    const F ck = diffuser<F> (c[k + s]);
    for (int g = 0; g < groupes; ++g)
    {
        F bas = A[g];
        if constexpr (s > 0)
            bas = fenetre<s> (A[g], A[g + 1]);
        acc[g] = acc[g] + ck * (chargerVecteur<F> (haut + L * g - k - s) + bas);
    }
}

template <int groupes, typename F, std::size_t... S>
inline void prisesDuBloc (const float* haut, const float* c, int k, int nombre, const F* A, F* acc, std::index_sequence<S...>)
{
    (void) (((int) S < nombre && (prise<(int) S, groupes> (haut, c, k, A, acc), true)) && ...);
}

// Taps k .. k + nombre - 1 (nombre at most L, k a multiple of L) of each
// group, in order.
template <int groupes, typename F>
inline void prisesAlignees (const float* haut, const float* bas, const float* c, int k, int nombre, F* acc)
{
    constexpr int L = nombreFlottants<F>;
    F A[(std::size_t) groupes + 1];
    for (int g = 0; g <= groupes; ++g)
        A[g] = chargerVecteur<F> (bas + L * g + k);
    prisesDuBloc<groupes> (haut, c, k, nombre, A, acc, std::make_index_sequence<(std::size_t) L> {});
}

// Runs `ecrire` (i, sums) over every vector of sums i .. i + L - 1 of the
// window w, i = 0, L, 2L, ... below `nombre`, each lane summed in order of k:
// c[k] (w[2n + 1 + i - k] + w[i + k]), k = 0..n. Groups of up to four
// vectors go side by side so that their additions overlap. Sums past
// `nombre` in the last vector come from the padding and must be dropped by
// `ecrire`.
template <typename F, int groupes, typename Ecriture>
__attribute__ ((always_inline)) inline void sommesGroupees (const float* w, const float* c, int n, int i, Ecriture& ecrire)
{
    constexpr int L = nombreFlottants<F>;
    F acc[(std::size_t) groupes];
    for (int g = 0; g < groupes; ++g)
        acc[g] = F {};

    const float* haut = w + 2 * n + 1 + i;
    const float* bas = w + i;
    if constexpr (L >= 8)
        for (int k = 0; k <= n; k += L)
            prisesAlignees<groupes> (haut, bas, c, k, std::min (n + 1 - k, L), acc);
    else
        for (int k = 0; k <= n; ++k)
        {
            const F ck = diffuser<F> (c[k]);
            for (int g = 0; g < groupes; ++g)
                acc[g] = acc[g] + ck * (chargerVecteur<F> (haut + L * g - k) + chargerVecteur<F> (bas + L * g + k));
        }
    for (int g = 0; g < groupes; ++g)
        ecrire (i + L * g, acc[g]);
}

template <typename F, typename Ecriture>
__attribute__ ((always_inline)) inline void parcourir (const float* w, const float* c, int n, int nombre, Ecriture&& ecrire)
{
    constexpr int L = nombreFlottants<F>;
    const int vecteurs = (nombre + L - 1) / L;
    int v = 0;
    for (; v + 4 <= vecteurs; v += 4)
        sommesGroupees<F, 4> (w, c, n, v * L, ecrire);
    switch (vecteurs - v)
    {
        case 3: sommesGroupees<F, 3> (w, c, n, v * L, ecrire); break;
        case 2: sommesGroupees<F, 2> (w, c, n, v * L, ecrire); break;
        case 1: sommesGroupees<F, 1> (w, c, n, v * L, ecrire); break;
        default: break;
    }
}

// Keeps the last `historique` inputs of a state, after `nbNouveaux` more
// were added, at its start. Whole vectors are moved, so up to L - 1 floats
// past the history are overwritten by stale ones: the next call's inputs
// go there.
template <typename F>
__attribute__ ((always_inline)) inline void garderDerniers (float* etat, int historique, int nbNouveaux)
{
    for (int i = 0; i < historique; i += nombreFlottants<F>)
        rangerVecteur (etat + i, chargerVecteur<F> (etat + nbNouveaux + i));
}
} // namespace

template <typename F>
void EtageDemiBande::interpolerLargeur (int canal, const float* source, float* destination, int nbSource)
{
    constexpr int L = nombreFlottants<F>;
    float* const fenetre = etats[canal].interpolation.data();
    const int historique = 2 * n + 1;
    copierFlottants<F> (fenetre + historique, source, nbSource);
    rangerVecteur (fenetre + historique + nbSource, F {});

    // The even phase is the filtered sum, the odd phase the input n samples
    // back (the centre tap).
    const float* centre = fenetre + n + 1;
    parcourir<F> (fenetre, coefficients.data(), n, nbSource, [&] (int i, F somme)
    {
        const F pairs = eteindreFlottants (somme);
        const F impairs = eteindreFlottants (chargerVecteur<F> (centre + i));
        const int utiles = 2 * (nbSource - i);
        rangerPremiers (destination + 2 * i, entrelacer<0> (pairs, impairs), utiles);
        if (utiles > L)
            rangerPremiers (destination + 2 * i + L, entrelacer<1> (pairs, impairs), utiles - L);
    });

    garderDerniers<F> (fenetre, historique, nbSource);
}

template <typename F>
void EtageDemiBande::decimerLargeur (int canal, const float* source, float* destination, int nbDestination)
{
    constexpr int L = nombreFlottants<F>;
    auto& e = etats[canal];
    const int historique = 2 * n + 1;
    const int historiqueCentre = n + 1;
    float* const pairs = e.decimation.data();
    float* const impairs = e.centre.data();
    float* const nouveauxPairs = pairs + historique;
    float* const nouveauxImpairs = impairs + historiqueCentre;

    int i = 0;
    for (; i + L <= nbDestination; i += L)
    {
        const F a = chargerVecteur<F> (source + 2 * i), b = chargerVecteur<F> (source + 2 * i + L);
        rangerVecteur (nouveauxPairs + i, unSurDeux<0> (a, b));
        rangerVecteur (nouveauxImpairs + i, unSurDeux<1> (a, b));
    }
    for (; i < nbDestination; ++i)
    {
        nouveauxPairs[i] = source[2 * i];
        nouveauxImpairs[i] = source[2 * i + 1];
    }
    rangerVecteur (nouveauxPairs + nbDestination, F {});
    rangerVecteur (nouveauxImpairs + nbDestination, F {});

    // The odd input n + 1 outputs back is the centre term.
    const F demi = diffuser<F> (0.5f);
    parcourir<F> (pairs, coefficients.data(), n, nbDestination, [&] (int j, F somme)
    {
        const F y = demi * (somme + chargerVecteur<F> (impairs + j));
        rangerPremiers (destination + j, eteindreFlottants (y), nbDestination - j);
    });

    garderDerniers<F> (pairs, historique, nbDestination);
    garderDerniers<F> (impairs, historiqueCentre, nbDestination);
}

void EtageDemiBande::interpoler (int canal, const float* source, float* destination, int nbSource)
{
    noyaux().interpolation (*this, canal, source, destination, nbSource);
}

void EtageDemiBande::decimer (int canal, const float* source, float* destination, int nbDestination)
{
    noyaux().decimation (*this, canal, source, destination, nbDestination);
}

// The two loops built for each processor (tranche/Noyaux.h), with vectors of
// its width (of eight floats for AVX-512 on 256-bit vectors).
__attribute__ ((flatten)) void interpolationBase (EtageDemiBande& e, int canal, const float* s, float* d, int nombre)
{
    e.interpolerLargeur<Flottants4> (canal, s, d, nombre);
}

__attribute__ ((flatten)) void decimationBase (EtageDemiBande& e, int canal, const float* s, float* d, int nombre)
{
    e.decimerLargeur<Flottants4> (canal, s, d, nombre);
}

__attribute__ ((flatten, target ("avx2"))) void interpolationAvx2 (EtageDemiBande& e, int canal, const float* s, float* d,
                                                                   int nombre)
{
    e.interpolerLargeur<Flottants8> (canal, s, d, nombre);
}

__attribute__ ((flatten, target ("avx2"))) void decimationAvx2 (EtageDemiBande& e, int canal, const float* s, float* d,
                                                                int nombre)
{
    e.decimerLargeur<Flottants8> (canal, s, d, nombre);
}

__attribute__ ((flatten, target ("avx2,avx512f,avx512vl"))) void interpolationAvx512 (EtageDemiBande& e, int canal,
                                                                                      const float* s, float* d, int nombre)
{
    e.interpolerLargeur<Flottants16> (canal, s, d, nombre);
}

__attribute__ ((flatten, target ("avx2,avx512f,avx512vl"))) void decimationAvx512 (EtageDemiBande& e, int canal,
                                                                                   const float* s, float* d, int nombre)
{
    e.decimerLargeur<Flottants16> (canal, s, d, nombre);
}

__attribute__ ((flatten, target ("avx2,avx512f,avx512vl,prefer-vector-width=256"))) void
interpolationAvx512_256 (EtageDemiBande& e, int canal, const float* s, float* d, int nombre)
{
    e.interpolerLargeur<Flottants8> (canal, s, d, nombre);
}

__attribute__ ((flatten, target ("avx2,avx512f,avx512vl,prefer-vector-width=256"))) void
decimationAvx512_256 (EtageDemiBande& e, int canal, const float* s, float* d, int nombre)
{
    e.decimerLargeur<Flottants8> (canal, s, d, nombre);
}
