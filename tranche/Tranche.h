#pragma once

#include "processor/Reglages.h"

// The channel strip's signal chain. (Frame only: the oversampled strip is
// filled in by its own work.)
class Tranche
{
public:
    Tranche() = default;

    void preparer (double frequenceHote, int blocMax, int canaux, int facteurForce);
    void traiter (float* const* canaux, int nbCanauxBloc, int nbEchantillons, const Reglages& reglages);
    double reponseDb (const Reglages& reglages, int section, double frequenceHz) const;
    double reponseCourbeDb (const Reglages& reglages, double frequenceHz) const;

    double frequence = 48000.0;
    int nbCanaux = 2;
    int facteur = 16;
    int nbEtages = 4;
    int latence = 1;
    bool estPrepare = false;
    bool modeMesure = false;
    double energieCouleur = 0.0;
    double energieSignal = 0.0;
    double correction = 0.0;
    double gainApplique = 0.0;
};
