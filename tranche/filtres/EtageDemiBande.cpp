#include "tranche/filtres/EtageDemiBande.h"

#include "tranche/calcul/Elementaires.h"
#include "tranche/calcul/JeuxInstructions.h"
#include "tranche/calcul/Transcendantes.h"
#include "tranche/calcul/Vecteurs.h"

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
        e.debutInterpolation = e.debutDecimation = 0;
    }
}

void EtageDemiBande::effacer()
{
    for (auto& e : etats)
    {
        std::fill (e.interpolation.begin(), e.interpolation.end(), 0.0f);
        std::fill (e.decimation.begin(), e.decimation.end(), 0.0f);
        std::fill (e.centre.begin(), e.centre.end(), 0.0f);
        e.debutInterpolation = e.debutDecimation = 0;
    }
}

bool EtageDemiBande::auRepos (int canal) const
{
    const auto& e = etats[canal];
    return tousZeros (e.historiqueInterpolation(), (size_t) (2 * n + 1)) && tousZeros (e.historiqueDecimation(), (size_t) (2 * n + 1))
           && tousZeros (e.historiqueCentre(), (size_t) (n + 1));
}

namespace
{
// A load of a window that starts anywhere crosses a cache line 15 times out
// of 16 with 16 lanes, and those loads go at half the rate of the others.
// With AVX-512 the windows w[i + k ..] of the sums are therefore cut from
// two aligned vectors (the states start on 64-byte boundaries, i and the
// blocks of taps are multiples of the lanes), and only the windows
// w[2n + 1 + i - k ..] are loaded as they lie. With 8 lanes, 7 loads out
// of 16 cross a line, and loading them as they lie costs less than the two
// shuffles that would cut each of them.
#pragma GCC push_options
#pragma GCC target ("avx2")

// The first `nombre` lanes of a vector (0 < nombre < 8) stored at p, or
// loaded from p (the others 0), in one masked move that touches nothing
// past them.
inline __m256i premieres (int nombre)
{
    return _mm256_cmpgt_epi32 (_mm256_set1_epi32 (nombre), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
}

inline void rangerPartie (float* p, Flottants8 x, int nombre)
{
    _mm256_maskstore_ps (p, premieres (nombre), (__m256) x);
}

inline Flottants8 chargerPartie (const float* p, int nombre, Flottants8)
{
    return (Flottants8) _mm256_maskload_ps (p, premieres (nombre));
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

// The same masked moves of 0 < nombre < 16 lanes.
inline void rangerPartie (float* p, Flottants16 x, int nombre)
{
    _mm512_mask_storeu_ps (p, (__mmask16) ((1u << nombre) - 1u), (__m512) x);
}

inline Flottants16 chargerPartie (const float* p, int nombre, Flottants16)
{
    return (Flottants16) _mm512_maskz_loadu_ps ((__mmask16) ((1u << nombre) - 1u), p);
}

#pragma GCC pop_options

// The same lane by lane for the baseline's vectors of four.
inline void rangerPartie (float* p, Flottants4 x, int nombre)
{
    for (int l = 0; l < nombre; ++l)
        p[l] = x[l];
}

inline Flottants4 chargerPartie (const float* p, int nombre, Flottants4)
{
    Flottants4 x {};
    for (int l = 0; l < nombre; ++l)
        x[l] = p[l];
    return x;
}

// The first `nombre` lanes of x to p (all of them when nombre is at least
// their count).
template <typename F>
inline void rangerPremiers (float* p, F x, int nombre)
{
    if (nombre >= nombreFlottants<F>)
        rangerVecteur (p, x);
    else
        rangerPartie (p, x, nombre);
}

// n floats from source to destination, whole vectors of F first.
template <typename F>
inline void copierFlottants (float* destination, const float* source, int n)
{
    constexpr int L = nombreFlottants<F>;
    int i = 0;
    for (; i + L <= n; i += L)
        rangerVecteur (destination + i, chargerVecteur<F> (source + i));
    if (i < n)
        rangerPartie (destination + i, chargerPartie (source + i, n - i, F {}), n - i);
}

// Tap k + s of each group of each channel: A[ch (groupes + 1) + g] and the
// vector after it are the aligned vectors at bas[ch] + L g + k and after.
template <int s, int groupes, int canaux, typename F>
inline void prise (const float* const* haut, const float* c, int k, const F* A, F* acc)
{
    constexpr int L = nombreFlottants<F>;
    const F ck = diffuser<F> (c[k + s]);
    for (int ch = 0; ch < canaux; ++ch)
        for (int g = 0; g < groupes; ++g)
        {
            const F* a = A + ch * (groupes + 1) + g;
            F bas = a[0];
            if constexpr (s > 0)
                bas = fenetre<s> (a[0], a[1]);
            F& somme = acc[ch * groupes + g];
            somme = somme + ck * (chargerVecteur<F> (haut[ch] + L * g - k - s) + bas);
        }
}

template <int groupes, int canaux, typename F, std::size_t... S>
inline void prisesDuBloc (const float* const* haut, const float* c, int k, int nombre, const F* A, F* acc,
                          std::index_sequence<S...>)
{
    (void) (((int) S < nombre && (prise<(int) S, groupes, canaux> (haut, c, k, A, acc), true)) && ...);
}

// Taps k .. k + nombre - 1 (nombre at most L, k a multiple of L) of each
// group, in order.
template <int groupes, int canaux, typename F>
inline void prisesAlignees (const float* const* haut, const float* const* bas, const float* c, int k, int nombre, F* acc)
{
    constexpr int L = nombreFlottants<F>;
    F A[(std::size_t) (canaux * (groupes + 1))];
    for (int ch = 0; ch < canaux; ++ch)
        for (int g = 0; g <= groupes; ++g)
            A[ch * (groupes + 1) + g] = chargerVecteur<F> (bas[ch] + L * g + k);
    prisesDuBloc<groupes, canaux> (haut, c, k, nombre, A, acc, std::make_index_sequence<(std::size_t) L> {});
}

// Runs `ecrire` (ch, i, sums) over every vector of sums i .. i + L - 1 of
// the window w[ch] of each channel, i = 0, L, 2L, ... below `nombre`, each
// lane summed in order of k: c[k] (w[2n + 1 + i - k] + w[i + k]), k = 0..n.
// Groups of vectors, up to four in all, go side by side so that their
// additions overlap: the channels' too, so that a call of a few samples
// waits on one chain of additions instead of one per channel. Sums past
// `nombre` in the last vector come from the padding and must be dropped by
// `ecrire`.
template <typename F, int groupes, int canaux, typename Ecriture>
__attribute__ ((always_inline)) inline void sommesGroupees (const float* const* w, const float* c, int n, int i, Ecriture& ecrire)
{
    constexpr int L = nombreFlottants<F>;
    F acc[(std::size_t) (canaux * groupes)];
    for (auto& somme : acc)
        somme = F {};

    const float* haut[(std::size_t) canaux];
    const float* bas[(std::size_t) canaux];
    for (int ch = 0; ch < canaux; ++ch)
    {
        haut[ch] = w[ch] + 2 * n + 1 + i;
        bas[ch] = w[ch] + i;
    }
    if constexpr (L >= 16)
        for (int k = 0; k <= n; k += L)
            prisesAlignees<groupes, canaux> (haut, bas, c, k, std::min (n + 1 - k, L), acc);
    else
        for (int k = 0; k <= n; ++k)
        {
            const F ck = diffuser<F> (c[k]);
            for (int ch = 0; ch < canaux; ++ch)
                for (int g = 0; g < groupes; ++g)
                {
                    F& somme = acc[ch * groupes + g];
                    somme = somme + ck * (chargerVecteur<F> (haut[ch] + L * g - k) + chargerVecteur<F> (bas[ch] + L * g + k));
                }
        }
    for (int ch = 0; ch < canaux; ++ch)
        for (int g = 0; g < groupes; ++g)
            ecrire (ch, i + L * g, acc[ch * groupes + g]);
}

template <typename F, int canaux, typename Ecriture>
__attribute__ ((always_inline)) inline void parcourir (const float* const* w, const float* c, int n, int nombre, Ecriture&& ecrire)
{
    constexpr int L = nombreFlottants<F>;
    const int vecteurs = (nombre + L - 1) / L;
    int v = 0;
    if constexpr (canaux == 1)
    {
        for (; v + 4 <= vecteurs; v += 4)
            sommesGroupees<F, 4, 1> (w, c, n, v * L, ecrire);
        switch (vecteurs - v)
        {
            case 3: sommesGroupees<F, 3, 1> (w, c, n, v * L, ecrire); break;
            case 2: sommesGroupees<F, 2, 1> (w, c, n, v * L, ecrire); break;
            case 1: sommesGroupees<F, 1, 1> (w, c, n, v * L, ecrire); break;
            default: break;
        }
    }
    else
    {
        for (; v + 2 <= vecteurs; v += 2)
            sommesGroupees<F, 2, 2> (w, c, n, v * L, ecrire);
        if (v < vecteurs)
            sommesGroupees<F, 1, 2> (w, c, n, v * L, ecrire);
    }
}

// Where a call of `nombre` inputs finds a history that starts at `debut`
// of its buffers: in place while those inputs and the padding read past them
// fit after it, else moved back to the buffers' start first (`etats`, with
// the length of the history in each). The sums on vectors of 16 lanes cut
// their windows from aligned vectors: for them the history starts on a
// 64-byte boundary.
template <typename F, std::size_t N>
__attribute__ ((always_inline)) inline int placerHistorique (int& debut, int nombre, float* const (&etats)[N],
                                                            const int (&historiques)[N])
{
    if (debut + nombre + EtageDemiBande::marge > EtageDemiBande::place || (nombreFlottants<F> >= 16 && debut % 16 != 0))
    {
        for (std::size_t k = 0; k < N; ++k)
            std::copy (etats[k] + debut, etats[k] + debut + historiques[k], etats[k]);
        debut = 0;
    }
    const int ici = debut;
    debut += nombre;
    return ici;
}
} // namespace

template <typename F, int canaux>
void EtageDemiBande::interpolerLargeur (int premier, const float* const* sources, float* const* destinations, int nbSource)
{
    constexpr int L = nombreFlottants<F>;
    const int historique = 2 * n + 1;
    float* fenetres[(std::size_t) canaux];
    for (int ch = 0; ch < canaux; ++ch)
    {
        auto& e = etats[premier + ch];
        float* const tampon[] = { e.interpolation.data() };
        fenetres[ch] = tampon[0] + placerHistorique<F> (e.debutInterpolation, nbSource, tampon, { historique });
        copierFlottants<F> (fenetres[ch] + historique, sources[ch], nbSource);
        rangerVecteur (fenetres[ch] + historique + nbSource, F {});
    }

    // The even phase is the filtered sum, the odd phase the input n samples
    // back (the centre tap).
    parcourir<F, canaux> (fenetres, coefficients.data(), n, nbSource, [&] (int ch, int i, F somme)
    {
        const F pairs = eteindreFlottants (somme);
        const F impairs = eteindreFlottants (chargerVecteur<F> (fenetres[ch] + n + 1 + i));
        const int utiles = 2 * (nbSource - i);
        float* const destination = destinations[ch] + 2 * i;
        rangerPremiers (destination, entrelacer<0> (pairs, impairs), utiles);
        if (utiles > L)
            rangerPremiers (destination + L, entrelacer<1> (pairs, impairs), utiles - L);
    });
}

template <typename F, int canaux>
void EtageDemiBande::decimerLargeur (int premier, const float* const* sources, float* const* destinations, int nbDestination)
{
    constexpr int L = nombreFlottants<F>;
    const int historique = 2 * n + 1;
    const int historiqueCentre = n + 1;
    float* pairs[(std::size_t) canaux];
    float* impairs[(std::size_t) canaux];
    for (int ch = 0; ch < canaux; ++ch)
    {
        auto& e = etats[premier + ch];
        float* const tampons[] = { e.decimation.data(), e.centre.data() };
        const int debut = placerHistorique<F> (e.debutDecimation, nbDestination, tampons, { historique, historiqueCentre });
        pairs[ch] = tampons[0] + debut;
        impairs[ch] = tampons[1] + debut;
        float* const nouveauxPairs = pairs[ch] + historique;
        float* const nouveauxImpairs = impairs[ch] + historiqueCentre;
        const float* const source = sources[ch];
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
    }

    // The odd input n + 1 outputs back is the centre term.
    const F demi = diffuser<F> (0.5f);
    parcourir<F, canaux> (pairs, coefficients.data(), n, nbDestination, [&] (int ch, int j, F somme)
    {
        const F y = demi * (somme + chargerVecteur<F> (impairs[ch] + j));
        rangerPremiers (destinations[ch] + j, eteindreFlottants (y), nbDestination - j);
    });
}

namespace
{
// Vectors of half as many floats as F's.
template <typename F> struct Moitie;
template <> struct Moitie<Flottants8> { using Type = Flottants4; };
template <> struct Moitie<Flottants16> { using Type = Flottants8; };

// A call of a few samples fills only the first lanes of the vectors: it
// runs on the narrowest of F, F's halves, ... down to four floats, that
// holds them all, and pays nothing for lanes left empty. Each lane does
// the same operations whatever its vector's width.
template <typename F, bool interpolation>
inline void appelEtroit (EtageDemiBande& e, int premier, int nombreCanaux, const float* const* s, float* const* d,
                         int nombre)
{
    if constexpr (nombreFlottants<F> > 4)
        if (2 * nombre <= nombreFlottants<F>)
            return appelEtroit<typename Moitie<F>::Type, interpolation> (e, premier, nombreCanaux, s, d, nombre);
    if constexpr (interpolation)
        nombreCanaux == 2 ? e.interpolerLargeur<F, 2> (premier, s, d, nombre) : e.interpolerLargeur<F, 1> (premier, s, d, nombre);
    else
        nombreCanaux == 2 ? e.decimerLargeur<F, 2> (premier, s, d, nombre) : e.decimerLargeur<F, 1> (premier, s, d, nombre);
}
} // namespace

// The two loops built for each processor (tranche/calcul/JeuxInstructions.h),
// with vectors of its width (of eight floats for AVX-512 on 256-bit vectors)
// or narrower ones for short calls, for one channel or two.
#define WYX_ETAGE(nom, attributs, F)                                                                                   \
    attributs void interpolation##nom (EtageDemiBande& e, int premier, int nombreCanaux, const float* const* s,            \
                                       float* const* d, int nombre)                                                      \
    {                                                                                                                  \
        appelEtroit<F, true> (e, premier, nombreCanaux, s, d, nombre);                                                 \
    }                                                                                                                  \
    attributs void decimation##nom (EtageDemiBande& e, int premier, int nombreCanaux, const float* const* s,               \
                                    float* const* d, int nombre)                                                         \
    {                                                                                                                  \
        appelEtroit<F, false> (e, premier, nombreCanaux, s, d, nombre);                                                \
    }

WYX_ETAGE (Base, __attribute__ ((flatten)), Flottants4)
WYX_ETAGE (Avx2, __attribute__ ((flatten, target ("avx2"))), Flottants8)
WYX_ETAGE (Avx512, __attribute__ ((flatten, target ("avx2,avx512f,avx512vl"))), Flottants16)
WYX_ETAGE (Avx512_256, __attribute__ ((flatten, target ("avx2,avx512f,avx512vl,prefer-vector-width=256"))), Flottants8)

namespace
{
// One call of the stage's interpolator and decimator, for one or two
// channels from `premier` on.
struct NoyauxEtage
{
    void (*interpolation) (EtageDemiBande& etage, int premier, int nombreCanaux, const float* const* sources,
                           float* const* destinations, int nombre);
    void (*decimation) (EtageDemiBande& etage, int premier, int nombreCanaux, const float* const* sources,
                        float* const* destinations, int nombre);
};

// A row for each set, in the order of tousLesJeux.
constexpr NoyauxEtage parJeu[] = {
    { interpolationBase, decimationBase },
    { interpolationAvx2, decimationAvx2 },
    { interpolationAvx2, decimationAvx2 },
    { interpolationAvx512, decimationAvx512 },
    { interpolationAvx512_256, decimationAvx512_256 },
};
} // namespace

void EtageDemiBande::interpoler (int canal, const float* source, float* destination, int nbSource)
{
    noyauxEnUsage (parJeu).interpolation (*this, canal, 1, &source, &destination, nbSource);
}

void EtageDemiBande::decimer (int canal, const float* source, float* destination, int nbDestination)
{
    noyauxEnUsage (parJeu).decimation (*this, canal, 1, &source, &destination, nbDestination);
}

void EtageDemiBande::interpolerCanaux (int nbCanaux, const float* const* sources, float* const* destinations, int nbSource)
{
    noyauxEnUsage (parJeu).interpolation (*this, 0, nbCanaux, sources, destinations, nbSource);
}

void EtageDemiBande::decimerCanaux (int nbCanaux, const float* const* sources, float* const* destinations, int nbDestination)
{
    noyauxEnUsage (parJeu).decimation (*this, 0, nbCanaux, sources, destinations, nbDestination);
}
