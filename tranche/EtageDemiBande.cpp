#include "tranche/EtageDemiBande.h"

#include "tranche/Elementaires.h"
#include "tranche/Noyaux.h"
#include "tranche/Vecteurs.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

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
            h[(size_t) m] = 0.5 * std::sin (x) / x * besselI0 (beta * std::sqrt (std::max (1.0 - r * r, 0.0))) / i0Beta;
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

namespace
{
// x, or 0 where |x| < 1e-30.
inline __m128 eteindre (__m128 x)
{
    const __m128 magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    return _mm_andnot_ps (_mm_cmplt_ps (magnitude, _mm_set1_ps (1e-30f)), x);
}

// Runs `ecrire` (i, quad) over every quad of sums 0..nombre-1 of the window
// w. Outputs past `nombre` in the last quad come from padding and must be
// dropped by `ecrire`.
template <typename Ecriture>
void parcourir (const float* w, const std::vector<float>& c, int n, int nombre, Ecriture&& ecrire)
{
    alignas (32) float sommes[EtageDemiBande::entreesMax + 8];
    noyaux().sommesSymetriques (w, c.data(), n, nombre, sommes);
    for (int i = 0; i < nombre; i += 4)
        ecrire (i, _mm_load_ps (sommes + i));
}

// n floats from source to destination (short copies, inline).
void copier (float* destination, const float* source, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (destination + i, _mm_loadu_ps (source + i));
    for (; i < n; ++i)
        destination[i] = source[i];
}

// Zeroes the padding after the `nbNouveaux` inputs that are to follow the
// `historique` inputs a state keeps; returns where those inputs go.
float* preparer (std::vector<float>& etat, int historique, int nbNouveaux)
{
    float* suite = etat.data() + historique;
    std::fill (suite + nbNouveaux, suite + nbNouveaux + 8, 0.0f);
    return suite;
}

// Keeps the last `historique` inputs of the state, after `nbNouveaux` more
// were added, at its start.
void garderDerniers (std::vector<float>& etat, int historique, int nbNouveaux)
{
    std::copy (etat.data() + nbNouveaux, etat.data() + nbNouveaux + historique, etat.data());
}

// Stores the first `utiles` lanes of a quad.
inline void stockerPartiel (float* destination, __m128 x, int utiles)
{
    if (utiles >= 4)
    {
        _mm_storeu_ps (destination, x);
        return;
    }
    alignas (16) float t[4];
    _mm_store_ps (t, x);
    std::copy (t, t + utiles, destination);
}
} // namespace

void EtageDemiBande::interpoler (int canal, const float* source, float* destination, int nbSource)
{
    auto& e = etats[canal];
    const int historique = 2 * n + 1;
    copier (preparer (e.interpolation, historique, nbSource), source, nbSource);
    const float* fenetre = e.interpolation.data();

    // The even phase is the filtered sum, the odd phase the input n samples
    // back (the centre tap).
    const float* centre = fenetre + n + 1;
    parcourir (fenetre, coefficients, n, nbSource, [&] (int i, __m128 pairs)
    {
        pairs = eteindre (pairs);
        const __m128 impairs = eteindre (_mm_loadu_ps (centre + i));
        const int utiles = std::min (nbSource - i, 4);
        stockerPartiel (destination + 2 * i, _mm_unpacklo_ps (pairs, impairs), 2 * utiles);
        if (utiles > 2)
            stockerPartiel (destination + 2 * i + 4, _mm_unpackhi_ps (pairs, impairs), 2 * utiles - 4);
    });

    garderDerniers (e.interpolation, historique, nbSource);
}

void EtageDemiBande::decimer (int canal, const float* source, float* destination, int nbDestination)
{
    auto& e = etats[canal];
    const int historique = 2 * n + 1;
    const int historiqueCentre = n + 1;
    float* nouveauxPairs = preparer (e.decimation, historique, nbDestination);
    float* nouveauxImpairs = preparer (e.centre, historiqueCentre, nbDestination);
    const float* pairs = e.decimation.data();
    const float* impairs = e.centre.data();

    int i = 0;
    for (; i + 4 <= nbDestination; i += 4)
    {
        const __m128 a = _mm_loadu_ps (source + 2 * i), b = _mm_loadu_ps (source + 2 * i + 4);
        _mm_storeu_ps (nouveauxPairs + i, _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (nouveauxImpairs + i, _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
    }
    for (; i < nbDestination; ++i)
    {
        nouveauxPairs[i] = source[2 * i];
        nouveauxImpairs[i] = source[2 * i + 1];
    }

    // The odd input n + 1 outputs back is the centre term.
    const __m128 demi = _mm_set1_ps (0.5f);
    parcourir (pairs, coefficients, n, nbDestination, [&] (int j, __m128 acc)
    {
        const __m128 y = _mm_mul_ps (demi, _mm_add_ps (acc, _mm_loadu_ps (impairs + j)));
        stockerPartiel (destination + j, eteindre (y), std::min (nbDestination - j, 4));
    });

    garderDerniers (e.decimation, historique, nbDestination);
    garderDerniers (e.centre, historiqueCentre, nbDestination);
}

namespace
{
// `groupes` vectors of sums from output i on, side by side so that their
// additions overlap, each lane summed in order of k.
template <typename F, int groupes>
__attribute__ ((always_inline)) inline void sommesGroupees (const float* w, const float* c, int n, int i, float* sorties)
{
    constexpr int L = (int) (sizeof (F) / sizeof (float));
    F acc[(std::size_t) groupes];
    for (int g = 0; g < groupes; ++g)
        acc[g] = F {};

    const float* haut = w + 2 * n + 1 + i;
    const float* bas = w + i;
    for (int k = 0; k <= n; ++k)
    {
        const F ck = diffuser<F> (c[k]);
        for (int g = 0; g < groupes; ++g)
            acc[g] = acc[g] + ck * (chargerVecteur<F> (haut + L * g - k) + chargerVecteur<F> (bas + L * g + k));
    }
    for (int g = 0; g < groupes; ++g)
        rangerVecteur (sorties + i + L * g, acc[g]);
}

// Groups of four vectors of F, then of R (at most 8 lanes, the padding the
// window has), then single vectors of R.
template <typename F, typename R>
__attribute__ ((always_inline)) inline void sommesToutes (const float* w, const float* c, int n, int nombre, float* sorties)
{
    constexpr int L = (int) (sizeof (F) / sizeof (float));
    constexpr int LR = (int) (sizeof (R) / sizeof (float));
    int i = 0;
    for (; i + 4 * L <= nombre; i += 4 * L)
        sommesGroupees<F, 4> (w, c, n, i, sorties);
    if (L != LR)
        for (; i + 4 * LR <= nombre; i += 4 * LR)
            sommesGroupees<R, 4> (w, c, n, i, sorties);
    for (; i < nombre; i += LR)
        sommesGroupees<R, 1> (w, c, n, i, sorties);
}
} // namespace

void sommesSymetriquesBase (const float* w, const float* c, int n, int nombre, float* sorties)
{
    sommesToutes<Flottants4, Flottants4> (w, c, n, nombre, sorties);
}

__attribute__ ((target ("avx2"))) void sommesSymetriquesAvx2 (const float* w, const float* c, int n, int nombre,
                                                              float* sorties)
{
    sommesToutes<Flottants8, Flottants8> (w, c, n, nombre, sorties);
}

__attribute__ ((target ("avx2,avx512f,avx512vl"))) void sommesSymetriquesAvx512 (const float* w, const float* c, int n,
                                                                                  int nombre, float* sorties)
{
    sommesToutes<Flottants16, Flottants8> (w, c, n, nombre, sorties);
}
