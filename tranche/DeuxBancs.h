#pragma once

#include "tranche/BancVoies.h"
#include "tranche/CoteACote.h"

// The high-pass and the HIGH shelf of the two banks side by side in the
// lanes of D while they cross-fade (the active bank in the low lanes), so
// that each runs as one filter; their LOW and MID run in GraveMedium. Each
// lane goes through the arithmetic of its own bank: the HIGH shelf glides in
// both banks' lanes when one of them glides, which for the other gives
// exactly its current coefficients (they equal its previous ones and are
// finite and positive: c + (c - c) u = c).
template <typename V, typename D>
struct DeuxBancs
{
    BancVoies<D> banc;          // its LOW and MID coefficients are not used
    EtatBancVoies<D> etat;      // nor are these states

    void charger (const BancVoies<V>& a, const EtatBancVoies<V>& ea, const BancVoies<V>& b, const EtatBancVoies<V>& eb)
    {
        banc.gPasseHaut = joindre<D> (a.gPasseHaut, b.gPasseHaut);
        banc.hpA1 = joindre<D> (a.hpA1, b.hpA1);
        banc.hpA2 = joindre<D> (a.hpA2, b.hpA2);
        banc.hpA3 = joindre<D> (a.hpA3, b.hpA3);
        banc.hpM0 = joindre<D> (a.hpM0, b.hpM0);
        banc.hpM1 = joindre<D> (a.hpM1, b.hpM1);
        banc.hpM2 = joindre<D> (a.hpM2, b.hpM2);
        banc.passeHautActif = joindreMasques<D> (a.passeHautActif, b.passeHautActif);
        for (int i = 0; i < 2; ++i)
        {
            banc.coefAigu[i] = joindre<D> (a.coefAigu[i], b.coefAigu[i]);
            banc.gainAigu[i] = joindre<D> (a.gainAigu[i], b.gainAigu[i]);
            etat.passeHaut[i] = joindre<D> (ea.passeHaut[i], eb.passeHaut[i]);
        }
        banc.glisse = a.glisse || b.glisse;
        etat.unPole = joindre<D> (ea.unPole, eb.unPole);
        etat.aigu = joindre<D> (ea.aigu, eb.aigu);
    }

    void ranger (EtatBancVoies<V>& ea, EtatBancVoies<V>& eb) const
    {
        for (int i = 0; i < 2; ++i)
        {
            ea.passeHaut[i] = bas (etat.passeHaut[i]);
            eb.passeHaut[i] = haut (etat.passeHaut[i]);
        }
        ea.unPole = bas (etat.unPole);
        eb.unPole = haut (etat.unPole);
        ea.aigu = bas (etat.aigu);
        eb.aigu = haut (etat.aigu);
    }
};
