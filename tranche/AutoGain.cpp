#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Quadruple.h"
#include "tranche/calcul/Transcendantes.h"
#include "tranche/filtres/BancVoies.h"
#include "tranche/filtres/ChainePonderee.h"

#include <algorithm>
#include <cmath>

// The loudness weighting at fs: a 12 kHz fourth-order Butterworth low-pass in
// two sections, then the K weighting (pre-filter shelf and RLB high-pass).
void Tranche::concevoirPonderation()
{
    const double fs = frequence;
    const double w = 2.0 * pi * std::min (0.42 * fs, 12000.0) / fs;
    const double deuxQ[2] = { 1.082392200292394, 2.613125929752753 };
    for (int s = 0; s < 2; ++s)
    {
        const double alpha = sinus (w) / deuxQ[s];
        const double a0 = 1.0 + alpha;
        auto& b = passeBasPonderation[s];
        b.b0 = b.b2 = (1.0 - cosinus (w)) / 2.0 / a0;
        b.b1 = (1.0 - cosinus (w)) / a0;
        b.a1 = -2.0 * cosinus (w) / a0;
        b.a2 = (1.0 - alpha) / a0;
    }

    {
        const double K = tangente (pi * 1681.974450955533 / fs);
        const double Vh = puissanceDix (0.19999219269866736);
        const double Vb = puissanceDix (0.4996667741545416 * logarithmeDecimal (Vh));   // Vh^0.4996667741545416
        const double Q = 0.7071752369554196;
        const double a0 = 1.0 + K / Q + K * K;
        preFiltre.b0 = (Vh + Vb * K / Q + K * K) / a0;
        preFiltre.b1 = 2.0 * (K * K - Vh) / a0;
        preFiltre.b2 = (Vh - Vb * K / Q + K * K) / a0;
        preFiltre.a1 = 2.0 * (K * K - 1.0) / a0;
        preFiltre.a2 = (1.0 - K / Q + K * K) / a0;
    }
    {
        const double K = tangente (pi * 38.13547087602444 / fs);
        const double Q = 0.5003270373238773;
        const double a0 = 1.0 + K / Q + K * K;
        filtreRlb.b0 = 1.0;
        filtreRlb.b1 = -2.0;
        filtreRlb.b2 = 1.0;
        filtreRlb.a1 = 2.0 * (K * K - 1.0) / a0;
        filtreRlb.a2 = (1.0 - K / Q + K * K) / a0;
    }
}

namespace
{
// The weighting's states and signals for both paths side by side in the
// lanes of W: the reference's channels, then the processed signal's.
inline void chargerChemins (const double* p, Paire& x) { x = _mm_loadu_pd (p); }
inline void chargerChemins (const double* p, DeuxPaires& x) { x = DeuxPaires::charger (p); }
inline void chargerChemins (const double* p, Quadruple& x) { x = Quadruple::charger (p); }
inline void rangerChemins (double* p, Paire x) { _mm_storeu_pd (p, x.v); }
inline void rangerChemins (double* p, DeuxPaires x) { x.ranger (p); }
inline void rangerChemins (double* p, Quadruple x) { x.ranger (p); }

inline Paire deuxChemins (double reference, double traite, Paire) { return rassembler<Paire> (reference, traite); }
inline DeuxPaires deuxChemins (Paire reference, Paire traite, DeuxPaires) { return { reference, traite }; }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
inline Quadruple deuxChemins (Paire reference, Paire traite, Quadruple)
{
    return Doubles4 { reference.v[0], reference.v[1], traite.v[0], traite.v[1] };
}
#pragma GCC diagnostic pop

// The reference equaliser's coefficients and states for the channels in
// the lanes of V.
template <typename V>
struct EqualiseurReference
{
    BancVoies<V> banc;
    EtatBancVoies<V> etat;

    EqualiseurReference (const Banc* bancs, const EtatBanc* etats)
    {
        banc.charger (bancs, bancs, nombreVoies<V>);
        etat.charger (etats);
    }
};

// The weighting's states [path][channel][section][k] as vectors [section][k]
// of W, lanes as above, and back.
template <int nc, typename W>
void chargerPonderation (const double (&etats)[2][2][4][2], W (&ponderation)[4][2])
{
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k)
        {
            double lanes[4];
            for (int chemin = 0; chemin < 2; ++chemin)
                for (int c = 0; c < nc; ++c)
                    lanes[chemin * nc + c] = etats[chemin][c][s][k];
            chargerChemins (lanes, ponderation[s][k]);
        }
}

template <int nc, typename W>
void rangerPonderation (const W (&ponderation)[4][2], double (&etats)[2][2][4][2])
{
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k)
        {
            double lanes[4];
            rangerChemins (lanes, ponderation[s][k]);
            for (int chemin = 0; chemin < 2; ++chemin)
                for (int c = 0; c < nc; ++c)
                    etats[chemin][c][s][k] = lanes[chemin * nc + c];
        }
}

// The reference of dry sample d: its equalised form r blended in by the
// equaliser's in/out weight.
template <typename V>
inline V melangerReference (V d, V r, double we)
{
    return we == 0.0 ? d : d + (r - d) * V (we);
}

// The squares of a weighted sample summed over the channels, for each
// path.
template <int nc, typename W>
inline void sommesCarres (W x, double& reference, double& traite)
{
    double carres[4];
    rangerChemins (carres, x * x);
    double sommes[2] = {};
    for (int chemin = 0; chemin < 2; ++chemin)
        for (int c = 0; c < nc; ++c)
            sommes[chemin] += carres[chemin * nc + c];
    reference = sommes[0];
    traite = sommes[1];
}

// The rounds r = 0 .. n + etages - 2 of a pipeline of `etages` filters in
// which filter k takes sample r - k: tour (r, bords) for each, `bords`
// (std::true_type) in the rounds where some filter has no sample, so that
// each checks its own, std::false_type in those where all have one.
template <typename Tour>
inline void enChaine (int n, int etages, Tour&& tour)
{
    const int tours = n + etages - 1;
    int r = 0;
    for (; r < std::min (etages - 1, tours); ++r)
        tour (r, std::true_type {});
    for (; r < n; ++r)
        tour (r, std::false_type {});
    for (; r < tours; ++r)
        tour (r, std::true_type {});
}

// Whether filter k has a sample in round r of a piece of n samples.
template <typename Bords>
inline bool aUnEchantillon (Bords, int r, int k, int n)
{
    return ! Bords::value || (r >= k && r - k < n);
}
} // namespace

// The weighted energies of the piece's host samples, summed over the
// channels (channel 0 first): of the dry input delayed and passed through
// the same equaliser (the reference), and of the processed signal. One
// sample at a time through every filter: the reference equaliser runs the
// channels in the lanes of V, the weighting both paths in the lanes of W.
template <typename V, typename W>
void Tranche::energiesParEchantillon (int n, double* reference, double* traite)
{
    constexpr int nc = nombreVoies<V>;
    EqualiseurReference<V> egaliseur (bancsReference, etatsReference);
    W ponderation[4][2];
    chargerPonderation<nc> (etatsPonderation, ponderation);

    // The filters of consecutive samples overlap.
    for (int i = 0; i < n; ++i)
    {
        const V d = lireCanaux<V> (sec1x[0], sec1x[1], i);
        const V ref = Banc::filtrer (egaliseur.banc, egaliseur.etat, d);
        W x = deuxChemins (melangerReference (d, ref, poidsEq[i + 1]), lireCanaux<V> (sortie1x[0], sortie1x[1], i), W {});
        x = passeBasPonderation[0].filtrer (ponderation[0], x);
        x = passeBasPonderation[1].filtrer (ponderation[1], x);
        x = preFiltre.filtrer (ponderation[2], x);
        x = filtreRlb.filtrer (ponderation[3], x);
        sommesCarres<nc> (x, reference[i], traite[i]);
    }

    egaliseur.etat.ranger (etatsReference);
    rangerPonderation<nc> (ponderation, etatsPonderation);
}

// The same energies through the filters run as a pipeline
// (tranche/filtres/ChainePonderee.h), the equaliser's sections in vectors of
// LS lanes and the weighting's biquads in vectors of L: each round of the
// loop takes every filter one sample further, each on its own sample, so that
// the rounds overlap instead of waiting on each other.
template <typename V, int LS, int L>
void Tranche::energiesEnChaine (int n, double* reference, double* traite)
{
    EqualiseurReference<V> egaliseur (bancsReference, etatsReference);
    FiltresChaine<V, LS, L> filtres;
    filtres.chargerBanc (egaliseur.banc, egaliseur.etat, bancsReference);
    const Biquad* sections[4] = { &passeBasPonderation[0], &passeBasPonderation[1], &preFiltre, &filtreRlb };
    filtres.chargerPonderation (sections, etatsPonderation);
    EntreesChaine<V, L> entrees;
    entrees.charger (n, sec1x, sortie1x, poidsEq + 1);

    filtres.traiter (entrees);

    entrees.sommes (reference, traite);
    filtres.rangerBanc (egaliseur.etat);
    egaliseur.etat.ranger (etatsReference);
    filtres.rangerPonderation (etatsPonderation);
}

// The same energies in two passes over the piece, each a pipeline small
// enough for sixteen vector registers: first the reference equaliser, its
// five filters (high-pass one-pole, high-pass, LOW and MID sections, HIGH
// shelf with the blend) taking consecutive samples, filter k on sample
// r - k in round r; then the four weighting biquads the same way, both
// paths and channels in the lanes of W. Each filter works on what the one
// before it gave in the round before, so that the rounds overlap instead of
// waiting on each other; every sample goes through the same operations in
// the same order as one at a time.
template <typename V, typename W>
void Tranche::energiesEnPasses (int n, double* reference, double* traite)
{
    constexpr int nc = nombreVoies<V>;

    // The blended reference of each sample, in the lanes of V.
    alignas (32) double references[(std::size_t) (32 * nc)];
    {
        EqualiseurReference<V> egaliseur (bancsReference, etatsReference);
        // Its bank is loaded with the same coefficients before and after:
        // it never glides.
        const BancVoies<V>& b = egaliseur.banc;
        auto& e = egaliseur.etat;
        V h1 = 0.0, sortiePasseHaut = 0.0, sortieGrave = 0.0, sortieMedium = 0.0;
        enChaine (n, 5, [&] (int r, auto bords)
        {
            if (aUnEchantillon (bords, r, 4, n))
            {
                const V ref = filtrerAigu (b, e, sortieMedium, 1.0, std::false_type {});
                const V d = lireCanaux<V> (sec1x[0], sec1x[1], r - 4);
                rangerVoies (references + (r - 4) * nc, melangerReference (d, ref, poidsEq[r - 3]));
            }
            if (aUnEchantillon (bords, r, 3, n))
                sortieMedium = filtrerSvf (b.medium, e.medium, sortieGrave, false, 1.0);
            if (aUnEchantillon (bords, r, 2, n))
                sortieGrave = filtrerSvf (b.grave, e.grave, sortiePasseHaut, false, 1.0);
            if (aUnEchantillon (bords, r, 1, n))
            {
                const V h = filtrerSvfDirect (b.hpA1, b.hpA2, b.hpA3, e.passeHaut, h1, b.hpM0, b.hpM1, b.hpM2);
                sortiePasseHaut = choisir (b.passeHautActif, h, lireCanaux<V> (sec1x[0], sec1x[1], r - 1));
            }
            if (aUnEchantillon (bords, r, 0, n))
            {
                const V d = lireCanaux<V> (sec1x[0], sec1x[1], r);
                h1 = d - filtrerUnPole (b.gPasseHaut, e.unPole, d);
            }
        });
        e.ranger (etatsReference);
    }

    // The weighting. Its coefficients are copied first: the sums written
    // in the loop might otherwise be taken for them.
    W ponderation[4][2], sorties[4], b0[4], b1[4], b2[4], a1[4], a2[4];
    chargerPonderation<nc> (etatsPonderation, ponderation);
    const Biquad* const biquads[4] = { &passeBasPonderation[0], &passeBasPonderation[1], &preFiltre, &filtreRlb };
    for (int k = 0; k < 4; ++k)
    {
        b0[k] = biquads[k]->b0;
        b1[k] = biquads[k]->b1;
        b2[k] = biquads[k]->b2;
        a1[k] = biquads[k]->a1;
        a2[k] = biquads[k]->a2;
    }
    enChaine (n, 4, [&] (int r, auto bords)
    {
#pragma GCC unroll 4
        for (int k = 3; k >= 0; --k)
            if (aUnEchantillon (bords, r, k, n))
            {
                const int i = r - k;
                const W x = k > 0 ? sorties[k - 1]
                                  : deuxChemins (lireVoies (references + i * nc, V {}), lireCanaux<V> (sortie1x[0], sortie1x[1], i), W {});
                auto& etat = ponderation[k];
                const W y = b0[k] * x + etat[0];
                etat[0] = b1[k] * x - a1[k] * y + etat[1];
                etat[1] = b2[k] * x - a2[k] * y;
                sorties[k] = y;
                if (k == 3)
                    sommesCarres<nc> (y, reference[i], traite[i]);
            }
    });
    rangerPonderation<nc> (ponderation, etatsPonderation);
}

// The loops built for each processor (tranche/Noyaux.h). The pipeline
// pays where its states stay in registers: for one channel with AVX2 and
// AVX-512 (vectors of four lanes), for two with AVX-512's 32 registers only
// (vectors of eight, or on 256-bit vectors the equaliser's four lanes with
// the weighting's eight, which come sparse enough to leave the clock as it
// is); two channels with AVX2's sixteen registers go in the two passes.
// Either pays on pieces of more than 12 samples, as its first and last
// rounds and the loading of its vectors cost about as much as a dozen
// samples one at a time. The rest goes one sample at a time.
namespace
{
constexpr int plusLongueCourte = 12;
} // namespace

WYX_FORMES_LARGES (energiesMono, (Tranche& t, int n, double* r, double* p), (t.energiesParEchantillon<double, Paire> (n, r, p)),
                   (n > plusLongueCourte ? t.energiesEnChaine<double, 4, 4> (n, r, p)
                                         : t.energiesParEchantillon<double, Paire> (n, r, p)))
WYX_FORMES (energiesStereo, (Tranche& t, int n, double* r, double* p), (t.energiesParEchantillon<Paire, DeuxPaires> (n, r, p)),
            (n > plusLongueCourte ? t.energiesEnPasses<Paire, Quadruple> (n, r, p)
                                  : t.energiesParEchantillon<Paire, Quadruple> (n, r, p)),
            (n > plusLongueCourte ? t.energiesEnChaine<Paire, 8, 8> (n, r, p)
                                  : t.energiesParEchantillon<Paire, Quadruple> (n, r, p)),
            (n > plusLongueCourte ? t.energiesEnChaine<Paire, 4, 8> (n, r, p)
                                  : t.energiesParEchantillon<Paire, Quadruple> (n, r, p)))

// The make-up gain in dB of each host sample of the piece (the correction
// with auto gain on, the drive with it off, faded out with the chain): the
// loudness of the processed signal against that of the reference, from the
// weighted energies of each sample summed over the channels (R, P; null when
// all of them are 0).
//
// Each sample's loudness smoothing and correction are two chains from one
// sample to the next, with a logarithm between them: the piece goes in
// parts of 8 samples, the correction a part behind the smoothing and the
// logarithms, so that the processor overlaps the chains with each other and
// with the logarithms; their values stay in registers meanwhile. Every
// sample goes through the same operations in the same order as in one pass
// over the piece.
void Tranche::gainsAutomatiques (int n, int nc, const double* R, const double* P, double* appoints)
{
    // The correction each sample aims at, all the logarithms of a part at
    // once (none while nothing can be measured). Silence holds the
    // correction where it was.
    const bool corrige = rampeActif.cible > 0.5 && ! modeMesure;
    double ciblesCorrection[32];
    bool mesurables[32];
    double lisseeReference = energieReference, lisseeSortie = energieSortie, brute = correctionBrute;

    // The mean over one or two channels is a product by 1 or 0.5, as exact
    // as the division. With energies of 0, e + (0 - e) c is e + e (-c): the
    // products differ in sign only, and when e is 0 both sums are +0; so
    // from +0 the loudness stays there.
    const double parCanal = 1.0 / nc;
    const auto zeroPositif = [] (double x) { return x == 0.0 && ! std::signbit (x); };
    const bool eteintes = R == nullptr && zeroPositif (lisseeReference) && zeroPositif (lisseeSortie);

    // The loudness of each path, smoothed sample by sample, and the
    // correction it asks for.
    const auto mesurer = [&] (int debut, int fin)
    {
        if (eteintes)
        {
            std::fill (mesurables + debut, mesurables + fin, false);
            return;
        }
        double rapports[32];
        bool mesure = false;
        for (int i = debut; i < fin; ++i)
        {
            if (R != nullptr)
            {
                lisseeReference += (R[i] * parCanal - lisseeReference) * coefEnergies;
                lisseeSortie += (P[i] * parCanal - lisseeSortie) * coefEnergies;
            }
            else
            {
                lisseeReference += lisseeReference * -coefEnergies;
                lisseeSortie += lisseeSortie * -coefEnergies;
            }
            mesurables[i] = lisseeReference > 1e-8 && lisseeSortie > 1e-30;
            rapports[i] = mesurables[i] ? lisseeReference / lisseeSortie : 1.0;
            mesure = mesure || mesurables[i];
        }
        if (! corrige || ! mesure)
            return;
        double logarithmes[32];
        noyauxTranscendantes().logarithmesDecimaux (rapports + debut, logarithmes + debut, fin - debut);
        for (int i = debut; i < fin; ++i)
            ciblesCorrection[i] = mesurables[i] ? std::clamp (10.0 * logarithmes[i], -6.0, 12.0) : 0.0;
    };

    const auto corriger = [&] (int debut, int fin)
    {
        for (int i = debut; i < fin; ++i)
        {
            if (! corrige)
                brute += (0.0 - brute) * coefCorrection;
            else if (mesurables[i])
                brute += (ciblesCorrection[i] - brute) * coefCorrection;
            if (std::abs (brute) < 1e-9)
                brute = 0.0;
            const double a = poidsAutoGain[i];
            appoints[i] = ((1.0 - a) * pousseeDb[i] + a * brute) * poidsActif[i + 1];
        }
    };

    constexpr int partie = 8;
    for (int debut = 0; debut < n + partie; debut += partie)
    {
        if (debut < n)
            mesurer (debut, std::min (debut + partie, n));
        if (debut > 0)
            corriger (debut - partie, std::min (debut, n));
    }

    energieReference = lisseeReference;
    energieSortie = lisseeSortie;
    correctionBrute = brute;
    correction = brute * poidsActif[n];
    gainApplique = appoints[n - 1];
}
