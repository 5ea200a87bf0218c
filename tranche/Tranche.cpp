#include "tranche/Tranche.h"

#include <cmath>

void Tranche::preparer (double frequenceHote, int, int canaux, int facteurForce)
{
    frequence = (frequenceHote >= 8000.0 && frequenceHote <= 768000.0) ? frequenceHote : 48000.0;
    nbCanaux = canaux < 1 ? 1 : (canaux > 2 ? 2 : canaux);
    facteur = facteurForce == 4 ? 4 : (frequence <= 50000.0 ? 16 : (frequence <= 100000.0 ? 8 : 4));
    nbEtages = facteur == 16 ? 4 : (facteur == 8 ? 3 : 2);
    latence = facteur == 16 ? 104 : (facteur == 8 ? 102 : 99);
    estPrepare = true;
}

void Tranche::traiter (float* const*, int, int, const Reglages&) {}

double Tranche::reponseDb (const Reglages&, int, double) const { return 0.0; }

double Tranche::reponseCourbeDb (const Reglages&, double) const { return 0.0; }
