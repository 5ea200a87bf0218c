#pragma once

#include "tranche/filtres/BancVoies.h"
#include "tranche/filtres/CoteACote.h"
#include "tranche/filtres/Filtres.h"

// The LOW and MID sections of one bank side by side in the lanes of D, one
// sample apart: LOW on sample j in the low lanes, MID on j - 1 in the high
// ones, so that the two run as one SVF step. D holds two values of V: a pair
// of doubles for one channel, four lanes for a stereo pair
// (tranche/filtres/CoteACote.h). Each lane goes through exactly the
// arithmetic of its own section alone.

template <typename V, typename D>
struct GraveMedium
{
    // [previous, current, current - previous]
    D a1[3], a2[3], a3[3], m0[3], m1[3], m2[3];
    D etat[2];
    bool glisse = false;

    void charger (const BancVoies<V>& b, const EtatBancVoies<V>& e)
    {
        for (int i = 0; i < 2; ++i)
        {
            a1[i] = joindre (b.grave.a1[i], b.medium.a1[i], D {});
            a2[i] = joindre (b.grave.a2[i], b.medium.a2[i], D {});
            a3[i] = joindre (b.grave.a3[i], b.medium.a3[i], D {});
            m0[i] = joindre (b.grave.m0[i], b.medium.m0[i], D {});
            m1[i] = joindre (b.grave.m1[i], b.medium.m1[i], D {});
            m2[i] = joindre (b.grave.m2[i], b.medium.m2[i], D {});
            etat[i] = joindre (e.grave[i], e.medium[i], D {});
        }
        for (D* c : { a1, a2, a3, m0, m1, m2 })
            c[2] = c[1] - c[0];
        glisse = b.glisse;
    }

    void ranger (EtatBancVoies<V>& e) const
    {
        for (int i = 0; i < 2; ++i)
        {
            e.grave[i] = moitieBasse (etat[i]);
            e.medium[i] = moitieHaute (etat[i]);
        }
    }

    // One step on x = (LOW's input, MID's input), at glide positions uGrave
    // and uMedium (as filtrerSvf: the current coefficients at u = 1, else
    // each one moved from previous to current) where the coefficients glide
    // (`glisseBanc`: `glisse`, or a constant that says the same). A section
    // that is not to run (`grave`, `medium`) keeps its state; its output is
    // to be dropped.
    template <typename Glisse>
    D filtrer (D x, double uGrave, double uMedium, bool grave, bool medium, Glisse glisseBanc)
    {
        const D avant[2] = { etat[0], etat[1] };
        D y;
        if (! glisseBanc)
            y = filtrerSvfDirect (a1[1], a2[1], a3[1], etat, x, m0[1], m1[1], m2[1]);
        else
        {
            const D w = joindre (V (uGrave), V (uMedium), D {});
            const auto glisser = [w, uGrave, uMedium] (const D (&c)[3])
            {
                const D g = c[0] + c[2] * w;
                if (uGrave != 1.0 && uMedium != 1.0)
                    return g;
                return joindre (uGrave == 1.0 ? moitieBasse (c[1]) : moitieBasse (g),
                                uMedium == 1.0 ? moitieHaute (c[1]) : moitieHaute (g), D {});
            };
            y = filtrerSvfDirect (glisser (a1), glisser (a2), glisser (a3), etat, x, glisser (m0), glisser (m1), glisser (m2));
        }
        if (! grave || ! medium)
            for (int i = 0; i < 2; ++i)
                etat[i] = joindre (grave ? moitieBasse (etat[i]) : moitieBasse (avant[i]),
                                   medium ? moitieHaute (etat[i]) : moitieHaute (avant[i]), D {});
        return y;
    }
};
