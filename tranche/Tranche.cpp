/*
 * Sets the chain up and feeds it. Preparation turns a host rate into an oversampling factor,
 * delays, coefficients and cleared states; processing turns each block's settings into targets and
 * hands the block on in pieces, in which calculerCommandes approaches those targets sample by
 * sample. A reset leaves premierAppel set, so the next block starts on its settings instead of
 * gliding to them.
 */
#include "tranche/Tranche.h"
#include "tranche/calcul/Transcendantes.h"

#include <algorithm>
#include <cmath>

namespace
{
double poidsRampe (const Rampe& r) { return courbeCosinus (r.position); }
} // namespace

Tranche::Tranche() = default;
Tranche::~Tranche() = default;

void Tranche::preparer (double frequenceHote, int, int canaux, int facteurForce)
{
    // A rate no host gives is taken as 48 kHz.
    frequence = std::isfinite (frequenceHote) && frequenceAcceptee (frequenceHote) ? frequenceHote : 48000.0;
    nbCanaux = std::clamp (canaux, 1, 2);

    if (facteurForce == 4)
        facteur = 4;
    else
        facteur = frequence <= 50000.0 ? 16 : (frequence <= 100000.0 ? 8 : 4);
    // Each stage doubles the rate, so this is the base-2 logarithm of the factor: unforced, 48 kHz
    // takes 16x and 4 stages, 96 kHz 8x and 3, 192 kHz 4x and 2.
    nbEtages = facteur == 16 ? 4 : (facteur == 8 ? 3 : 2);

    etages.resize ((size_t) nbEtages);
    for (int j = 0; j < nbEtages; ++j)
    {
        etages[(size_t) j].concevoir (tableEtages[j].n, tableEtages[j].attenuationDb);
        etages[(size_t) j].allouer();
    }

    // Delay of the way up and down through stages 1 and above, in samples of
    // the top rate; the clean path is delayed to match it at 2 fs, and one
    // more 2 fs sample makes the whole delay a whole number of host samples.
    int S = 0;
    // A stage's round trip counts samples at 2^(j + 1) fs, and the shift converts them to the top
    // rate: at 16x, one sample of stage 1 is worth 4.
    for (int j = 1; j < nbEtages; ++j)
        S += (4 * etages[(size_t) j].n + 2) * (facteur >> (j + 1));
    const int g = facteur / 2;
    const int allerRetour0 = 4 * etages[0].n + 2;
    // Pads S to a multiple of g, the top-rate samples in one 2 fs sample: with g = 8, S = 84 takes
    // 4 more and makes a clean delay of 11. The outer modulo gives 0, not g, when S already fits.
    retardAlignement = (g - S % g) % g;
    retardClair = (S + retardAlignement) / g;
    retardParite = (retardClair + allerRetour0) % 2;
    latence = (retardClair + allerRetour0 + retardParite) / 2;

    for (int c = 0; c < 2; ++c)
    {
        ligneSec[c].assign ((size_t) latence, 0.0f);
        ligneAlignement[c].assign ((size_t) std::max (retardAlignement, 1), 0.0f);
        ligneClaire[c].assign ((size_t) std::max (retardClair, 1), 0.0f);
        ligneParite[c].assign ((size_t) std::max (retardParite, 1), 0.0f);
    }
    for (auto& t : tampons)
        t.assign ((size_t) (2 * facteur * 32), 0.0f);

    reglerLissage (tempsLissage);
    coefEnergies = 1.0 - exponentielle (-1.0 / (0.8 * frequence));
    coefCorrection = 1.0 - exponentielle (-1.0 / (0.15 * frequence));

    concevoirPreampli();
    concevoirPonderation();

    estPrepare = true;
    reinitialiser();
}

void Tranche::reglerLissage (double secondes)
{
    // NaN is tested apart because std::max returns its first argument when that is NaN.
    tempsLissage = std::isnan (secondes) ? 0.0 : std::max (secondes, 0.0);
    if (tempsLissage > 0.0)
    {
        coefGains = coefLissage (tempsLissage, frequence);
        coefSortie = coefLissage (0.005, frequence);
        // A ramp from 0 to 1 lasts 30 ms: 1440 steps at 48 kHz.
        pasRampe = 1.0 / std::max (0.03 * frequence, 1.0);
    }
    else
    {
        coefGains = coefSortie = pasRampe = 1.0;
    }
}

void Tranche::reinitialiser()
{
    for (auto& e : etages)
        e.effacer();

    for (int c = 0; c < 2; ++c)
        for (auto* ligne : { &ligneSec[c], &ligneAlignement[c], &ligneClaire[c], &ligneParite[c] })
            std::fill (ligne->begin(), ligne->end(), 0.0f);
    posSec = posAlignement = posClaire = posParite = 0;

    for (int c = 0; c < 2; ++c)
    {
        etatsPreampli[c] = {};
        etatsReference[c] = {};
        for (auto& bancsCanal : etatsBancs)
            bancsCanal[c] = {};
    }
    std::fill (&etatsPonderation[0][0][0][0], &etatsPonderation[0][0][0][0] + sizeof (etatsPonderation) / sizeof (double), 0.0);

    energieReference = energieSortie = correctionBrute = 0.0;
    correction = gainApplique = 0.0;
    energieCouleur = energieSignal = 0.0;
    compteur = 0;
    echantillonsAuRepos = 0;
    // With these two at 0, auRepos checks the states again and calculerCommandes refills its
    // arrays, rather than relying on what held before the reset.
    canauxAuRepos = 0;
    commandesFigees = 0;
    fondu = false;
    bancActif = 0;
    premierAppel = true;
}

void Tranche::traiter (float* const* canaux, int nbCanauxBloc, int nbEchantillons, const Reglages& reglages)
{
    if (! estPrepare || nbEchantillons <= 0 || canaux == nullptr || canaux[0] == nullptr)
        return;

    // The smaller of the prepared and the given counts; a count below 1 is taken as one channel,
    // and so is a pair whose second pointer is null.
    int c = nbCanauxBloc >= 1 ? std::min (nbCanaux, nbCanauxBloc) : 1;
    if (c == 2 && canaux[1] == nullptr)
        c = 1;

    cibles[grave] = bornerPlage (reglages.gainGrave, plages::gainGrave);
    cibles[medium] = bornerPlage (reglages.gainMedium, plages::gainMedium);
    cibles[aigu] = bornerPlage (reglages.gainAigu, plages::gainAigu);
    const double ligne = bornerPlage (reglages.gainLigne, plages::gainLigne);
    const double micro = bornerPlage (reglages.gainMicro, plages::gainMicro);
    cibles[poussee] = reglages.actif ? pousseePreampli (reglages.micro, ligne, micro) : 0.0;
    cibles[sortie] = bornerPlage (reglages.sortie, plages::sortie);

    selectionCible.passeHaut = std::clamp (reglages.passeHaut, 0, plages::passeHaut.dernier());
    selectionCible.freqGrave = std::clamp (reglages.freqGrave, 0, plages::freqGrave.dernier());
    selectionCible.freqMedium = std::clamp (reglages.freqMedium, 0, plages::freqMedium.dernier());

    const auto interrupteur = [] (bool b) { return b ? 1.0 : 0.0; };
    rampeActif.cible = interrupteur (reglages.actif);
    rampeEq.cible = interrupteur (reglages.eq);
    // Where this weight is exactly 0, melanger keeps the dry sample as it is, so it may fall to 0
    // only with both parts out.
    rampeActifOuEq.cible = interrupteur (reglages.actif || reglages.eq);
    rampeMicro.cible = interrupteur (reglages.micro);
    rampeAutoGain.cible = interrupteur (reglages.autoGain);
    rampePhase.cible = interrupteur (reglages.phase);

    if (premierAppel)
    {
        std::copy (std::begin (cibles), std::end (cibles), std::begin (courants));
        for (auto* r : { &rampeActif, &rampeEq, &rampeActifOuEq, &rampeMicro, &rampeAutoGain, &rampePhase })
            r->position = r->cible;
        selections[0] = selections[1] = selectionCible;
        bancActif = 0;
        fondu = false;

        // Element 0 is the value just before a piece's first sample: calculerCommandes writes from
        // element 1 and finirTroncon carries the last one back. The current values and ramp
        // positions are read here, so they must be set first.
        gainEntree[0] = 0.2 * gainPoussee.convertir (courants[poussee]);
        facteurMicro[0] = 1.0 + poidsRampe (rampeMicro);
        poidsActif[0] = poidsRampe (rampeActif);
        poidsEq[0] = poidsRampe (rampeEq);
        poidsBascule[0] = 0.0;

        // Both channels are designed even for a mono block, so the second has its filters if a
        // later block brings it.
        for (int canal = 0; canal < 2; ++canal)
        {
            for (int b = 0; b < 2; ++b)
            {
                concevoirSiChange (bancs[b][canal], conceptionsBancs[b][canal], conception (selections[b], 2.0 * frequence),
                                   canal == 1);
                bancsPrecedents[b][canal] = bancs[b][canal];
            }
            concevoirSiChange (bancsReference[canal], conceptionsReference[canal], conception (selectionCible, frequence),
                               canal == 1);
        }
        premierAppel = false;
    }

    // A count of 20 and a block of 50 give pieces of 12, 32 and 6. The count moves on only after
    // the piece, because traiterTroncon takes its phase from it and finirTroncon adds n itself.
    for (int fait = 0; fait < nbEchantillons;)
    {
        const int n = longueurTroncon (compteur, nbEchantillons - fait);
        float* const troncon[2] = { canaux[0] + fait, c == 2 ? canaux[1] + fait : nullptr };
        traiterTroncon (troncon, c, n);
        compteur += n;
        fait += n;
    }
}
