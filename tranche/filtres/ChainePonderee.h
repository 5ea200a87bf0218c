#pragma once

#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Quadruple.h"
#include "tranche/filtres/BancVoies.h"
#include "tranche/filtres/Filtres.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// The auto gain's filters over one piece as a pipeline: the reference
// equaliser (high-pass one-pole, the high-pass, LOW and MID sections, the
// HIGH shelf), the blend of the reference with the dry input, and the four
// weighting biquads, for one channel (V = double) or two (V = Paire). Round
// r of the loop takes the high-pass one-pole and section to sample r, LOW to
// r - 2, MID to r - 4, the HIGH shelf and the blend to r - 5 and the
// weighting's biquad k to r - 6 - k (the delays below): each filter works on
// what the one before it gave in an earlier round, so that the rounds
// overlap instead of waiting on each other.
//
// The three sections run side by side in groups of lanes (one lane per
// channel) of vectors of LS lanes, and so do the four biquads in vectors of
// L lanes (each group: the reference's channels, then the processed
// signal's); every lane does
// the arithmetic of its own filter on its own sample. Moving the outputs one
// group up between rounds takes a shuffle, or nothing where a group fills
// whole vectors. The first and last rounds of a piece run only the filters
// that have a sample in them, and hold the states of those lanes that have
// none.
//
// Only the kernels (tranche/Noyaux.h) use it, each with the vectors of its
// processor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace chaine
{
typedef double Doubles2 __attribute__ ((vector_size (16)));
typedef double Doubles8 __attribute__ ((vector_size (64)));
typedef std::int64_t Entiers8 __attribute__ ((vector_size (64)));

// The vectors of L doubles, and of L 64-bit integers for lane masks and
// counts.
template <int L> struct Largeur;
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

// The rounds between a sample's entry and each filter: two between one
// section and the next (so that a section's output has a whole round to come
// out before the next one takes it), one more for the HIGH shelf and the
// blend, and for the first biquad, and one more for each biquad after it.
constexpr int ecartSections = 2;
constexpr int retardAigu = 2 * ecartSections + 1;
constexpr int retardPonderation = retardAigu + 1;
// Rounds from a sample's entry to its squares, and the zeros before the
// piece's first sample in the inputs (the oldest sample a round reads is
// r - avance).
constexpr int profondeur = retardPonderation + 3;
constexpr int avance = retardPonderation;

// Lane c of x.
inline double voie (double x, std::size_t) { return x; }
inline double voie (Paire x, std::size_t c) { return x.v[c]; }

inline double chargerVoies (const double* p, double) { return *p; }
inline Paire chargerVoies (const double* p, Paire) { return _mm_loadu_pd (p); }

// x (one lane, two or four) in the first lanes of a vector of L lanes, the
// others left as they come, one doubling at a time: nothing to do from
// four lanes up, a copy of the two lanes into the next two from two (the
// compiler goes through memory to leave those undefined).
template <typename Groupe, std::size_t... i>
auto doubler (Groupe x, std::index_sequence<i...>)
{
    constexpr int G = (int) sizeof... (i);
    return __builtin_shufflevector (x, x, (int) i..., (G == 2 ? (int) i : -1)...);
}
template <int L, typename Groupe>
typename Largeur<L>::Doubles elargir (Groupe x)
{
    constexpr std::size_t G = sizeof (Groupe) / sizeof (double);
    if constexpr (G == (std::size_t) L)
        return x;
    else
        return elargir<L> (doubler (x, std::make_index_sequence<G> {}));
}
template <int L>
typename Largeur<L>::Doubles elargir (double x)
{
    return typename Largeur<L>::Doubles { x };
}
template <int L>
typename Largeur<L>::Doubles elargir (Paire x)
{
    return elargir<L> ((Doubles2) x.v);
}

// The weighting's first group: the blended reference and the processed
// sample.
inline Doubles2 groupePonderation (double reference, double traite) { return Doubles2 { reference, traite }; }
inline Doubles4 groupePonderation (Paire reference, Paire traite)
{
    return __builtin_shufflevector ((Doubles2) reference.v, (Doubles2) traite.v, 0, 1, 2, 3);
}

// The lanes of b moved G lanes up, below them the last G lanes of a, or
// its first ones where `premieres`.
template <int L, int G, bool premieres, std::size_t... i>
typename Largeur<L>::Doubles glisser (typename Largeur<L>::Doubles a, typename Largeur<L>::Doubles b,
                                      std::index_sequence<i...>)
{
    return __builtin_shufflevector (a, b, (int) (i >= G ? L + i - G : (premieres ? i : L - G + i))...);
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

    // The lanes from voie (l), the value of lane l, built in registers.
    template <typename Voie>
    void remplir (Voie voie)
    {
        remplir (voie, std::make_index_sequence<(std::size_t) L> {});
    }
    template <typename Voie, std::size_t... i>
    void remplir (Voie voie, std::index_sequence<i...>)
    {
        for (std::size_t j = 0; j < nb; ++j)
            v[j] = D { voie (j * L + i)... };
    }

    // voie (l, x) for the value x of each lane l.
    template <typename Voie>
    void vider (Voie voie) const
    {
        for (std::size_t j = 0; j < nb; ++j)
            for (std::size_t i = 0; i < (std::size_t) L; ++i)
                voie (j * L + i, v[j][i]);
    }

    // These lanes moved one group up, the first G lanes of `entree` first.
    EtageChaine decale (D entree) const
    {
        EtageChaine s;
        const auto i = std::make_index_sequence<(std::size_t) L> {};
        s.v[0] = chaine::glisser<L, G, true> (entree, v[0], i);
        for (std::size_t j = 1; j < nb; ++j)
            s.v[j] = chaine::glisser<L, G, false> (v[j - 1], v[j], i);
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

    // The squares of the last vector's lanes (the last group in its last G
    // lanes) stored at p.
    void rangerCarresDernier (double* p) const
    {
        const D carres = v[nb - 1] * v[nb - 1];
        __builtin_memcpy (p, &carres, sizeof carres);
    }
};

// The piece's inputs for the rounds, and the squares they give.
template <typename V, int L>
struct EntreesChaine
{
    static constexpr int nc = nombreVoies<V>;
    static constexpr int profondeur = chaine::profondeur, avance = chaine::avance;
    static constexpr std::size_t longueurEntrees = 32 + avance + profondeur, longueurCarres = 32 + profondeur;

    // The piece's samples, nc lanes each, and their weights, at index
    // sample + avance, with zeros around them; the squares of the
    // weighting's last vector, L lanes each (the last 2 nc of them the
    // last biquad's), at index sample + profondeur.
    int n = 0;
    double secs[longueurEntrees * nc];
    double sorties[longueurEntrees * nc];
    double poids[longueurEntrees];
    double carres[longueurCarres * L];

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
            const double* c = carres + (i + profondeur) * L + L - 2 * nc;
            reference[i] = nc == 1 ? c[0] : c[0] + c[1];
            traite[i] = nc == 1 ? c[1] : c[2] + c[3];
        }
    }
};

// The filters' coefficients and states, and the previous round's outputs,
// with vectors of LS lanes for the sections and of L for the biquads: a
// value of its own, so that the loop keeps it in registers.
template <typename V, int LS, int L>
struct FiltresChaine
{
    static constexpr int nc = nombreVoies<V>;
    static constexpr int profondeur = chaine::profondeur, avance = chaine::avance;
    using Sections = EtageChaine<LS, nc, 3>;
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
    Sections a1, a2, a3, m0, m1, m2, s1, s2, sortiesSections, sortiesAvant;
    E passeHaut;
    // The four biquads and their previous outputs.
    Ponderation b0, b1, b2, qa1, qa2, e0, e1, sortiesPonderation;
    // The sample each lane takes in the next round, counted one by one in
    // the rounds that check the lanes and moved past the others at once (a
    // vector of its own, not worked out from the lanes' delays, so that each
    // check stays a few vector operations).
    E echantillonsSections[Sections::nb];
    typename Ponderation::E echantillonsPonderation[Ponderation::nb];

    // Each lane's sample in the first round: minus its delay, `retard` for
    // the first group and `ecart` more for each next one.
    template <typename Etage>
    static void initialiserEchantillons (typename Etage::E (&echantillons)[Etage::nb], int groupe, int retard, int ecart)
    {
        std::int64_t lanes[Etage::voies];
        for (std::size_t l = 0; l < Etage::voies; ++l)
            lanes[l] = -(retard + ecart * ((std::int64_t) l / groupe));
        for (std::size_t j = 0; j < Etage::nb; ++j)
            __builtin_memcpy (&echantillons[j], lanes + j * (Etage::voies / Etage::nb), sizeof (typename Etage::E));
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

        // Lane c of group g: channel c of the high-pass, LOW or MID section.
        const auto grouper = [] (Sections& s, V hp, V grave, V medium)
        {
            const V groupes[3] = { hp, grave, medium };
            s.remplir ([&] (std::size_t l) { return l < 3 * nc ? chaine::voie (groupes[l / nc], l % nc) : 0.0; });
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
        sortiesAvant = sortiesSections;

        passeHaut = E {} - 1;
        for (int c = 0; c < nc; ++c)
            passeHaut[c] = bancs[c].passeHautActif ? -1 : 0;
        initialiserEchantillons<Sections> (echantillonsSections, nc, 0, chaine::ecartSections);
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

    // The biquads [k] and their states [path][channel][k][2]: lane l is path
    // (l / nc) % 2, channel l % nc of biquad l / 2 nc.
    void chargerPonderation (const Biquad* const (&sections)[4], const double (&etats)[2][2][4][2])
    {
        const auto coefficient = [&] (Ponderation& p, double Biquad::*c)
        { p.remplir ([&] (std::size_t l) { return sections[l / (2 * nc)]->*c; }); };
        coefficient (b0, &Biquad::b0);
        coefficient (b1, &Biquad::b1);
        coefficient (b2, &Biquad::b2);
        coefficient (qa1, &Biquad::a1);
        coefficient (qa2, &Biquad::a2);
        const auto etat = [&] (Ponderation& p, int j)
        { p.remplir ([&] (std::size_t l) { return etats[(l / nc) % 2][l % nc][l / (2 * nc)][j]; }); };
        etat (e0, 0);
        etat (e1, 1);
        for (auto& x : sortiesPonderation.v)
            x = typename Ponderation::D {};
        initialiserEchantillons<Ponderation> (echantillonsPonderation, 2 * nc, chaine::retardPonderation, 1);
    }

    void rangerPonderation (double (&etats)[2][2][4][2]) const
    {
        const auto etat = [&] (const Ponderation& p, int j)
        { p.vider ([&] (std::size_t l, double x) { etats[(l / nc) % 2][l % nc][l / (2 * nc)][j] = x; }); };
        etat (e0, 0);
        etat (e1, 1);
    }

    // The two states of a stage take their new values, but (`bords`) in the
    // lanes whose sample is not one of the piece's n.
    template <bool bords, typename Etage>
    static void remplacer (Etage& a, Etage& b, const Etage& nouveauA, const Etage& nouveauB,
                           const typename Etage::E (&echantillons)[Etage::nb], int n)
    {
        for (std::size_t j = 0; j < Etage::nb; ++j)
        {
            typename Etage::D x = nouveauA.v[j], y = nouveauB.v[j];
            if constexpr (bords)
            {
                const typename Etage::E hors = chaine::horsDuTroncon (echantillons[j], n);
                x = chaine::choisirVoies (hors, a.v[j], x);
                y = chaine::choisirVoies (hors, b.v[j], y);
            }
            a.v[j] = x;
            b.v[j] = y;
        }
    }

    // Round r of the piece: the equaliser's filters and the blend where
    // `egaliseur`, the biquads where `ponderation` (where one of them has
    // a sample), with `bords` where some filter has no sample.
    template <bool bords, bool egaliseur, bool ponderation>
    void tour (int r, EntreesChaine<V, L>& entrees)
    {
        using namespace chaine;
        const int n = entrees.n;

        // The four biquads on the previous round's outputs, the first on
        // the previous round's blended reference and processed sample.
        if constexpr (ponderation)
        {
            const V s = chargerVoies (entrees.sorties + (r - retardPonderation + avance) * nc, V {});
            const Ponderation xb = sortiesPonderation.decale (elargir<L> (groupePonderation (referencePrecedente, s)));
            Ponderation nouveauE0, nouveauE1;
            for (std::size_t j = 0; j < Ponderation::nb; ++j)
            {
                const auto yb = b0.v[j] * xb.v[j] + e0.v[j];
                nouveauE0.v[j] = b1.v[j] * xb.v[j] - qa1.v[j] * yb + e1.v[j];
                nouveauE1.v[j] = b2.v[j] * xb.v[j] - qa2.v[j] * yb;
                sortiesPonderation.v[j] = yb;
            }
            sortiesPonderation.rangerCarresDernier (entrees.carres + r * L);

            remplacer<bords> (e0, e1, nouveauE0, nouveauE1, echantillonsPonderation, n);
        }

        if constexpr (egaliseur)
        {
            const double* const secs = entrees.secs;
            const V d = chargerVoies (secs + (r + avance) * nc, V {});
            const V dPrecedent = chargerVoies (secs + (r - ecartSections + avance) * nc, V {});
            const V dReference = chargerVoies (secs + (r - retardAigu + avance) * nc, V {});

            // High-pass one-pole, and the three sections on the outputs of
            // two rounds back (the dry sample for LOW where the high-pass
            // is off).
            V nouvelUnPole = unPole;
            const V h1 = d - filtrerUnPole (gPasseHaut, nouvelUnPole, d);
            Sections precedentes = sortiesAvant;
            precedentes.v[0] = choisirVoies (passeHaut, precedentes.v[0], elargir<LS> (dPrecedent));
            const Sections x = precedentes.decale (elargir<LS> (h1));
            Sections bp, lp, nouveauS1, nouveauS2;
            for (std::size_t j = 0; j < Sections::nb; ++j)
            {
                const D e = x.v[j] - s2.v[j];
                bp.v[j] = a1.v[j] * s1.v[j] + a2.v[j] * e;
                lp.v[j] = s2.v[j] + a2.v[j] * s1.v[j] + a3.v[j] * e;
                nouveauS1.v[j] = (bp.v[j] + bp.v[j]) - s1.v[j];
                nouveauS2.v[j] = (lp.v[j] + lp.v[j]) - s2.v[j];
            }

            // HIGH shelf and blend with the dry sample, on the previous
            // round's MID output.
            const V y = sortiesSections.template groupe<2, V>();
            V nouvelAigu = aigu;
            const V lpAigu = filtrerUnPole (coefAigu, nouvelAigu, y);
            const V ref = unMoinsGainAigu * lpAigu + gainAigu * y;
            const double we = entrees.poids[r - retardAigu + avance];
            referencePrecedente = we == 0.0 ? dReference : dReference + (ref - dReference) * V (we);

            sortiesAvant = sortiesSections;
            for (std::size_t j = 0; j < Sections::nb; ++j)
                sortiesSections.v[j] = m0.v[j] * x.v[j] + m1.v[j] * bp.v[j] + m2.v[j] * lp.v[j];

            if (! bords || r < n)
                unPole = nouvelUnPole;
            if (! bords || (r >= retardAigu && r < n + retardAigu))
                aigu = nouvelAigu;
            remplacer<bords> (s1, s2, nouveauS1, nouveauS2, echantillonsSections, n);
        }

        if constexpr (bords)
            avancer (1);
    }

    template <bool bords, bool egaliseur, bool ponderation>
    void tours (int debut, int fin, EntreesChaine<V, L>& entrees)
    {
        for (int r = debut; r < fin; ++r)
            tour<bords, egaliseur, ponderation> (r, entrees);
        if constexpr (! bords)
            avancer (fin - debut);
    }

    // The rounds of a piece, in runs between the rounds where the first
    // biquad takes its first sample, where every filter has one, where the
    // first filters have had their last one, and where the equaliser has.
    void traiter (EntreesChaine<V, L>& entrees)
    {
        using namespace chaine;
        const int n = entrees.n;
        int bornes[] = { retardPonderation, profondeur, n, n + retardAigu, n + profondeur };
        std::sort (std::begin (bornes), std::end (bornes));
        int debut = 0;
        for (const int fin : bornes)
        {
            if (fin <= debut)
                continue;
            if (debut >= profondeur && debut < n)
                tours<false, true, true> (debut, fin, entrees);
            else if (debut < retardPonderation)
                tours<true, true, false> (debut, fin, entrees);
            else if (debut >= n + retardAigu)
                tours<true, false, true> (debut, fin, entrees);
            else
                tours<true, true, true> (debut, fin, entrees);
            debut = fin;
        }
    }
};

#pragma GCC diagnostic pop
