#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>

namespace
{
double poidsRampe (const Rampe& r) { return courbeCosinus (r.position); }

} // namespace

// For now a piece passes its input through, delayed by the chain latency.
void Tranche::traiterTroncon (float* const* canaux, int nbCanauxTroncon, int n)
{
    calculerCommandes (n);

    const int depart = posSec;
    for (int c = 0; c < nbCanauxTroncon; ++c)
    {
        posSec = depart;
        double somme = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const float x = std::isfinite (canaux[c][i]) ? canaux[c][i] : 0.0f;
            canaux[c][i] = retarder (ligneSec[c], posSec, x);
            if (++posSec == latence)
                posSec = 0;
            somme += (double) x * x;
        }
        energieSignal += somme;
    }

    finirTroncon (n);
}

void Tranche::calculerCommandes (int n)
{
    for (int i = 0; i < n; ++i)
    {
        for (int v = grave; v <= poussee; ++v)
            lisser (courants[v], cibles[v], coefGains);
        lisser (courants[sortie], cibles[sortie], coefSortie);

        for (auto* r : { &rampeActif, &rampeEq, &rampeActifOuEq, &rampeMicro, &rampeAutoGain, &rampePhase })
            avancerRampe (*r, pasRampe);
        if (fondu)
            avancerRampe (rampeBascule, pasRampe);

        gainEntree[i + 1] = 0.2 * std::pow (10.0, courants[poussee] / 20.0);
        poidsActif[i + 1] = poidsRampe (rampeActif);
        poidsEq[i + 1] = poidsRampe (rampeEq);
        poidsBascule[i + 1] = fondu ? poidsRampe (rampeBascule) : 0.0;
        facteurMicro[i + 1] = 1.0 + poidsRampe (rampeMicro);

        poidsActifOuEq[i] = poidsRampe (rampeActifOuEq);
        gainSortie[i] = courants[sortie] == 0.0 ? 1.0 : std::pow (10.0, courants[sortie] / 20.0);
        poidsAutoGain[i] = poidsRampe (rampeAutoGain);
        polarite[i] = 1.0 - 2.0 * poidsRampe (rampePhase);
        pousseeDb[i] = courants[poussee];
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
    for (auto& e : etatsPreampli)
    {
        for (auto* x : { &e.flux, &e.passeHaut4, &e.lissageCouleur, &e.fluxSortie })
            assainirEtat (*x);
        assainirEtats (e.passeHaut8);
        assainirEtats (e.passeBas1);
        assainirEtats (e.passeBas2);
    }

    const auto assainirBanc = [] (EtatBanc& e)
    {
        assainirEtat (e.unPole);
        assainirEtat (e.aigu);
        assainirEtats (e.passeHaut);
        assainirEtats (e.grave);
        assainirEtats (e.medium);
    };
    for (auto& bancsCanal : etatsBancs)
        for (auto& e : bancsCanal)
            assainirBanc (e);
    for (auto& e : etatsReference)
        assainirBanc (e);

    for (auto& chemin : etatsPonderation)
        for (auto& canal : chemin)
            for (auto& section : canal)
                assainirEtats (section);

    assainirEtat (energieReference);
    assainirEtat (energieSortie);
    if (! std::isfinite (correctionBrute))
        correctionBrute = 0.0;
}
