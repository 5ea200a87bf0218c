#pragma once

#include "tranche/calcul/Paire.h"
#include "tranche/filtres/Banc.h"
#include "tranche/filtres/Filtres.h"

// The equaliser run for the channels side by side: the coefficients and the
// states of one bank for the channels in the lanes of V (a double for one
// channel, a pair for two), loaded once per piece. Each lane goes through
// exactly the arithmetic of its own channel.

// One SVF section's coefficients, previous and current.
template <typename V>
struct SvfVoies
{
    V a1[2], a2[2], a3[2], m0[2], m1[2], m2[2];   // [previous, current]
};

template <typename V>
struct BancVoies
{
    V gPasseHaut, hpA1, hpA2, hpA3, hpM0, hpM1, hpM2;
    typename Masque<V>::Type passeHautActif;
    SvfVoies<V> grave, medium;
    V coefAigu[2], gainAigu[2];
    bool glisse = false;    // some coefficient moves within the piece

    // From the previous and current banks of the channels (nc of them).
    void charger (const Banc* precedents, const Banc* courants, int nc);
};

template <typename V>
struct EtatBancVoies
{
    V unPole, aigu, passeHaut[2], grave[2], medium[2];

    void charger (const EtatBanc* etats);
    void ranger (EtatBanc* etats) const;
};

namespace voies
{
// A section whose a1, a2, m1 and m2 do not move uses its current
// coefficients as they are: its previous ones are taken equal to them, so
// that the glide gives exactly the current values.
template <typename V>
void chargerSvf (SvfVoies<V>& s, const CoefsSvf* precedents[2], const CoefsSvf* courants[2], bool& glisse)
{
    const CoefsSvf* avant[2];
    for (int c = 0; c < 2; ++c)
    {
        const auto& p = *precedents[c];
        const auto& q = *courants[c];
        const bool fixe = p.a1 == q.a1 && p.a2 == q.a2 && p.m1 == q.m1 && p.m2 == q.m2;
        avant[c] = fixe ? &q : &p;
        glisse = glisse || ! fixe;
    }
    for (int i = 0; i < 2; ++i)
    {
        const CoefsSvf* const* b = i == 0 ? avant : courants;
        s.a1[i] = rassembler<V> (b[0]->a1, b[1]->a1);
        s.a2[i] = rassembler<V> (b[0]->a2, b[1]->a2);
        s.a3[i] = rassembler<V> (b[0]->a3, b[1]->a3);
        s.m0[i] = rassembler<V> (b[0]->m0, b[1]->m0);
        s.m1[i] = rassembler<V> (b[0]->m1, b[1]->m1);
        s.m2[i] = rassembler<V> (b[0]->m2, b[1]->m2);
    }
}
} // namespace voies

template <typename V>
void BancVoies<V>::charger (const Banc* precedents, const Banc* courants, int nc)
{
    const Banc& c0 = courants[0];
    const Banc& c1 = courants[nc - 1];
    gPasseHaut = rassembler<V> (c0.coefPasseHaut, c1.coefPasseHaut);
    hpA1 = rassembler<V> (c0.svfPasseHaut.a1, c1.svfPasseHaut.a1);
    hpA2 = rassembler<V> (c0.svfPasseHaut.a2, c1.svfPasseHaut.a2);
    hpA3 = rassembler<V> (c0.svfPasseHaut.a3, c1.svfPasseHaut.a3);
    hpM0 = rassembler<V> (c0.svfPasseHaut.m0, c1.svfPasseHaut.m0);
    hpM1 = rassembler<V> (c0.svfPasseHaut.m1, c1.svfPasseHaut.m1);
    hpM2 = rassembler<V> (c0.svfPasseHaut.m2, c1.svfPasseHaut.m2);
    passeHautActif = rassemblerMasque<V> (c0.passeHautActif, c1.passeHautActif);

    glisse = false;
    const Banc& p0 = precedents[0];
    const Banc& p1 = precedents[nc - 1];
    {
        const CoefsSvf* avant[2] = { &p0.svfGrave, &p1.svfGrave };
        const CoefsSvf* apres[2] = { &c0.svfGrave, &c1.svfGrave };
        voies::chargerSvf (grave, avant, apres, glisse);
    }
    {
        const CoefsSvf* avant[2] = { &p0.svfMedium, &p1.svfMedium };
        const CoefsSvf* apres[2] = { &c0.svfMedium, &c1.svfMedium };
        voies::chargerSvf (medium, avant, apres, glisse);
    }
    coefAigu[0] = rassembler<V> (p0.coefAigu, p1.coefAigu);
    coefAigu[1] = rassembler<V> (c0.coefAigu, c1.coefAigu);
    gainAigu[0] = rassembler<V> (p0.gainAiguLineaire, p1.gainAiguLineaire);
    gainAigu[1] = rassembler<V> (c0.gainAiguLineaire, c1.gainAiguLineaire);
    for (int c = 0; c < nc; ++c)
        glisse = glisse || precedents[c].coefAigu != courants[c].coefAigu
                 || precedents[c].gainAiguLineaire != courants[c].gainAiguLineaire;
}

template <typename V>
void EtatBancVoies<V>::charger (const EtatBanc* etats)
{
    const EtatBanc& a = etats[0];
    const EtatBanc& b = etats[1];
    unPole = rassembler<V> (a.unPole, b.unPole);
    aigu = rassembler<V> (a.aigu, b.aigu);
    for (int i = 0; i < 2; ++i)
    {
        passeHaut[i] = rassembler<V> (a.passeHaut[i], b.passeHaut[i]);
        grave[i] = rassembler<V> (a.grave[i], b.grave[i]);
        medium[i] = rassembler<V> (a.medium[i], b.medium[i]);
    }
}

template <typename V>
void EtatBancVoies<V>::ranger (EtatBanc* etats) const
{
    EtatBanc& a = etats[0];
    EtatBanc& b = etats[1];
    disperser (unPole, a.unPole, b.unPole);
    disperser (aigu, a.aigu, b.aigu);
    for (int i = 0; i < 2; ++i)
    {
        disperser (passeHaut[i], a.passeHaut[i], b.passeHaut[i]);
        disperser (grave[i], a.grave[i], b.grave[i]);
        disperser (medium[i], a.medium[i], b.medium[i]);
    }
}

// One sample through the bank's high-pass (its states run even while it is
// off, when the sample passes unchanged).
template <typename V>
inline V filtrerPasseHaut (const BancVoies<V>& b, EtatBancVoies<V>& e, V x)
{
    const V h1 = x - filtrerUnPole (b.gPasseHaut, e.unPole, x);
    const V h = filtrerSvfDirect (b.hpA1, b.hpA2, b.hpA3, e.passeHaut, h1, b.hpM0, b.hpM1, b.hpM2);
    return choisir (b.passeHautActif, h, x);
}

// One SVF section at glide position u: the current coefficients at the end
// of the glide (u = 1), else each one moved from previous to current.
template <typename V>
inline V filtrerSvf (const SvfVoies<V>& s, V etat[2], V x, bool glisse, double u)
{
    if (! glisse || u == 1.0)
        return filtrerSvfDirect (s.a1[1], s.a2[1], s.a3[1], etat, x, s.m0[1], s.m1[1], s.m2[1]);

    const V w = u;
    const auto glisser = [w] (const V (&c)[2]) { return c[0] + (c[1] - c[0]) * w; };
    return filtrerSvfDirect (glisser (s.a1), glisser (s.a2), glisser (s.a3), etat, x,
                             glisser (s.m0), glisser (s.m1), glisser (s.m2));
}

// One sample through the HIGH shelf, its coefficients gliding from the
// previous to the current ones at position u (0 < u <= 1) where the bank
// glides (`glisse`: b.glisse, or a constant that says the same).
template <typename V, typename Glisse>
inline V filtrerAigu (const BancVoies<V>& b, EtatBancVoies<V>& e, V y, double u, Glisse glisse)
{
    V G = b.coefAigu[1], Ah = b.gainAigu[1];
    if (glisse)
    {
        const V w = u;
        G = b.coefAigu[0] + (b.coefAigu[1] - b.coefAigu[0]) * w;
        Ah = b.gainAigu[0] + (b.gainAigu[1] - b.gainAigu[0]) * w;
    }
    const V lp = filtrerUnPole (G, e.aigu, y);
    return (V (1.0) - Ah) * lp + Ah * y;
}

// One sample through the LOW, MID and HIGH sections, their coefficients
// gliding from the previous to the current ones at position u (0 < u <= 1).
template <typename V>
inline V filtrerCorrecteurs (const BancVoies<V>& b, EtatBancVoies<V>& e, V x, double u)
{
    V y = filtrerSvf (b.grave, e.grave, x, b.glisse, u);
    y = filtrerSvf (b.medium, e.medium, y, b.glisse, u);
    return filtrerAigu (b, e, y, u, b.glisse);
}

template <typename V>
V Banc::filtrer (const BancVoies<V>& banc, EtatBancVoies<V>& etat, V x)
{
    return filtrerCorrecteurs (banc, etat, filtrerPasseHaut (banc, etat, x), 1.0);
}
