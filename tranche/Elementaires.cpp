#include "tranche/Elementaires.h"

#include <algorithm>
#include <cmath>

double serieBesselI0 (double x, int derniereTerme, double seuil)
{
    double somme = 1.0, terme = 1.0;
    for (int k = 1; k <= derniereTerme; ++k)
    {
        const double r = x / (2.0 * k);
        terme *= r * r;
        somme += terme;
        if (terme < seuil * somme)
            break;
    }
    return somme;
}

double courbeCosinus (double position)
{
    if (position <= 0.0)
        return 0.0;
    if (position >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * std::cos (pi * position);
}

double coefLissage (double t, double fs)
{
    return t > 0.0 ? 1.0 - std::exp (-1.0 / (t * fs)) : 1.0;
}

double borner (double x, double bas, double haut, double siNaN)
{
    if (std::isnan (x))
        return siNaN;
    if (x < bas)
        return bas;
    return std::min (haut, x);
}

float eteindreDenormal (double x)
{
    return std::abs (x) < 1e-30 ? 0.0f : (float) x;
}

void assainirEtat (double& etat)
{
    const double a = std::abs (etat);
    if (! (a < 1e15) || a < 1e-30)
        etat = 0.0;
}

void assainirEtats (double etats[2])
{
    assainirEtat (etats[0]);
    assainirEtat (etats[1]);
}

void lisser (double& valeur, double cible, double coef)
{
    if (valeur != cible)
    {
        valeur += (cible - valeur) * coef;
        if (std::abs (cible - valeur) < 1e-6)
            valeur = cible;
    }
}

void avancerRampe (Rampe& rampe, double pas)
{
    if (rampe.position < rampe.cible)
        rampe.position = std::min (rampe.position + pas, rampe.cible);
    else if (rampe.position > rampe.cible)
        rampe.position = std::max (rampe.position - pas, rampe.cible);
}

int longueurTroncon (std::int64_t compteur, int restants)
{
    return (int) std::min<std::int64_t> (32 - compteur % 32, restants);
}

double GainDecibels::convertir (double db)
{
    if (db != decibels)
    {
        decibels = db;
        lineaire = std::pow (10.0, db / 20.0);
    }
    return lineaire;
}

void retarderBloc (std::vector<float>& ligne, int& position, float* signal, int n)
{
    // The line's contents oldest first, then the signal: the output is the
    // first n of these, the line keeps the last D.
    const int D = (int) ligne.size();
    float suite[640];
    float* const debut = ligne.data();
    std::copy (debut + position, debut + D, suite);
    std::copy (debut, debut + position, suite + D - position);
    std::copy (signal, signal + n, suite + D);
    std::copy (suite, suite + n, signal);

    position = (position + n) % D;
    const float* const reste = suite + n;
    std::copy (reste, reste + D - position, debut + position);
    std::copy (reste + D - position, reste + D, debut);
}
