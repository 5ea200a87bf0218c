#include "tranche/Noyaux.h"
#include "tranche/Paire.h"
#include "tranche/Quadruple.h"
#include "tranche/Tangente.h"
#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>

void Tranche::concevoirPreampli()
{
    const double Ft = facteur * frequence;
    const double racine2 = std::sqrt (2.0);

    svfPasseHaut8 = coefsSvf (std::tan (8.0 * pi / Ft), racine2, 1.0, -racine2, -1.0);
    gTransfo = coefUnPole (5.0, Ft);
    coefCouleur = 1.0 - std::exp (-2.0 * pi * 5.0 / Ft);
    gPasseHaut4 = coefUnPole (4.0, Ft);
    svfPasseBas1 = coefsSvf (std::tan (pi * std::min (0.45 * Ft, 50000.0) / Ft), 1.25, 0.0, 0.0, 1.0);
    svfPasseBas2 = coefsSvf (std::tan (pi * std::min (0.45 * Ft, 45000.0) / Ft), 5.0 / 3.0, 0.0, 0.0, 1.0);
    gTransfoSortie = coefUnPole (5.0, 2.0 * frequence);

    // The second channel of a pair is built slightly differently.
    kTransfoEntree[0] = 1600.0;
    kTransfoEntree[1] = 1504.0;
    asymetrie[0] = std::tanh (0.07);
    asymetrie[1] = std::tanh (0.077);
    kTransfoSortie[0] = 200.0;
    kTransfoSortie[1] = 188.0;
}

namespace
{
// The values of the channels of V at one top-rate sample, in a row of
// doubles laid out sample after sample (channel after channel within one).
inline double lireVoies (const double* p, double) { return *p; }
inline Paire lireVoies (const double* p, Paire) { return _mm_loadu_pd (p); }
inline void rangerVoies (double* p, double x) { *p = x; }
inline void rangerVoies (double* p, Paire x) { _mm_storeu_pd (p, x.v); }
} // namespace

// The preamplifier at the top rate, in place on the top scratch buffer, for
// the first channel (V = double) or both side by side (V = Paire): input gain,
// 8 Hz high-pass, input transformer, asymmetric tanh amplifier, back to unity
// gain, 4 Hz DC blocker and the 50 kHz and 45 kHz band limit. The colour of
// each host sample goes to `couleurs`.
//
// The 8 Hz high-pass and the transformer's integrator are one long chain of
// dependent operations from one sample to the next; the colour smoothing,
// the DC blocker and the band limit are shorter chains. Between them, the
// tanh amplifier, its division and the colour terms depend on nothing but
// their own sample: they run four lanes at a time (two samples of a pair,
// four of one channel). The three parts run in the same loop one host sample
// apart, so that the processor overlaps them: round j runs the transformer
// on host sample j, the amplifier on j - 1, and the colour, DC blocker and
// band limit on j - 2. Every sample goes through the same operations in the
// same order as it would alone.
template <typename V, typename Q>
void Tranche::traiterPreampli (int nbHote)
{
    constexpr int nc = nombreVoies<V>;
    constexpr int parQuadruple = 4 / nc;    // top-rate samples in four lanes
    const int F = facteur;
    const int haut = (nbEtages - 2) % 2;
    float* const s0 = tampon (haut, 0);
    float* const s1 = tampon (haut, 1);
    auto& e0 = etatsPreampli[0];
    auto& e1 = etatsPreampli[1];

    V flux = rassembler<V> (e0.flux, e1.flux);
    V passeHaut4 = rassembler<V> (e0.passeHaut4, e1.passeHaut4);
    V lissage = rassembler<V> (e0.lissageCouleur, e1.lissageCouleur);
    V hp8[2] = { rassembler<V> (e0.passeHaut8[0], e1.passeHaut8[0]), rassembler<V> (e0.passeHaut8[1], e1.passeHaut8[1]) };
    V lp1[2] = { rassembler<V> (e0.passeBas1[0], e1.passeBas1[0]), rassembler<V> (e0.passeBas1[1], e1.passeBas1[1]) };
    V lp2[2] = { rassembler<V> (e0.passeBas2[0], e1.passeBas2[0]), rassembler<V> (e0.passeBas2[1], e1.passeBas2[1]) };
    const V kEntree = rassembler<V> (kTransfoEntree[0], kTransfoEntree[1]);
    const V kHp = svfPasseHaut8.k, gT = gTransfo, gDc = gPasseHaut4, cCouleur = coefCouleur;
    const V hpA1 = svfPasseHaut8.a1, hpA2 = svfPasseHaut8.a2, hpA3 = svfPasseHaut8.a3;
    const V b1A1 = svfPasseBas1.a1, b1A2 = svfPasseBas1.a2, b1A3 = svfPasseBas1.a3;
    const V b2A1 = svfPasseBas2.a1, b2A2 = svfPasseBas2.a2, b2A3 = svfPasseBas2.a3;

    // Per top-rate sample m, in the lanes' layout: the interpolation
    // fraction (m + 1) / F, and the amplifier's asymmetry of each lane.
    alignas (32) double fractions[32], asymetries[4];
    for (int m = 0; m < F; ++m)
        for (int c = 0; c < nc; ++c)
            fractions[m * nc + c] = (m + 1.0) / F;
    for (int l = 0; l < 4; ++l)
        asymetries[l] = asymetrie[l % nc];
    const Q asym = Q::charger (asymetries);

    // Handed from one part to the next, for the last three host samples
    // (slot j % 3), in the lanes' layout: the high-passed input h and the
    // tanh's argument z from the transformer, the distortion d and the
    // amplifier's output o at unity gain from the amplifier.
    alignas (32) double hs[3][32], zs[3][32], ds[3][32], os[3][32];

    constexpr int nbParties = 3;
    for (int j = 0; j < nbHote + nbParties - 1; ++j)
    {
        const bool transformer = j < nbHote;
        const bool amplifier = j >= 1 && j - 1 < nbHote;
        const bool limiter = j >= 2;

        // Per host sample: the input gain's ends and the transformer's
        // constant for j, the inverse gain's ends for j - 1.
        double g0 = 0.0, g1 = 0.0;
        V kIn = 0.0;
        Q inverse0 = 0.0, inverse1 = 0.0;
        if (transformer)
        {
            g0 = gainEntree[j];
            g1 = gainEntree[j + 1];
            kIn = V (facteurMicro[j + 1]) * kEntree;
        }
        if (amplifier)
        {
            inverse0 = 1.0 / gainEntree[j - 1];
            inverse1 = 1.0 / gainEntree[j];
        }

        double* const hJ = hs[j % 3];
        double* const zJ = zs[j % 3];
        const double* const hJ1 = hs[(j + 2) % 3];
        const double* const zJ1 = zs[(j + 2) % 3];
        double* const dJ1 = ds[(j + 2) % 3];
        double* const oJ1 = os[(j + 2) % 3];
        const double* const dJ2 = ds[(j + 1) % 3];
        const double* const oJ2 = os[(j + 1) % 3];
        V somme = 0.0;

        for (int debut = 0; debut < F; debut += parQuadruple)
        {
            if (transformer)
                for (int m = debut; m < debut + parQuadruple; ++m)
                {
                    const double g = g0 + (g1 - g0) * fractions[m * nc];
                    const V x = V (g) * lireCanaux<V> (s0, s1, j * F + m);
                    V bp, lp;
                    etapeSvf (hpA1, hpA2, hpA3, hp8[0], hp8[1], x, bp, lp);
                    const V h = x - kHp * bp - lp;
                    const V y = saturerCubique (h, flux, gT, kIn);
                    rangerVoies (hJ + m * nc, h);
                    rangerVoies (zJ + m * nc, h - kIn * (y * y * y));
                }
            if (amplifier)
            {
                const int l = debut * nc;
                const Q gi = inverse0 + (inverse1 - inverse0) * Q::charger (fractions + l);
                const Q t = tangenteHyperboliqueSimple (Q::charger (zJ1 + l));
                const Q ta = t / (Q (1.0) + asym * t);
                ((ta - Q::charger (hJ1 + l)) * gi).ranger (dJ1 + l);
                (ta * gi).ranger (oJ1 + l);
            }
            if (limiter)
                for (int m = debut; m < debut + parQuadruple; ++m)
                {
                    const V d = lireVoies (dJ2 + m * nc, V {});
                    lissage += (d - lissage) * cCouleur;
                    somme += (d - lissage) * (d - lissage);

                    V o = lireVoies (oJ2 + m * nc, V {});
                    o -= filtrerUnPole (gDc, passeHaut4, o);
                    V bp;
                    etapeSvf (b1A1, b1A2, b1A3, lp1[0], lp1[1], o, bp, o);
                    etapeSvf (b2A1, b2A2, b2A3, lp2[0], lp2[1], o, bp, o);
                    ecrireCanaux (eteindreVoies (o), s0, s1, (j - 2) * F + m);
                }
        }

        if (limiter)
        {
            const double wa = poidsActif[j - 1];
            disperser (somme / V ((double) F) * V (wa * wa), couleurs[0][j - 2], couleurs[1][j - 2]);
        }
    }

    disperser (flux, e0.flux, e1.flux);
    disperser (passeHaut4, e0.passeHaut4, e1.passeHaut4);
    disperser (lissage, e0.lissageCouleur, e1.lissageCouleur);
    for (int i = 0; i < 2; ++i)
    {
        disperser (hp8[i], e0.passeHaut8[i], e1.passeHaut8[i]);
        disperser (lp1[i], e0.passeBas1[i], e1.passeBas1[i]);
        disperser (lp2[i], e0.passeBas2[i], e1.passeBas2[i]);
    }
}

// The loop built for each processor (tranche/Noyaux.h).
WYX_TROIS_FORMES (preampliMono, (Tranche& t, int nbHote), (t.traiterPreampli<double, DeuxPaires> (nbHote)),
                  (t.traiterPreampli<double, Quadruple> (nbHote)))
WYX_TROIS_FORMES (preampliStereo, (Tranche& t, int nbHote), (t.traiterPreampli<Paire, DeuxPaires> (nbHote)),
                  (t.traiterPreampli<Paire, Quadruple> (nbHote)))
