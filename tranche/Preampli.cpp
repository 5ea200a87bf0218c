#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Quadruple.h"
#include "tranche/calcul/Tangente.h"
#include "tranche/calcul/Transcendantes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

void Tranche::concevoirPreampli()
{
    const double Ft = facteur * frequence;
    const double racine2 = std::sqrt (2.0);

    svfPasseHaut8 = coefsSvf (tangente (8.0 * pi / Ft), racine2, 1.0, -racine2, -1.0);
    gTransfo = coefUnPole (5.0, Ft);
    coefCouleur = 1.0 - exponentielle (-2.0 * pi * 5.0 / Ft);
    gPasseHaut4 = coefUnPole (4.0, Ft);
    svfPasseBas1 = coefsSvf (tangente (pi * std::min (0.45 * Ft, 50000.0) / Ft), 1.25, 0.0, 0.0, 1.0);
    svfPasseBas2 = coefsSvf (tangente (pi * std::min (0.45 * Ft, 45000.0) / Ft), 5.0 / 3.0, 0.0, 0.0, 1.0);
    gTransfoSortie = coefUnPole (5.0, 2.0 * frequence);

    // The second channel of a pair is built slightly differently.
    kTransfoEntree[0] = 1600.0;
    kTransfoEntree[1] = 1504.0;
    const double asymetrie[2] = { tangenteHyperbolique (0.07), tangenteHyperbolique (0.077) };
    kTransfoSortie[0] = 200.0;
    kTransfoSortie[1] = 188.0;

    for (int nc = 1; nc <= 2; ++nc)
    {
        for (int m = 0; m < facteur; ++m)
            for (int c = 0; c < nc; ++c)
                fractionsPreampli[nc - 1][m * nc + c] = (m + 1.0) / facteur;
        for (int l = 0; l < 8; ++l)
            asymetriesPreampli[nc - 1][l] = asymetrie[l % nc];
    }
}

// The preamplifier at the top rate, in place on the top scratch buffer, for
// the first channel (V = double) or both side by side (V = Paire): input gain,
// 8 Hz high-pass, input transformer, asymmetric tanh amplifier, back to unity
// gain, 4 Hz DC blocker and the 50 kHz and 45 kHz band limit. The colour of
// each host sample goes to `couleurs`.
//
// The 8 Hz high-pass and the transformer's integrator are one long chain of
// dependent operations from one sample to the next, which sets the pace; the
// colour smoothing, the DC blocker and the band limit are shorter chains.
// The work runs over the piece in blocks of four top-rate samples, in parts
// a few blocks apart, so that the processor overlaps them: round b runs the
// transformer on block b, the amplifier on blocks b - 1 and b - 2 (a half
// of its work each) and the limiter on block b - 3, each transformer step
// followed at once by independent work (a limiter step, a half of the
// amplifier), so that the core, whose window of instructions in flight is
// short beside the chain, always has some at hand while the step waits.
// The input gain, the tanh amplifier, its division and the colour terms
// depend on nothing but their own sample: they run a block at a time in the
// lanes of Q (four samples of one channel or of a pair, in one vector of Q
// or two). The limiter's two one-pole filters share the lanes of W, as do
// its two SVF sections, the second one sample behind the first. Every
// sample goes through the same operations in the same order as it would
// alone.
template <typename V, typename W, typename Q>
void Tranche::traiterPreampli (int nbHote)
{
    constexpr int nc = nombreVoies<V>;
    constexpr int B = 4;                        // top-rate samples of a block
    constexpr int L = B * nc;                   // lanes of a block
    constexpr int LQ = largeur<Q>;              // lanes of Q, L or L / 2
    constexpr int retardAmpli = 1, retardTangente = 2, retardLimiteur = 3;
    constexpr int anneau = 4;                   // blocks kept between the parts
    constexpr auto lanesBloc = (std::size_t) L, lanesAnneau = (std::size_t) (anneau * L);
    const int F = facteur;
    const int nbBlocs = nbHote * F / B;
    const int blocsParHote = F / B;             // 1, 2 or 4
    const int decalage = blocsParHote / 2;      // its base-2 logarithm
    const int superieur = (nbEtages - 2) % 2;   // the scratch buffer at the top rate
    float* const s0 = tampon (superieur, 0);
    float* const s1 = tampon (superieur, 1);
    auto& e0 = etatsPreampli[0];
    auto& e1 = etatsPreampli[1];

    V flux = rassembler<V> (e0.flux, e1.flux);
    V hp8[2] = { rassembler<V> (e0.passeHaut8[0], e1.passeHaut8[0]), rassembler<V> (e0.passeHaut8[1], e1.passeHaut8[1]) };
    const V kHp = svfPasseHaut8.k, gT = gTransfo;
    const V hpA1 = svfPasseHaut8.a1, hpA2 = svfPasseHaut8.a2, hpA3 = svfPasseHaut8.a3;

    // The limiter's states in W: colour smoothing | DC blocker, and the 50 kHz
    // section | the 45 kHz one.
    const auto deux = [] (V bas, V haut) { return joindre (bas, haut, W {}); };
    W unPoles = deux (rassembler<V> (e0.lissageCouleur, e1.lissageCouleur), rassembler<V> (e0.passeHaut4, e1.passeHaut4));
    W bande[2] = { deux (rassembler<V> (e0.passeBas1[0], e1.passeBas1[0]), rassembler<V> (e0.passeBas2[0], e1.passeBas2[0])),
                   deux (rassembler<V> (e0.passeBas1[1], e1.passeBas1[1]), rassembler<V> (e0.passeBas2[1], e1.passeBas2[1])) };
    const W coefsUnPoles = deux (coefCouleur, gPasseHaut4);
    const W bA1 = deux (svfPasseBas1.a1, svfPasseBas2.a1), bA2 = deux (svfPasseBas1.a2, svfPasseBas2.a2),
            bA3 = deux (svfPasseBas1.a3, svfPasseBas2.a3);
    W passeBasPrecedent = 0.0;  // both sections' low-pass outputs at the last step

    const double* const fractions = fractionsPreampli[nc - 1];
    const Q asym = Q::charger (asymetriesPreampli[nc - 1]);

    // A control's values at the lanes' samples from lane l of host sample j,
    // on its way from a[j] to a[j + 1]: while it stands, the difference is
    // exactly 0 and the interpolation gives its start, which is taken as is.
    const auto interpoler = [&] (const double* a, int j, int l)
    {
        const Q debut = a[j];
        if (a[j + 1] - a[j] == 0.0)
            return debut;
        return debut + (Q (a[j + 1]) - debut) * Q::charger (fractions + l);
    };

    // Per host sample: the transformer's constant k (in the lanes of a
    // block), its products g k and 3 g k, and the inverse of the input gain
    // at its start, divided out again only where the gain moves.
    const V kEntree = rassembler<V> (kTransfoEntree[0], kTransfoEntree[1]);
    V gk[32], gk3[32];
    alignas (64) double kLanes[32][lanesBloc], inverses[33];
    for (int j = 0; j < nbHote; ++j)
    {
        const V k = V (facteurMicro[j + 1]) * kEntree;
        gk[j] = gT * k;
        gk3[j] = V (3.0) * gT * k;
        for (int m = 0; m < B; ++m)
            rangerVoies (kLanes[j] + m * nc, k);
    }
    for (int j = 0; j <= nbHote; ++j)
        inverses[j] = j > 0 && gainEntree[j] == gainEntree[j - 1] ? inverses[j - 1] : 1.0 / gainEntree[j];

    // Handed from one part to the next, for the last blocks (slot b %
    // anneau): the high-passed input h and the transformer's output y; the
    // tanh's argument z, its magnitude a and the exponential e; the
    // distortion d and the amplifier's output o at unity gain; and the
    // limiter's outputs, sample i at slot i % (anneau B).
    alignas (64) double hs[anneau][lanesBloc], ys[anneau][lanesBloc], zs[anneau][lanesBloc], as[anneau][lanesBloc],
        es[anneau][lanesBloc], ds[anneau][lanesBloc], os[anneau][lanesBloc], sorties[lanesAnneau];
    W somme = 0.0;

    // The input gain of block b's samples, then the 8 Hz high-pass and the
    // transformer on its sample m.
    alignas (64) double entreeBloc[lanesBloc];
    const auto entrees = [&] (int b)
    {
        const int j = b >> decalage;
        const int l = (b & (blocsParHote - 1)) * L;
        for (int k = 0; k < L; k += LQ)
            (interpoler (gainEntree, j, l + k) * lireEchantillons<nc> (s0, s1, b * B + k / nc, Q {})).ranger (entreeBloc + k);
    };
    const auto transformer = [&] (int b, int m)
    {
        const V xm = lireVoies (entreeBloc + m * nc, V {});
        V bp, lp;
        etapeSvf (hpA1, hpA2, hpA3, hp8[0], hp8[1], xm, bp, lp);
        const V h = xm - kHp * bp - lp;
        rangerVoies (hs[b % anneau] + m * nc, h);
        rangerVoies (ys[b % anneau] + m * nc, saturerCubique (h, flux, gT, gk[b >> decalage], gk3[b >> decalage]));
    };

    // The amplifier in two halves a round apart, so that each has half the
    // depth of dependent operations: the tanh's argument and exponential,
    // then the tanh, the asymmetry and the inverse gain.
    const auto exponentielle = [&] (int b)
    {
        const int j = b >> decalage;
        for (int k = 0; k < L; k += LQ)
        {
            const Q y = Q::charger (ys[b % anneau] + k);
            const Q z = Q::charger (hs[b % anneau] + k) - Q::charger (kLanes[j]) * (y * y * y);
            const Q a = argumentTangente (z);
            z.ranger (zs[b % anneau] + k);
            a.ranger (as[b % anneau] + k);
            exponentielleDouble (a).ranger (es[b % anneau] + k);
        }
    };
    const auto amplifier = [&] (int b)
    {
        const int j = b >> decalage;
        const int l = (b & (blocsParHote - 1)) * L;
        for (int k = 0; k < L; k += LQ)
        {
            const Q t = tangenteDepuisExponentielle (Q::charger (zs[b % anneau] + k), Q::charger (as[b % anneau] + k),
                                                     Q::charger (es[b % anneau] + k));
            const Q ta = t / (Q (1.0) + asym * t);
            const Q gi = interpoler (inverses, j, l + k);
            ((ta - Q::charger (hs[b % anneau] + k)) * gi).ranger (ds[b % anneau] + k);
            (ta * gi).ranger (os[b % anneau] + k);
        }
    };

    // One step of the band limit: the 50 kHz section on x's low half, the
    // 45 kHz one on its high half; on the first and the last step of the
    // piece only one of them has a sample, and the other keeps its state.
    const auto filtrerBande = [&] (W x, bool bas, bool haut)
    {
        const W avant[2] = { bande[0], bande[1] };
        W bp, lp;
        etapeSvf (bA1, bA2, bA3, bande[0], bande[1], x, bp, lp);
        if (! bas || ! haut)
            for (int k = 0; k < 2; ++k)
                bande[k] = moities (bas ? bande[k] : avant[k], haut ? bande[k] : avant[k]);
        return lp;
    };
    const auto ecrire = [&] (int b)
    {
        for (int k = 0; k < L; k += LQ)
            ecrireEchantillons<nc> (eteindreVoies (Q::charger (sorties + (b % anneau) * L + k)), s0, s1, b * B + k / nc);
    };

    const auto limiter = [&] (int b, int m)
    {
        const int i = b * B + m;
        const W entree = deux (lireVoies (ds[b % anneau] + m * nc, V {}), lireVoies (os[b % anneau] + m * nc, V {}));
        const W v = (entree - unPoles) * coefsUnPoles;
        const W lisse = unPoles + v;
        unPoles = moities (lisse, lisse + v);
        const W ecart = entree - lisse;
        somme = somme + ecart * ecart;
        passeBasPrecedent = filtrerBande (croiser (ecart, passeBasPrecedent), true, i > 0);
        if (i > 0)
            rangerVoies (sorties + ((i - 1) % (anneau * B)) * nc, moitieHaute (passeBasPrecedent));
    };
    const auto finirLimiteur = [&] (int b)
    {
        if (((b + 1) & (blocsParHote - 1)) == 0)
        {
            const int j = b >> decalage;
            const double wa = poidsActif[j + 1];
            disperser (moitieBasse (somme) / V ((double) F) * V (wa * wa), couleurs[0][j], couleurs[1][j]);
            somme = 0.0;
        }
        if (b > 0)
            ecrire (b - 1);
    };

    // After each transformer step: the limiter step of the same sample three
    // blocks back, and, after the first and the third, the halves of the
    // amplifier.
    for (int b = 0; b < nbBlocs + retardLimiteur; ++b)
    {
        const bool transforme = b < nbBlocs, limite = b >= retardLimiteur;
        if (transforme)
            entrees (b);
#pragma GCC unroll 4
        for (int m = 0; m < B; ++m)
        {
            if (transforme)
                transformer (b, m);
            if (limite)
                limiter (b - retardLimiteur, m);
            if (m == 0 && b >= retardAmpli && b - retardAmpli < nbBlocs)
                exponentielle (b - retardAmpli);
            if (m == 2 && b >= retardTangente && b - retardTangente < nbBlocs)
                amplifier (b - retardTangente);
        }
        if (limite)
            finirLimiteur (b - retardLimiteur);
    }
    const W dernier = filtrerBande (croiser (passeBasPrecedent, passeBasPrecedent), false, true);
    rangerVoies (sorties + ((nbBlocs * B - 1) % (anneau * B)) * nc, moitieHaute (dernier));
    ecrire (nbBlocs - 1);

    disperser (flux, e0.flux, e1.flux);
    disperser (moitieBasse (unPoles), e0.lissageCouleur, e1.lissageCouleur);
    disperser (moitieHaute (unPoles), e0.passeHaut4, e1.passeHaut4);
    for (int i = 0; i < 2; ++i)
    {
        disperser (hp8[i], e0.passeHaut8[i], e1.passeHaut8[i]);
        disperser (moitieBasse (bande[i]), e0.passeBas1[i], e1.passeBas1[i]);
        disperser (moitieHaute (bande[i]), e0.passeBas2[i], e1.passeBas2[i]);
    }
}

// The loop built for each processor (tranche/Noyaux.h), and the AVX2 one
// with the limiter on pairs, for cores that split 256-bit operations.
WYX_FORMES_LARGES (preampliMono, (Tranche& t, int nbHote), (t.traiterPreampli<double, Paire, DeuxPaires> (nbHote)),
                   (t.traiterPreampli<double, Paire, Quadruple> (nbHote)))
WYX_FORMES (preampliStereo, (Tranche& t, int nbHote), (t.traiterPreampli<Paire, DeuxPaires, DeuxPaires> (nbHote)),
            (t.traiterPreampli<Paire, Quadruple, Deux<Quadruple>> (nbHote)),
            (t.traiterPreampli<Paire, Quadruple, Octuple> (nbHote)),
            (t.traiterPreampli<Paire, Quadruple, Octuple> (nbHote)))
__attribute__ ((flatten, target ("avx2"))) void preampliStereoAvx2_128 (Tranche& t, int nbHote)
{
    t.traiterPreampli<Paire, DeuxPaires, Deux<Quadruple>> (nbHote);
}
