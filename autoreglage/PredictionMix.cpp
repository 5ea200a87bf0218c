/*
 * Predicts the peak and loudness of a mix for a common offset x on the selected tracks. gainPiste
 * turns x into each track's own gain, the two prediction methods add the tracks up as powers, and
 * the ceiling tests wrap those predictions as yes-or-no functions of x. Unselected tracks take
 * part without any gain.
 */
#include "autoreglage/PredictionMix.h"

#include "autoreglage/Decibels.h"

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
namespace
{
    // Band weights in dB from 20–60 Hz to 6000–14000 Hz.
    constexpr double poidsBandes[Bilan::nbBandes] = { -4.0, -0.5, 0.0, 0.5, 3.5, 4.0 };

    bool comptee (const PisteMix& piste)
    {
        return piste.code != codeHorsMix && piste.bilan.valide;
    }
}

double dbVersPuissance (double x)
{
    return std::pow (10.0, x / 10.0);
}

double sonieEnergie (const Bilan& bilan)
{
    const double L = bilan.sonieIntegree;
    // This stands for silence: combinerCretes skips levels under −150, so an unselected track with
    // this level drops out of the peak.
    if (! std::isfinite (L))
        return -200.0;
    if (! bilan.spectreValide)
        return L + 0.691;

    double S = 0.0;
    for (int b = 0; b < Bilan::nbBandes; ++b)
        S += dbVersPuissance (bilan.bandes[b] + poidsBandes[b]);
    // Adding 0.691 undoes the offset of sonieBloc, and the weighted band sum is then taken off.
    // With all the energy in the fifth band at 0 dB, the result is 3.5 dB lower.
    return (L + 0.691) - puissanceEnDb (S);
}

bool estSelectionnee (const ContexteMix& contexte, int i)
{
    // Track 37, for example, is bit 5 of word 1. A null table selects no track.
    return contexte.selection != nullptr && ((contexte.selection[i / 32] >> (i % 32)) & 1u) != 0;
}

double margePiste (const ContexteMix& contexte, int i)
{
    const auto& piste = contexte.pistes[i];
    // 1000 dB is so large that the minimum in gainPiste ignores it in practice.
    if (! contexte.marges || piste.code == codeSansMarge || ! std::isfinite (piste.bilan.crete))
        return 1000.0;
    return contexte.plafondMarges - piste.bilan.crete;
}

double gainPiste (const ContexteMix& contexte, int i, double x)
{
    const auto& piste = contexte.pistes[i];
    // The track's range is applied after the peak margin and so wins over it: a margin of −6 with
    // decalageMin at −3 gives −3.
    const double v = std::min (margePiste (contexte, i), x + contexte.decalages[i]);
    double g = v;
    if (v < piste.decalageMin)
        g = piste.decalageMin;
    // Tested on v, not g, so the upper limit has the last word.
    if (v > piste.decalageMax)
        g = piste.decalageMax;
    return g;
}

double combinerCretes (const std::vector<double>& cretes, const std::vector<double>& niveaux)
{
    double P = 0.0, T = 0.0, M = -200.0;
    const size_t n = std::min (cretes.size(), niveaux.size());
    for (size_t j = 0; j < n; ++j)
    {
        const double c = cretes[j];
        const double l = niveaux[j];
        if (! std::isfinite (c) || ! std::isfinite (l) || l < -150.0)
            continue;
        const double p = dbVersPuissance (l);
        P += p;
        // T / P becomes the mean distance from level to peak, weighted by power, so loud tracks
        // count most.
        T += std::max (c - l, 0.0) * p;
        M = std::max (M, c);
    }
    if (P <= 0.0)
        return -200.0;
    // Two tracks at level −20 with peaks at −10 sum to about −17; the mean distance 10 plus 2
    // gives 12, hence about −5, which beats the highest peak plus 1, −9.
    return std::max (M + 1.0, puissanceEnDb (P) + std::clamp (T / P + 2.0, 6.0, 24.0));
}

double predireCreteMix (const ContexteMix& contexte, double x)
{
    std::vector<double> cretes, niveaux;
    for (int i = 0; i < contexte.nbPistes; ++i)
    {
        const auto& piste = contexte.pistes[i];
        if (! comptee (piste) || ! std::isfinite (piste.bilan.crete))
            continue;
        const bool choisie = estSelectionnee (contexte, i);
        const double d = choisie ? gainPiste (contexte, i, x) : 0.0;
        cretes.push_back (piste.bilan.crete + d);
        niveaux.push_back ((choisie ? contexte.niveaux[i] : sonieEnergie (piste.bilan)) + d);
    }
    return combinerCretes (cretes, niveaux);
}

double predireSonieMix (const ContexteMix& contexte, double x)
{
    double somme = 0.0;
    for (int i = 0; i < contexte.nbPistes; ++i)
    {
        const auto& piste = contexte.pistes[i];
        if (piste.code == codeHorsMix)
            continue;
        // A selected track enters through its supplied level, without a look at its Bilan; the
        // others need a valid one with finite loudness.
        if (estSelectionnee (contexte, i))
            somme += dbVersPuissance (gainPiste (contexte, i, x) + contexte.niveaux[i]);
        else if (comptee (piste) && std::isfinite (piste.bilan.sonieIntegree))
            somme += dbVersPuissance (piste.bilan.sonieIntegree);
    }
    return puissanceEnDb (somme) + contexte.constante;
}

std::function<bool (double)> plafondCrete (const ContexteMix& contexte, const double& plafond)
{
    // The ceiling is read at each call, so a change to the caller's variable takes effect at once.
    // A prediction equal to the ceiling fails.
    return [&contexte, &plafond] (double x) { return plafond > predireCreteMix (contexte, x); };
}

std::function<bool (double)> plafondSonie (const ContexteMix& contexte, const double& plafond, const double& marge)
{
    return [&contexte, &plafond, &marge] (double x) { return plafond > predireSonieMix (contexte, x) + marge; };
}
} // namespace morvane::autoreglage
