#pragma once

#include "autoreglage/Bilan.h"
#include "autoreglage/PonderationK.h"
#include "autoreglage/Reechantillonneur.h"

#include <cstdint>
#include <vector>

namespace morvane::autoreglage
{
// Offline measurement of one captured track at the analysis rate (the input
// rate, or 48000 × 2^k Hz after the rational resampler): BS.1770-4 loudness
// with its gating, loudness range, a true-peak estimate, mid/side energies
// and the long-term mid and side spectra. preparer → pousser … → dresserBilan.
class Ecoute
{
public:
    void preparer (double sampleRate, int numChannels);
    void reinitialiser();
    void pousser (const float* gauche, const float* droite, int n);
    void traiterBloc (const float* gauche, const float* droite, int n);
    double moyenneCarree (int n) const;
    void transformerTrame (const std::vector<float>& anneau, std::vector<double>& sommes);
    Bilan dresserBilan() const;
    void resumerSpectre (Bilan& bilan, const std::vector<double>& sommesMilieu,
                         const std::vector<double>& sommesCote, double trames) const;

    double frequence = 48000.0;
    bool reechantillonner = false;
    Reechantillonneur reechantillonneurs[2];
    std::vector<float> sortiesReechantillonnees[2];
    std::vector<double> cosinus, sinus;
    double frequenceAnalyse = 48000.0;
    int nbCanaux = 2;
    PonderationK ponderation[2];
    int longueurMomentanee = 19200, pasMomentane = 4800;
    int longueurCourte = 144000, pasCourt = 48960;
    std::vector<float> anneauxK[2];
    int positionK = 0;
    std::vector<double> blocsMomentanes;
    std::vector<double> blocsCourts;
    float historiqueCrete[2][4] = {};
    double creteVraie = 0.0;
    double energieMilieu = 0.0, energieCote = 0.0, produitLR = 0.0, energieGauche = 0.0, energieDroite = 0.0;
    int tailleFft = 4096;
    int pasFft = 2048;
    std::vector<float> fenetre;
    std::vector<float> anneauMilieu, anneauCote;
    int positionFft = 0;
    std::vector<double> reel, imaginaire;
    std::vector<double> spectreMilieu, spectreCote;
    int nbTrames = 0;
    int64_t nbEchantillons = 0;

private:
    void traiterSuite (const float* gauche, const float* droite, int n);
    void completerBlocs();
    int64_t prochainBloc() const;
};

// Rates the measurement accepts: finite, from 4000 Hz (below it the
// K-weighting shelf would lie above the Nyquist frequency) to 1 MHz.
bool frequenceAnalysable (double sampleRate);
} // namespace morvane::autoreglage
