#include "tranche/Paire.h"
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

// The preamplifier at the top rate, in place on the top scratch buffer, for
// the first channel (V = double) or both side by side (V = Paire): input gain,
// 8 Hz high-pass, input transformer, asymmetric tanh amplifier, back to unity
// gain, 4 Hz DC blocker and the 50 kHz and 45 kHz band limit. The colour of
// each host sample goes to `couleurs`.
//
// The transformer's integrator is a long chain of dependent operations from
// one sample to the next. The rest is cut into short parts, each run one host
// sample behind the one before it in the same loop, so that the processor
// overlaps them with that chain: round j runs the transformer on host sample
// j, the exponential on j - 1, the tanh on j - 2, the amplifier's output and
// colour on j - 3 and the DC blocker and band limit on j - 4. Every sample
// goes through the same operations in the same order as it would alone.
template <typename V>
void Tranche::traiterPreampli (int nbHote)
{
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
    const V asym = rassembler<V> (asymetrie[0], asymetrie[1]);
    const V kHp = svfPasseHaut8.k, gT = gTransfo, gDc = gPasseHaut4, cCouleur = coefCouleur;
    const V hpA1 = svfPasseHaut8.a1, hpA2 = svfPasseHaut8.a2, hpA3 = svfPasseHaut8.a3;
    const V b1A1 = svfPasseBas1.a1, b1A2 = svfPasseBas1.a2, b1A3 = svfPasseBas1.a3;
    const V b2A1 = svfPasseBas2.a1, b2A2 = svfPasseBas2.a2, b2A3 = svfPasseBas2.a3;

    double fractions[16];
    for (int m = 0; m < F; ++m)
        fractions[m] = (m + 1.0) / F;

    // Values handed from one part to the next, for the last four host
    // samples (slot j & 3), per top-rate sample.
    V hs[4][16], zs[4][16], as[4][16], es[4][16], ts[4][16], os[4][16];

    constexpr int nbParties = 5;
    for (int j = 0; j < nbHote + nbParties - 1; ++j)
    {
        const bool transformer = j < nbHote;
        const bool exponentier = j >= 1 && j - 1 < nbHote;
        const bool tangenter = j >= 2 && j - 2 < nbHote;
        const bool amplifier = j >= 3 && j - 3 < nbHote;
        const bool limiter = j >= 4;

        // Per host sample: the input gain's ends and the transformer's
        // constant for j, the inverse gain's ends and the colour weight for
        // j - 3.
        double g0 = 0.0, g1 = 0.0, inverse0 = 0.0, inverse1 = 0.0;
        V kIn = 0.0;
        if (transformer)
        {
            g0 = gainEntree[j];
            g1 = gainEntree[j + 1];
            kIn = V (facteurMicro[j + 1]) * kEntree;
        }
        if (amplifier)
        {
            inverse0 = 1.0 / gainEntree[j - 3];
            inverse1 = 1.0 / gainEntree[j - 2];
        }

        V* const hJ = hs[j & 3];
        V* const zJ = zs[j & 3];
        V* const zJ1 = zs[(j - 1) & 3];
        V* const aJ1 = as[(j - 1) & 3];
        V* const eJ1 = es[(j - 1) & 3];
        V* const zJ2 = zs[(j - 2) & 3];
        V* const aJ2 = as[(j - 2) & 3];
        V* const eJ2 = es[(j - 2) & 3];
        V* const tJ2 = ts[(j - 2) & 3];
        V* const hJ3 = hs[(j - 3) & 3];
        V* const tJ3 = ts[(j - 3) & 3];
        V* const oJ3 = os[(j - 3) & 3];
        V* const oJ4 = os[(j - 4) & 3];
        V somme = 0.0;

        for (int m = 0; m < F; ++m)
        {
            if (limiter)
            {
                V o = oJ4[m];
                o -= filtrerUnPole (gDc, passeHaut4, o);
                V bp;
                etapeSvf (b1A1, b1A2, b1A3, lp1[0], lp1[1], o, bp, o);
                etapeSvf (b2A1, b2A2, b2A3, lp2[0], lp2[1], o, bp, o);
                ecrireCanaux (eteindreVoies (o), s0, s1, (j - 4) * F + m);
            }
            if (amplifier)
            {
                const double gi = inverse0 + (inverse1 - inverse0) * fractions[m];
                const V t = tJ3[m];
                const V ta = t / (V (1.0) + asym * t);
                const V d = (ta - hJ3[m]) * V (gi);
                lissage += (d - lissage) * cCouleur;
                somme += (d - lissage) * (d - lissage);
                oJ3[m] = ta * V (gi);
            }
            if (tangenter)
                tJ2[m] = tangenteDepuisExponentielle (zJ2[m], aJ2[m], eJ2[m]);
            if (exponentier)
            {
                const V a = argumentTangente (zJ1[m]);
                aJ1[m] = a;
                eJ1[m] = exponentielleDouble (a);
            }
            if (transformer)
            {
                const double g = g0 + (g1 - g0) * fractions[m];
                const V x = V (g) * lireCanaux<V> (s0, s1, j * F + m);
                V bp, lp;
                etapeSvf (hpA1, hpA2, hpA3, hp8[0], hp8[1], x, bp, lp);
                const V h = x - kHp * bp - lp;
                const V y = saturerCubique (h, flux, gT, kIn);
                hJ[m] = h;
                zJ[m] = h - kIn * (y * y * y);
            }
        }

        if (amplifier)
        {
            const double wa = poidsActif[j - 2];
            disperser (somme / V ((double) F) * V (wa * wa), couleurs[0][j - 3], couleurs[1][j - 3]);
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

template void Tranche::traiterPreampli<double> (int);
template void Tranche::traiterPreampli<Paire> (int);
