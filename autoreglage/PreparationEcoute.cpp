/*
 * Fits the analysis to a sample rate and clears it for a new run. preparer first settles the rate
 * the analysis runs at, converting the input when a usable filter exists. It then derives the
 * weighting, block lengths, window and FFT tables from that rate, and ends with reinitialiser.
 * reinitialiser sizes its rings and spectra from those lengths, so it needs preparer to have run
 * first.
 */
#include "autoreglage/Ecoute.h"

#include "autoreglage/Decibels.h"
#include "autoreglage/Fft.h"
#include "tranche/calcul/Elementaires.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvane::autoreglage
{
namespace
{
    constexpr double frequenceMinimale = 4000.0;
    constexpr double frequenceMaximale = 1.0e6;

    // Picks the power of two nearest to the ratio with 48 kHz on a log scale: 44100 gives 0, 96000
    // gives 1. The lower bound −2 stands for 12 kHz.
    int exposantAnalyse (double frequence, int plusGrand)
    {
        const long k = std::lround (std::log2 (frequence / 48000.0));
        return (int) std::clamp (k, -2L, (long) plusGrand);
    }
}

bool frequenceAnalysable (double sampleRate)
{
    return sampleRate >= frequenceMinimale && sampleRate <= frequenceMaximale;
}

void Ecoute::preparer (double sampleRate, int numChannels)
{
    frequence = frequenceAnalysable (sampleRate) ? sampleRate : 48000.0;
    nbCanaux = numChannels > 1 ? 2 : 1;

    const double cible = std::ldexp (48000.0, exposantAnalyse (frequence, 2));
    frequenceAnalyse = frequence;
    reechantillonner = false;
    const long long entier = std::llround (frequence);
    // The gcd needs a whole-number rate. 44100 to 48000 has g = 300, hence 160 up and 147 down.
    // When the factors are too large, the analysis stays at the input rate.
    if (std::abs (frequence - cible) > 0.5 && std::abs (frequence - (double) entier) <= 1e-6)
    {
        const long long sortie = std::llround (cible);
        const long long g = std::gcd (entier, sortie);
        const long long haut = sortie / g;
        const long long bas = entier / g;
        // Both channels get the same design, made once.
        if (haut <= facteurMaximal && bas <= facteurMaximal
            && concevoirFiltre (reechantillonneurs[0], (int) haut, (int) bas))
        {
            reechantillonneurs[1] = reechantillonneurs[0];
            frequenceAnalyse = cible;
            reechantillonner = true;
        }
    }

    reglerPonderation (ponderation, frequenceAnalyse);

    // At 48 kHz this gives blocks of 19200 samples every 4800, and 144000 every 48960.
    longueurMomentanee = (int) arrondir (frequenceAnalyse * 400.0 / 1000.0);
    pasMomentane = (int) arrondir (longueurMomentanee * 0.25);
    longueurCourte = (int) arrondir (frequenceAnalyse * 3000.0 / 1000.0);
    pasCourt = (int) arrondir (longueurCourte * (1.0 - 0.66));

    // The size follows the rate, 4096 at 48 kHz and 8192 at 96 kHz, which keeps the bin width the
    // same. The cap is 3 here because an unconverted rate can exceed 192 kHz.
    tailleFft = (int) std::ldexp (4096.0, exposantAnalyse (frequenceAnalyse, 3));
    pasFft = tailleFft / 2;
    fenetre.resize ((size_t) tailleFft);
    for (int i = 0; i < tailleFft; ++i)
        fenetre[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * pi * i / (tailleFft - 1)));
    reel.assign ((size_t) tailleFft, 0.0);
    imaginaire.assign ((size_t) tailleFft, 0.0);
    remplirTablesFft (tailleFft, cosinus, sinus);

    blocsMomentanes.reserve (40000);
    blocsCourts.reserve (4000);

    reinitialiser();
}

void Ecoute::reinitialiser()
{
    if (reechantillonner)
        for (auto& r : reechantillonneurs)
            r.reinitialiser();

    for (auto& etage : ponderation)
        for (auto& section : etage.sections)
            section.effacer();

    for (auto& anneau : anneauxK)
        anneau.assign ((size_t) longueurCourte, 0.0f);
    positionK = 0;
    blocsMomentanes.clear();
    blocsCourts.clear();
    for (auto& ligne : historiqueCrete)
        std::fill (std::begin (ligne), std::end (ligne), 0.0f);
    creteVraie = 0.0;
    energieMilieu = energieCote = produitLR = energieGauche = energieDroite = 0.0;
    anneauMilieu.assign ((size_t) tailleFft, 0.0f);
    anneauCote.assign ((size_t) tailleFft, 0.0f);
    positionFft = 0;
    spectreMilieu.assign ((size_t) (tailleFft / 2), 0.0);
    spectreCote.assign ((size_t) (tailleFft / 2), 0.0);
    nbTrames = 0;
    nbEchantillons = 0;
}

} // namespace morvane::autoreglage
