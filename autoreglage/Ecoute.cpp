#include "autoreglage/Ecoute.h"

#include "autoreglage/Decibels.h"
#include "autoreglage/Fft.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvane::autoreglage
{
namespace
{
    constexpr double frequenceMinimale = 4000.0;
    constexpr double frequenceMaximale = 1.0e6;

    // Input samples resampled at a time, so the resampled copy stays small.
    constexpr int morceauReechantillonne = 4096;

    // The smallest sample count above `compte` at which a block of `longueur`
    // samples taken every `pas` samples completes.
    int64_t finBlocSuivant (int64_t compte, int longueur, int pas)
    {
        if (compte < longueur)
            return longueur;
        return longueur + ((compte - longueur) / pas + 1) * pas;
    }

    // Largest of |p1| and the Catmull-Rom spline between p1 and p2 at
    // t = 0.25, 0.5 and 0.75 (p0 … p3 oldest first).
    double creteEntre (const float* p)
    {
        const double p0 = p[0], p1 = p[1], p2 = p[2], p3 = p[3];
        const double c1 = p2 - p0;
        const double c2 = 2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3;
        const double c3 = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
        double crete = std::abs (p1);
        for (double t : { 0.25, 0.5, 0.75 })
            crete = std::max (crete, std::abs (0.5 * (2.0 * p1 + c1 * t + c2 * (t * t) + c3 * (t * t * t))));
        return crete;
    }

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
    if (std::abs (frequence - cible) > 0.5 && std::abs (frequence - (double) entier) <= 1e-6)
    {
        const long long sortie = std::llround (cible);
        const long long g = std::gcd (entier, sortie);
        const long long haut = sortie / g;
        const long long bas = entier / g;
        if (haut <= facteurMaximal && bas <= facteurMaximal
            && concevoirFiltre (reechantillonneurs[0], (int) haut, (int) bas)
            && concevoirFiltre (reechantillonneurs[1], (int) haut, (int) bas))
        {
            frequenceAnalyse = cible;
            reechantillonner = true;
        }
    }

    reglerPonderation (ponderation, frequenceAnalyse);

    longueurMomentanee = (int) arrondir (frequenceAnalyse * 400.0 / 1000.0);
    pasMomentane = (int) arrondir (longueurMomentanee * 0.25);
    longueurCourte = (int) arrondir (frequenceAnalyse * 3000.0 / 1000.0);
    pasCourt = (int) arrondir (longueurCourte * (1.0 - 0.66));

    tailleFft = (int) std::ldexp (4096.0, exposantAnalyse (frequenceAnalyse, 3));
    pasFft = tailleFft / 2;
    constexpr double pi = 3.14159265358979323846;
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

void Ecoute::pousser (const float* gauche, const float* droite, int n)
{
    if (n <= 0)
        return;

    if (! reechantillonner)
    {
        traiterBloc (gauche, droite, n);
        return;
    }

    const bool avecDroite = nbCanaux == 2 && droite != nullptr;
    for (int debut = 0; debut < n; debut += morceauReechantillonne)
    {
        const int m = std::min (morceauReechantillonne, n - debut);
        sortiesReechantillonnees[0].clear();
        sortiesReechantillonnees[1].clear();
        reechantillonneurs[0].pousser (gauche + debut, m, sortiesReechantillonnees[0]);
        if (avecDroite)
            reechantillonneurs[1].pousser (droite + debut, m, sortiesReechantillonnees[1]);
        traiterBloc (sortiesReechantillonnees[0].data(),
                     avecDroite ? sortiesReechantillonnees[1].data() : nullptr,
                     (int) sortiesReechantillonnees[0].size());
    }
}

void Ecoute::traiterBloc (const float* gauche, const float* droite, int n)
{
    if (nbCanaux != 2 || droite == nullptr)
        droite = gauche;

    // Runs of samples up to the next completed block or frame.
    int i = 0;
    while (i < n)
    {
        const int64_t prochain = prochainBloc();
        const int fin = (int) std::min<int64_t> (n, i + (prochain - nbEchantillons));
        for (; i < fin; ++i)
            traiterEchantillon (gauche[i], droite[i]);
        if (nbEchantillons == prochain)
            completerBlocs();
    }
}

int64_t Ecoute::prochainBloc() const
{
    return std::min ({ finBlocSuivant (nbEchantillons, longueurMomentanee, pasMomentane),
                       finBlocSuivant (nbEchantillons, longueurCourte, pasCourt),
                       finBlocSuivant (nbEchantillons, tailleFft, pasFft) });
}

void Ecoute::traiterEchantillon (float gauche, float droite)
{
    const double L = gauche;
    const double R = droite;
    const double M = (L + R) * 0.5;
    const double S = (L - R) * 0.5;
    energieMilieu += M * M;
    energieCote += S * S;
    produitLR += L * R;
    energieGauche += L * L;
    energieDroite += R * R;

    anneauxK[0][(size_t) positionK] = ponderation[1].sections[0].traiter (ponderation[0].sections[0].traiter (gauche));
    if (nbCanaux == 2)
        anneauxK[1][(size_t) positionK] = ponderation[1].sections[1].traiter (ponderation[0].sections[1].traiter (droite));
    if (++positionK == longueurCourte)
        positionK = 0;

    for (int c = 0; c < nbCanaux; ++c)
    {
        float* p = historiqueCrete[c];
        p[0] = p[1];
        p[1] = p[2];
        p[2] = p[3];
        p[3] = c == 0 ? gauche : droite;
        if (nbEchantillons >= 3)
            creteVraie = std::max (creteVraie, creteEntre (p));
    }

    anneauMilieu[(size_t) positionFft] = (float) M;
    anneauCote[(size_t) positionFft] = (float) S;
    if (++positionFft == tailleFft)
        positionFft = 0;
    ++nbEchantillons;
}

void Ecoute::completerBlocs()
{
    const int64_t n = nbEchantillons;
    if (n >= longueurMomentanee && (n - longueurMomentanee) % pasMomentane == 0)
        blocsMomentanes.push_back (moyenneCarree (longueurMomentanee));
    if (n >= longueurCourte && (n - longueurCourte) % pasCourt == 0)
        blocsCourts.push_back (moyenneCarree (longueurCourte));
    if (n >= tailleFft && (n - tailleFft) % pasFft == 0)
    {
        transformerTrame (anneauMilieu, spectreMilieu);
        if (nbCanaux == 2)
            transformerTrame (anneauCote, spectreCote);
        ++nbTrames;
    }
}

double Ecoute::moyenneCarree (int n) const
{
    const int debut = ((positionK - n) % longueurCourte + longueurCourte) % longueurCourte;
    const int avantBout = std::min (n, longueurCourte - debut);
    double total = 0.0;
    for (int c = 0; c < nbCanaux; ++c)
    {
        const float* k = anneauxK[c].data();
        double somme = 0.0;
        for (int i = debut; i < debut + avantBout; ++i)
            somme += (double) k[i] * (double) k[i];
        for (int i = 0; i < n - avantBout; ++i)
            somme += (double) k[i] * (double) k[i];
        total += somme / n;
    }
    return total;
}

void Ecoute::transformerTrame (const std::vector<float>& anneau, std::vector<double>& sommes)
{
    const int N = tailleFft;
    for (int i = 0; i < N; ++i)
    {
        const int j = i + positionFft < N ? i + positionFft : i + positionFft - N;
        reel[(size_t) i] = (double) anneau[(size_t) j] * (double) fenetre[(size_t) i];
    }
    std::fill (imaginaire.begin(), imaginaire.end(), 0.0);
    calculerFft (reel, imaginaire, cosinus, sinus);
    for (int k = 0; k < N / 2; ++k)
        sommes[(size_t) k] += reel[(size_t) k] * reel[(size_t) k] + imaginaire[(size_t) k] * imaginaire[(size_t) k];
}
} // namespace morvane::autoreglage
