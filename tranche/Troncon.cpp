#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Transcendantes.h"

#include <algorithm>
#include <cmath>

namespace
{
double poidsRampe (const Rampe& r) { return courbeCosinus (r.position); }

// x == b: a bool for a double, a lane mask for a pair.
inline bool egal (double x, double b) { return x == b; }
inline __m128d egal (Paire x, double b) { return _mm_cmpeq_pd (x.v, _mm_set1_pd (b)); }

// p[0] for a double, p[0] and p[1] for a pair.
inline double chargerSuite (const double* p, double) { return *p; }
inline Paire chargerSuite (const double* p, Paire) { return _mm_loadu_pd (p); }
} // namespace

void Tranche::traiterTroncon (float* const* canaux, int nbCanauxTroncon, int n)
{
    const int phase = (int) (compteur % 32);
    if (phase == 0)
    {
        basculerBancs();
        concevoirBancs();
    }

    calculerCommandes (n);

    // The weighted energies of both of the auto gain's paths (none, all 0, at
    // rest), and the make-up gains.
    double R[32], P[32], appoints[32];
    const bool repos = auRepos (canaux, nbCanauxTroncon, n);
    if (repos)
        traverserRepos (n);
    else
    {
        canauxAuRepos = 0;
        if (nbCanauxTroncon == 2)
            traiterCanaux<Paire> (canaux, n, phase);
        else
            traiterCanaux<double> (canaux, n, phase);
        noyaux().energies[nbCanauxTroncon - 1] (*this, n, R, P);
    }
    gainsAutomatiques (n, nbCanauxTroncon, repos ? nullptr : R, repos ? nullptr : P, appoints);
    if (! repos)
        melanger (canaux, nbCanauxTroncon, n, appoints);

    finirTroncon (n);
}

void Tranche::calculerCommandes (int n)
{
    // Once every control sits on its target, each sample of the piece takes
    // the values of the first: they are worked out once and copied, and
    // stand for the next pieces as long as nothing moves.
    const auto arrivee = [] (const Rampe* r) { return r->position == r->cible; };
    const Rampe* const rampes[] = { &rampeActif, &rampeEq, &rampeActifOuEq, &rampeMicro, &rampeAutoGain, &rampePhase };
    const bool immobile = ! fondu && std::equal (std::begin (courants), std::end (courants), std::begin (cibles))
                          && std::all_of (std::begin (rampes), std::end (rampes), arrivee);
    if (immobile && commandesFigees >= n)
        return;

    const int calcules = immobile ? 1 : n;
    for (int i = 0; i < calcules; ++i)
    {
        for (int v = grave; v <= poussee; ++v)
            lisser (courants[v], cibles[v], coefGains);
        lisser (courants[sortie], cibles[sortie], coefSortie);

        for (auto* r : { &rampeActif, &rampeEq, &rampeActifOuEq, &rampeMicro, &rampeAutoGain, &rampePhase })
            avancerRampe (*r, pasRampe);
        if (fondu)
            avancerRampe (rampeBascule, pasRampe);

        gainEntree[i + 1] = 0.2 * gainPoussee.convertir (courants[poussee]);
        poidsActif[i + 1] = poidsRampe (rampeActif);
        poidsEq[i + 1] = poidsRampe (rampeEq);
        poidsBascule[i + 1] = fondu ? poidsRampe (rampeBascule) : 0.0;
        facteurMicro[i + 1] = 1.0 + poidsRampe (rampeMicro);

        poidsActifOuEq[i] = poidsRampe (rampeActifOuEq);
        gainSortie[i] = courants[sortie] == 0.0 ? 1.0 : gainSortieLineaire.convertir (courants[sortie]);
        poidsAutoGain[i] = poidsRampe (rampeAutoGain);
        polarite[i] = 1.0 - 2.0 * poidsRampe (rampePhase);
        pousseeDb[i] = courants[poussee];
    }

    if (! immobile)
    {
        commandesFigees = 0;
        return;
    }
    for (auto* v : { gainEntree, poidsActif, poidsEq, poidsBascule, facteurMicro })
        std::fill (v + 2, v + 1 + n, v[1]);
    for (auto* v : { poidsActifOuEq, gainSortie, poidsAutoGain, polarite, pousseeDb })
        std::fill (v + 1, v + n, v[0]);
    commandesFigees = n;
}

// The output of each host sample of the piece: the processed signal with
// its make-up gain, cross-faded with the dry one, then the output gain and
// polarity.
void Tranche::melanger (float* const* canaux, int nbCanauxTroncon, int n, const double* gainsDb)
{
    // The linear make-up gains first, all the powers at once.
    double exposants[32], gains[32];
    for (int i = 0; i < n; ++i)
        exposants[i] = gainsDb[i] / 20.0;
    noyauxTranscendantes().puissancesDix (exposants, gains, n);
    for (int i = 0; i < n; ++i)
        gains[i] = gainsDb[i] == 0.0 ? 1.0 : gains[i];

    // Each channel over the piece, two samples at a time in the lanes of a
    // pair (the last one alone when n is odd), every form of the mix worked
    // out and the sample's one kept.
    for (int c = 0; c < nbCanauxTroncon; ++c)
    {
        const auto melangerDepuis = [&] (int i, auto type)
        {
            using V = decltype (type);
            const V w = chargerSuite (poidsActifOuEq + i, V {});
            const V k = chargerSuite (polarite + i, V {}) * chargerSuite (gainSortie + i, V {});
            const V sec = lireCanaux<V> (sec1x[c], sec1x[c] + 1, i);
            const V avecGain = lireCanaux<V> (sortie1x[c], sortie1x[c] + 1, i) * chargerSuite (gains + i, V {});
            const V melange = sec + (avecGain - sec) * w;
            const V y = choisir (egal (w, 0.0), sec, choisir (egal (w, 1.0), avecGain, melange));
            ecrireCanaux (eteindreVoies (choisir (egal (k, 1.0), y, y * k)), canaux[c], canaux[c] + 1, i);
        };
        int i = 0;
        for (; i + 1 < n; i += 2)
            melangerDepuis (i, Paire {});
        if (i < n)
            melangerDepuis (i, 0.0);
    }
}

void Tranche::finirTroncon (int n)
{
    gainEntree[0] = gainEntree[n];
    poidsActif[0] = poidsActif[n];
    poidsEq[0] = poidsEq[n];
    poidsBascule[0] = poidsBascule[n];
    facteurMicro[0] = facteurMicro[n];

    if (fondu && rampeBascule.position >= 1.0)
    {
        fondu = false;
        bancActif = 1 - bancActif;
        poidsBascule[0] = 0.0;
    }

    if ((compteur + n) % 32 == 0)
        assainirTout();
}

void Tranche::assainirTout()
{
    const auto assainirBanc = [] (EtatBanc& e)
    {
        assainirEtat (e.unPole);
        assainirEtat (e.aigu);
        assainirEtats (e.passeHaut);
        assainirEtats (e.grave);
        assainirEtats (e.medium);
    };

    // The states of a channel at rest are +0 already, but for those of a
    // bank that is not in use.
    for (int c = 0; c < 2; ++c)
    {
        if (c < canauxAuRepos)
        {
            assainirBanc (etatsBancs[1 - bancActif][c]);
            continue;
        }
        auto& e = etatsPreampli[c];
        for (auto* x : { &e.flux, &e.passeHaut4, &e.lissageCouleur, &e.fluxSortie })
            assainirEtat (*x);
        assainirEtats (e.passeHaut8);
        assainirEtats (e.passeBas1);
        assainirEtats (e.passeBas2);

        for (auto& bancsCanal : etatsBancs)
            assainirBanc (bancsCanal[c]);
        assainirBanc (etatsReference[c]);
        for (auto& chemin : etatsPonderation)
            for (auto& section : chemin[c])
                assainirEtats (section);
    }

    assainirEtat (energieReference);
    assainirEtat (energieSortie);
    if (! std::isfinite (correctionBrute))
        correctionBrute = 0.0;
}
