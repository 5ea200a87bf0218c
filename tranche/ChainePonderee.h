#pragma once

#include "tranche/BancVoies.h"
#include "tranche/Filtres.h"
#include "tranche/Paire.h"
#include "tranche/Quadruple.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// The auto gain's filters over one piece as a pipeline: the reference
// equaliser (high-pass one-pole, the high-pass, LOW and MID sections, the
// HIGH shelf), the blend of the reference with the dry input, and the four
// weighting biquads, for one channel (V = double) or two (V = Paire). Round
// r of the loop takes the high-pass one-pole and section to sample r, LOW to
// r - 1, MID to r - 2, the HIGH shelf and the blend to r - 3 and the
// weighting's biquad k to r - 4 - k: each filter works on the previous
// round's outputs of the one before it, so that the rounds overlap instead
// of waiting on each other.
//
// The three sections run side by side in groups of lanes (one lane per
// channel) of vectors of L lanes, and so do the four biquads (each group:
// the reference's channels, then the processed signal's); every lane does
// the arithmetic of its own filter on its own sample. Moving the outputs one
// group up between rounds takes a shuffle, or nothing where a group fills
// whole vectors. The first and last rounds of a piece hold the states of
// the filters that have no sample yet or any more.
//
// Only the kernels (tranche/Noyaux.h) use it, each with the vectors of its
// processor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace chaine
{
typedef double Doubles2 __attribute__ ((vector_size (16)));
typedef double Doubles8 __attribute__ ((vector_size (64)));
typedef std::int64_t Entiers2 __attribute__ ((vector_size (16)));
typedef std::int64_t Entiers8 __attribute__ ((vector_size (64)));

// The vectors of L doubles, and of L 64-bit integers for lane masks and
// counts.
template <int L> struct Largeur;
template <> struct Largeur<2>
{
    using Doubles = Doubles2;
    using Entiers = Entiers2;
};
template <> struct Largeur<4>
{
    using Doubles = Doubles4;
    using Entiers = Entiers4;
};
template <> struct Largeur<8>
{
    using Doubles = Doubles8;
    using Entiers = Entiers8;
};

// Rounds from a sample's entry to its squares, and the zeros before the
// piece's first sample in the inputs (the oldest sample a round reads is
// r - avance).
constexpr int profondeur = 7;
constexpr int avance = 4;

inline double chargerVoies (const double* p, double) { return *p; }
inline Paire chargerVoies (const double* p, Paire) { return _mm_loadu_pd (p); }
inline void rangerVoies (double* p, double x) { *p = x; }
inline void rangerVoies (double* p, Paire x) { _mm_storeu_pd (p, x.v); }

// The lanes of x repeated across a vector of L lanes (doubling the width at
// each step, which the compiler builds without going through memory).
template <typename Moitie, std::size_t... i>
auto doubler (Moitie m, std::index_sequence<i...>)
{
    return __builtin_shufflevector (m, m, (int) (i % (sizeof... (i) / 2))...);
}
template <int L, typename Groupe>
typename Largeur<L>::Doubles repeter (Groupe x)
{
    if constexpr (sizeof (Groupe) == L * sizeof (double))
        return x;
    else
        return doubler (repeter<L / 2> (x), std::make_index_sequence<(std::size_t) L> {});
}
template <int L>
typename Largeur<L>::Doubles etaler (double x)
{
    return typename Largeur<L>::Doubles {} + x;
}
template <int L>
typename Largeur<L>::Doubles etaler (Paire x)
{
    return repeter<L> ((Doubles2) x.v);
}

// The weighting's first group: the blended reference and the processed
// sample.
inline Doubles2 groupePonderation (double reference, double traite) { return Doubles2 { reference, traite }; }
inline Doubles4 groupePonderation (Paire reference, Paire traite)
{
    return __builtin_shufflevector ((Doubles2) reference.v, (Doubles2) traite.v, 0, 1, 2, 3);
}

// The last G lanes of x.
template <int L, int G, std::size_t... i>
typename Largeur<G>::Doubles fin (typename Largeur<L>::Doubles x, std::index_sequence<i...>)
{
    return __builtin_shufflevector (x, x, (int) (L - G + i)...);
}

// The lanes of b moved G lanes up, the last G lanes of a below them.
template <int L, int G, std::size_t... i>
typename Largeur<L>::Doubles glisser (typename Largeur<L>::Doubles a, typename Largeur<L>::Doubles b,
                                      std::index_sequence<i...>)
{
    return __builtin_shufflevector (a, b, (int) (L - G + i)...);
}

// All bits set in the lanes whose sample is not one of the piece's n (a
// negative sample, or n or more: the sign of s | (n - 1 - s)), clear in the
// others.
template <typename E>
E horsDuTroncon (E echantillons, int n)
{
    return (echantillons | ((std::int64_t) n - 1 - echantillons)) >> 63;
}

// siOui in the lanes set in m, siNon in the others.
template <typename D, typename E>
D choisirVoies (E m, D siOui, D siNon)
{
    return (D) ((m & (E) siOui) | (~m & (E) siNon));
}
} // namespace chaine

// One stage of the pipeline: nbGroupes filters of G lanes each (G at most
// L), in vectors of L lanes (those past the last group unused).
template <int L, int G, int nbGroupes>
struct EtageChaine
{
    using D = typename chaine::Largeur<L>::Doubles;
    using E = typename chaine::Largeur<L>::Entiers;
    static constexpr std::size_t nb = (G * nbGroupes + L - 1) / L, voies = nb * L;

    D v[nb];

    void charger (const double (&lanes)[voies])
    {
        for (std::size_t j = 0; j < nb; ++j)
            __builtin_memcpy (&v[j], lanes + j * L, sizeof (D));
    }

    void ranger (double (&lanes)[voies]) const
    {
        for (std::size_t j = 0; j < nb; ++j)
            __builtin_memcpy (lanes + j * L, &v[j], sizeof (D));
    }

    // These lanes moved one group up, the last G lanes of `entree` first.
    EtageChaine decale (D entree) const
    {
        EtageChaine s;
        const auto i = std::make_index_sequence<(std::size_t) L> {};
        s.v[0] = chaine::glisser<L, G> (entree, v[0], i);
        for (std::size_t j = 1; j < nb; ++j)
            s.v[j] = chaine::glisser<L, G> (v[j - 1], v[j], i);
        return s;
    }

    // The lanes of group g, for G = 1 or 2 (a double or a pair).
    template <int g, typename V>
    V groupe() const
    {
        constexpr int premiere = g * G;
        const D x = v[premiere / L];
        if constexpr (G == 1)
            return x[premiere % L];
        else
            return (__m128d) __builtin_shufflevector (x, x, premiere % L, premiere % L + 1);
    }

    // The squares of the last group's lanes stored at p.
    void rangerCarresDernier (double* p) const
    {
        const auto carres = chaine::fin<L, G> (v[nb - 1] * v[nb - 1], std::make_index_sequence<(std::size_t) G> {});
        __builtin_memcpy (p, &carres, sizeof carres);
    }
};

// The piece's inputs for the rounds, and the squares they give.
template <typename V>
struct EntreesChaine
{
    static constexpr int nc = nombreVoies<V>;
    static constexpr int profondeur = chaine::profondeur, avance = chaine::avance;
    static constexpr std::size_t longueurEntrees = 32 + avance + profondeur, longueurCarres = 32 + profondeur;

    // The piece's samples, nc lanes each, and their weights, at index
    // sample + avance, with zeros around them; the squares of the
    // weighting's outputs, 2 nc lanes each, at index sample + profondeur.
    int n = 0;
    double secs[longueurEntrees * nc];
    double sorties[longueurEntrees * nc];
    double poids[longueurEntrees];
    double carres[longueurCarres * 2 * nc];

    // The piece's dry and processed samples, and the weights of the
    // equaliser in the reference for each of them.
    void charger (int nombre, const float (&sec)[2][32], const float (&sortie)[2][32], const double* poidsEq)
    {
        n = nombre;
        for (int i = 0; i < avance * nc; ++i)
            secs[i] = sorties[i] = 0.0;
        for (int i = 0; i < avance; ++i)
            poids[i] = 0.0;
        for (int i = 0; i < n; ++i)
        {
            for (int c = 0; c < nc; ++c)
            {
                secs[(i + avance) * nc + c] = sec[c][i];
                sorties[(i + avance) * nc + c] = sortie[c][i];
            }
            poids[i + avance] = poidsEq[i];
        }
        for (int i = (n + avance) * nc; i < (n + avance + profondeur) * nc; ++i)
            secs[i] = sorties[i] = 0.0;
        for (int i = n + avance; i < n + avance + profondeur; ++i)
            poids[i] = 0.0;
    }

    // Sample i's sums over the channels of the squares of each path (what
    // the sum from 0 of the per-sample loop gives: adding a square, +0 or
    // more or not a number, to 0 changes nothing).
    void sommes (double* reference, double* traite) const
    {
        for (int i = 0; i < n; ++i)
        {
            const double* c = carres + (i + profondeur) * 2 * nc;
            reference[i] = nc == 1 ? c[0] : c[0] + c[1];
            traite[i] = nc == 1 ? c[1] : c[2] + c[3];
        }
    }
};

// The filters' coefficients and states, and the previous round's outputs,
// with vectors of L lanes: a value of its own, so that the loop keeps it in
// registers.
template <typename V, int L>
struct FiltresChaine
{
    static constexpr int nc = nombreVoies<V>;
    static constexpr int profondeur = chaine::profondeur, avance = chaine::avance;
    using Sections = EtageChaine<L, nc, 3>;
    using Ponderation = EtageChaine<L, 2 * nc, 4>;
    using D = typename Sections::D;
    using E = typename Sections::E;

    // The high-pass one-pole and the HIGH shelf, and the previous round's
    // blended reference.
    V gPasseHaut, unPole, coefAigu, unMoinsGainAigu, gainAigu, aigu, referencePrecedente = 0.0;
    // The high-pass, LOW and MID sections, their previous outputs, and the
    // lanes of the first vector that keep the high-pass section's output
    // (all but the first group's where the high-pass is off, which take the
    // dry sample).
    Sections a1, a2, a3, m0, m1, m2, s1, s2, sortiesSections;
    E passeHaut;
    // The four biquads and their previous outputs.
    Ponderation b0, b1, b2, qa1, qa2, e0, e1, sortiesPonderation;
    // The sample each lane takes in the next round, counted only in the
    // rounds that check it (a vector of its own, not worked out from the
    // lanes' delays, so that each check stays a few vector operations).
    E echantillonsSections[Sections::nb], echantillonsPonderation[Ponderation::nb];

    // The lanes' delays: group g of the sections g, biquad k 4 + k.
    template <typename Etage>
    static void initialiserEchantillons (E (&echantillons)[Etage::nb], int groupe, int retard)
    {
        std::int64_t lanes[Etage::voies];
        for (std::size_t l = 0; l < Etage::voies; ++l)
            lanes[l] = -(retard + (std::int64_t) l / groupe);
        for (std::size_t j = 0; j < Etage::nb; ++j)
            __builtin_memcpy (&echantillons[j], lanes + j * L, sizeof (E));
    }

    void avancer (int tours)
    {
        for (auto& e : echantillonsSections)
            e += tours;
        for (auto& e : echantillonsPonderation)
            e += tours;
    }

    // The reference equaliser loaded from the banks of the channels.
    void chargerBanc (const BancVoies<V>& banc, const EtatBancVoies<V>& etat, const Banc* bancs)
    {
        gPasseHaut = banc.gPasseHaut;
        unPole = etat.unPole;
        // The HIGH shelf's coefficients as Banc::filtrer makes them at the
        // end of the glide.
        coefAigu = banc.coefAigu[1];
        gainAigu = banc.gainAigu[1];
        if (banc.glisse)
        {
            const V w = 1.0;
            coefAigu = banc.coefAigu[0] + (banc.coefAigu[1] - banc.coefAigu[0]) * w;
            gainAigu = banc.gainAigu[0] + (banc.gainAigu[1] - banc.gainAigu[0]) * w;
        }
        unMoinsGainAigu = V (1.0) - gainAigu;
        aigu = etat.aigu;

        const auto grouper = [] (Sections& s, V hp, V grave, V medium)
        {
            double lanes[Sections::voies] = {};
            chaine::rangerVoies (lanes, hp);
            chaine::rangerVoies (lanes + nc, grave);
            chaine::rangerVoies (lanes + 2 * nc, medium);
            s.charger (lanes);
        };
        grouper (a1, banc.hpA1, banc.grave.a1[1], banc.medium.a1[1]);
        grouper (a2, banc.hpA2, banc.grave.a2[1], banc.medium.a2[1]);
        grouper (a3, banc.hpA3, banc.grave.a3[1], banc.medium.a3[1]);
        grouper (m0, banc.hpM0, banc.grave.m0[1], banc.medium.m0[1]);
        grouper (m1, banc.hpM1, banc.grave.m1[1], banc.medium.m1[1]);
        grouper (m2, banc.hpM2, banc.grave.m2[1], banc.medium.m2[1]);
        grouper (s1, etat.passeHaut[0], etat.grave[0], etat.medium[0]);
        grouper (s2, etat.passeHaut[1], etat.grave[1], etat.medium[1]);
        grouper (sortiesSections, 0.0, 0.0, 0.0);

        passeHaut = E {} - 1;
        for (int c = 0; c < nc; ++c)
            passeHaut[c] = bancs[c].passeHautActif ? -1 : 0;
        initialiserEchantillons<Sections> (echantillonsSections, nc, 0);
    }

    void rangerBanc (EtatBancVoies<V>& etat) const
    {
        etat.unPole = unPole;
        etat.aigu = aigu;
        etat.passeHaut[0] = s1.template groupe<0, V>();
        etat.passeHaut[1] = s2.template groupe<0, V>();
        etat.grave[0] = s1.template groupe<1, V>();
        etat.grave[1] = s2.template groupe<1, V>();
        etat.medium[0] = s1.template groupe<2, V>();
        etat.medium[1] = s2.template groupe<2, V>();
    }

    // The biquads [k] and their states [path][channel][k][2].
    void chargerPonderation (const Biquad* const (&sections)[4], const double (&etats)[2][2][4][2])
    {
        double coefs[5][Ponderation::voies], lanes[2][Ponderation::voies];
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 2 * nc; ++l)
            {
                const Biquad& b = *sections[k];
                const int i = k * 2 * nc + l;
                coefs[0][i] = b.b0;
                coefs[1][i] = b.b1;
                coefs[2][i] = b.b2;
                coefs[3][i] = b.a1;
                coefs[4][i] = b.a2;
                for (int j = 0; j < 2; ++j)
                    lanes[j][i] = etats[l / nc][l % nc][k][j];
            }
        b0.charger (coefs[0]);
        b1.charger (coefs[1]);
        b2.charger (coefs[2]);
        qa1.charger (coefs[3]);
        qa2.charger (coefs[4]);
        e0.charger (lanes[0]);
        e1.charger (lanes[1]);
        for (auto& x : sortiesPonderation.v)
            x = D {};
        initialiserEchantillons<Ponderation> (echantillonsPonderation, 2 * nc, 4);
    }

    void rangerPonderation (double (&etats)[2][2][4][2]) const
    {
        double lanes[2][Ponderation::voies];
        e0.ranger (lanes[0]);
        e1.ranger (lanes[1]);
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 2 * nc; ++l)
                for (int j = 0; j < 2; ++j)
                    etats[l / nc][l % nc][k][j] = lanes[j][k * 2 * nc + l];
    }

    // Round r of the piece, `bords` for a round where some filter has no
    // sample.
    template <bool bords>
    void tour (int r, EntreesChaine<V>& entrees)
    {
        using namespace chaine;
        const int n = entrees.n;
        const double* const secs = entrees.secs;
        const V d = chargerVoies (secs + (r + avance) * nc, V {});
        const V dPrecedent = chargerVoies (secs + (r - 1 + avance) * nc, V {});
        const V dReference = chargerVoies (secs + (r - 3 + avance) * nc, V {});

        // High-pass one-pole, and the three sections on the previous
        // round's outputs (the dry sample for LOW where the high-pass is
        // off).
        V nouvelUnPole = unPole;
        const V h1 = d - filtrerUnPole (gPasseHaut, nouvelUnPole, d);
        Sections precedentes = sortiesSections;
        precedentes.v[0] = choisirVoies (passeHaut, precedentes.v[0], etaler<L> (dPrecedent));
        const Sections x = precedentes.decale (etaler<L> (h1));
        Sections bp, lp, nouveauS1, nouveauS2;
        for (std::size_t j = 0; j < Sections::nb; ++j)
        {
            const D e = x.v[j] - s2.v[j];
            bp.v[j] = a1.v[j] * s1.v[j] + a2.v[j] * e;
            lp.v[j] = s2.v[j] + a2.v[j] * s1.v[j] + a3.v[j] * e;
            nouveauS1.v[j] = (bp.v[j] + bp.v[j]) - s1.v[j];
            nouveauS2.v[j] = (lp.v[j] + lp.v[j]) - s2.v[j];
        }

        // HIGH shelf and blend with the dry sample, on the previous round's
        // MID output.
        const V y = sortiesSections.template groupe<2, V>();
        V nouvelAigu = aigu;
        const V lpAigu = filtrerUnPole (coefAigu, nouvelAigu, y);
        const V ref = unMoinsGainAigu * lpAigu + gainAigu * y;
        const double we = entrees.poids[r - 3 + avance];
        const V xReference = we == 0.0 ? dReference : dReference + (ref - dReference) * V (we);

        for (std::size_t j = 0; j < Sections::nb; ++j)
            sortiesSections.v[j] = m0.v[j] * x.v[j] + m1.v[j] * bp.v[j] + m2.v[j] * lp.v[j];

        // The four biquads on the previous round's outputs, the first on
        // the previous round's blended reference and processed sample.
        const V s = chargerVoies (entrees.sorties + (r - 4 + avance) * nc, V {});
        const Ponderation xb = sortiesPonderation.decale (repeter<L> (groupePonderation (referencePrecedente, s)));
        referencePrecedente = xReference;
        Ponderation nouveauE0, nouveauE1;
        for (std::size_t j = 0; j < Ponderation::nb; ++j)
        {
            const auto yb = b0.v[j] * xb.v[j] + e0.v[j];
            nouveauE0.v[j] = b1.v[j] * xb.v[j] - qa1.v[j] * yb + e1.v[j];
            nouveauE1.v[j] = b2.v[j] * xb.v[j] - qa2.v[j] * yb;
            sortiesPonderation.v[j] = yb;
        }
        sortiesPonderation.rangerCarresDernier (entrees.carres + r * 2 * nc);

        if constexpr (! bords)
        {
            unPole = nouvelUnPole;
            aigu = nouvelAigu;
            s1 = nouveauS1;
            s2 = nouveauS2;
            e0 = nouveauE0;
            e1 = nouveauE1;
        }
        else
        {
            if (r < n)
                unPole = nouvelUnPole;
            if (r >= 3 && r < n + 3)
                aigu = nouvelAigu;
            for (std::size_t j = 0; j < Sections::nb; ++j)
            {
                const E hors = horsDuTroncon (echantillonsSections[j], n);
                s1.v[j] = choisirVoies (hors, s1.v[j], nouveauS1.v[j]);
                s2.v[j] = choisirVoies (hors, s2.v[j], nouveauS2.v[j]);
            }
            for (std::size_t j = 0; j < Ponderation::nb; ++j)
            {
                const E hors = horsDuTroncon (echantillonsPonderation[j], n);
                e0.v[j] = choisirVoies (hors, e0.v[j], nouveauE0.v[j]);
                e1.v[j] = choisirVoies (hors, e1.v[j], nouveauE1.v[j]);
            }
            avancer (1);
        }
    }

    // The rounds of a piece: those where the first filters have no sample
    // yet, then those where all have one, then those where the last ones
    // still have one.
    void traiter (EntreesChaine<V>& entrees)
    {
        const int n = entrees.n;
        int r = 0;
        for (; r < std::min (profondeur, n); ++r)
            tour<true> (r, entrees);
        avancer (n - r);
        for (; r < n; ++r)
            tour<false> (r, entrees);
        for (; r < n + profondeur; ++r)
            tour<true> (r, entrees);
    }
};

#pragma GCC diagnostic pop
