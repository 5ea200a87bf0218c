/*
 * Turns the running sums, loudness blocks and summed spectra gathered by Ecoute into a Bilan.
 * dresserBilan takes the stereo, loudness and peak figures from the totals, then hands the spectra
 * to resumerSpectre once at least one frame has completed. That step averages them per frame and
 * expresses the bands as ratios in dB.
 */
#include "autoreglage/Bandes.h"
#include "autoreglage/Decibels.h"
#include "autoreglage/Ecoute.h"
#include "autoreglage/PortailSonie.h"

#include <cmath>
#include <limits>

namespace morvane::autoreglage
{
namespace
{
    // Loudness of the latest completed block; minus infinity before the first one completes, as
    // back() needs a non-empty list.
    double sonieDernierBloc (const std::vector<double>& blocs)
    {
        return blocs.empty() ? -std::numeric_limits<double>::infinity() : sonieBloc (blocs.back());
    }
}

Bilan Ecoute::dresserBilan() const
{
    Bilan bilan;
    bilan.duree = frequenceAnalyse > 0.0 ? (double) nbEchantillons / frequenceAnalyse : 0.0;

    const double ratio = energieCote / std::max (energieMilieu, 1e-20);
    // A side energy under 1e-7 of the mid (-70 dB) counts as mono, so two identical channels give
    // false.
    bilan.stereo = nbCanaux == 2 && ratio >= 1e-7;
    bilan.ecartCoteMilieu = bilan.stereo ? puissanceEnDb (ratio) : -std::numeric_limits<double>::infinity();
    bilan.correlation = nbCanaux == 2 ? produitLR / std::sqrt (std::max (energieGauche * energieDroite, 1e-20)) : 1.0;

    bilan.sonieIntegree = portailSonie (blocsMomentanes, -10.0).first;

    // The second member holds indices into blocsCourts, not levels.
    const auto courts = portailSonie (blocsCourts, -20.0).second;
    // With fewer than five blocks kept, plageSonie stays NaN.
    if (courts.size() >= 5)
    {
        std::vector<double> valeurs;
        valeurs.reserve (courts.size());
        for (int j : courts)
            valeurs.push_back (sonieBloc (blocsCourts[(size_t) j]));
        bilan.plageSonie = centile (valeurs, 0.95) - centile (valeurs, 0.1);
    }

    bilan.sonieCourte = sonieDernierBloc (blocsCourts);
    bilan.sonieMomentanee = sonieDernierBloc (blocsMomentanes);

    bilan.crete = amplitudeEnDb (creteVraie);
    bilan.ecartCreteSonie = bilan.crete - bilan.sonieIntegree;

    // Also keeps the division by trames in resumerSpectre away from zero.
    if (nbTrames > 0)
        resumerSpectre (bilan, spectreMilieu, spectreCote, nbTrames);

    bilan.valide = ! blocsMomentanes.empty() && std::isfinite (bilan.sonieIntegree);
    return bilan;
}

void Ecoute::resumerSpectre (Bilan& bilan, const std::vector<double>& sommesMilieu,
                             const std::vector<double>& sommesCote, double trames) const
{
    const int N = tailleFft;
    const double fs = frequenceAnalyse;
    const bool deuxCanaux = nbCanaux == 2;

    std::vector<double> m (sommesMilieu.size()), s (sommesCote.size());
    for (size_t k = 0; k < m.size(); ++k)
        m[k] = sommesMilieu[k] / trames;
    for (size_t k = 0; k < s.size(); ++k)
        s[k] = sommesCote[k] / trames;

    const auto M = [&] (double bas, double haut) { return sommerBande (m, N, fs, bas, haut); };
    const auto S = [&] (double bas, double haut) { return deuxCanaux ? sommerBande (s, N, fs, bas, haut) : 0.0; };

    double bandesMilieu[Bilan::nbBandes], bandesCote[Bilan::nbBandes];
    double total = 0.0;
    for (int b = 0; b < Bilan::nbBandes; ++b)
    {
        bandesMilieu[b] = M (bordsBandes[b][0], bordsBandes[b][1]);
        bandesCote[b] = S (bordsBandes[b][0], bordsBandes[b][1]);
        total += bandesMilieu[b];
    }
    // A band holding a quarter of the total reads about -6 dB; without any energy each band takes
    // the -40 floor.
    for (int b = 0; b < Bilan::nbBandes; ++b)
        bilan.bandes[b] = total > 0.0 ? std::max (-40.0, puissanceEnDb (bandesMilieu[b] / total)) : -40.0;
    bilan.spectreValide = total > 0.0;

    // Unlike the band sums, this total includes bin 0 and what lies outside the six bands, and
    // adds the side for two channels.
    double entier = 0.0;
    for (int k = 0; k < N / 2; ++k)
        entier += m[(size_t) k] + (deuxCanaux ? s[(size_t) k] : 0.0);

    if (deuxCanaux)
    {
        // No floor at -60 here: a silent side gives -200 dB through puissanceEnDb.
        bilan.coteGraves = puissanceEnDb (S (20.0, 150.0) / std::max (M (20.0, 150.0), 1e-20));
        for (int b = 0; b < Bilan::nbBandes; ++b)
            bilan.coteBandes[b] = std::max (-60.0, puissanceEnDb (bandesCote[b] / std::max (bandesMilieu[b], 1e-30)));
        bilan.coteValide = bilan.spectreValide;
    }

    // When entier is 0 these shares are 0/0 and stay NaN, so spectreTotalValide must be read
    // first.
    bilan.partBasMedium = puissanceEnDb ((M (200.0, 500.0) + S (200.0, 500.0)) / entier);
    bilan.partHautMedium = puissanceEnDb ((M (2000.0, 5000.0) + S (2000.0, 5000.0)) / entier);
    bilan.spectreTotalValide = entier > 0.0;
}
} // namespace morvane::autoreglage
