#pragma once

#include "tranche/filtres/BancVoies.h"
#include "tranche/filtres/CoteACote.h"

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
        banc.gPasseHaut = joindre (a.gPasseHaut, b.gPasseHaut, D {});
        banc.hpA1 = joindre (a.hpA1, b.hpA1, D {});
        banc.hpA2 = joindre (a.hpA2, b.hpA2, D {});
        banc.hpA3 = joindre (a.hpA3, b.hpA3, D {});
        banc.hpM0 = joindre (a.hpM0, b.hpM0, D {});
        banc.hpM1 = joindre (a.hpM1, b.hpM1, D {});
        banc.hpM2 = joindre (a.hpM2, b.hpM2, D {});
        banc.passeHautActif = joindreMasques<D> (a.passeHautActif, b.passeHautActif);
        for (int i = 0; i < 2; ++i)
        {
            banc.coefAigu[i] = joindre (a.coefAigu[i], b.coefAigu[i], D {});
            banc.gainAigu[i] = joindre (a.gainAigu[i], b.gainAigu[i], D {});
            etat.passeHaut[i] = joindre (ea.passeHaut[i], eb.passeHaut[i], D {});
        }
        banc.glisse = a.glisse || b.glisse;
        etat.unPole = joindre (ea.unPole, eb.unPole, D {});
        etat.aigu = joindre (ea.aigu, eb.aigu, D {});
    }

    void ranger (EtatBancVoies<V>& ea, EtatBancVoies<V>& eb) const
    {
        for (int i = 0; i < 2; ++i)
        {
            ea.passeHaut[i] = moitieBasse (etat.passeHaut[i]);
            eb.passeHaut[i] = moitieHaute (etat.passeHaut[i]);
        }
        ea.unPole = moitieBasse (etat.unPole);
        eb.unPole = moitieHaute (etat.unPole);
        ea.aigu = moitieBasse (etat.aigu);
        eb.aigu = moitieHaute (etat.aigu);
    }
};
