#include "autoreglage/Ecoute.h"

#include "autoreglage/Fft.h"

#include <algorithm>
#include <cmath>

namespace morvane::autoreglage
{
namespace
{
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
    inline double creteEntre (const float* p)
    {
        const double p0 = p[0], p1 = p[1], p2 = p[2], p3 = p[3];
        const double c1 = p2 - p0;
        const double c2 = 2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3;
        const double c3 = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
        const auto spline = [&] (double t) { return std::abs (0.5 * (2.0 * p1 + c1 * t + c2 * (t * t) + c3 * (t * t * t))); };
        return std::max (std::max (std::abs (p1), spline (0.25)), std::max (spline (0.5), spline (0.75)));
    }

    // The true-peak estimate over n new samples of one channel: `h` holds
    // the last four samples before them (oldest first) and after them;
    // `compte` counts the samples before the first one. From the fourth new
    // sample on, the four values are read from the input itself, and the
    // candidates of a stretch are computed apart from their maximum.
    double creteSuite (const float* x, int n, float* h, int64_t compte, double crete)
    {
        int i = 0;
        for (; i < n && i < 3; ++i)
        {
            h[0] = h[1];
            h[1] = h[2];
            h[2] = h[3];
            h[3] = x[i];
            if (compte + i >= 3)
                crete = std::max (crete, creteEntre (h));
        }
        constexpr int morceau = 256;
        double candidats[morceau];
        while (i < n)
        {
            const int m = std::min (morceau, n - i);
            for (int j = 0; j < m; ++j)
                candidats[j] = creteEntre (x + i + j - 3);
            for (int j = 0; j < m; ++j)
                crete = std::max (crete, candidats[j]);
            i += m;
        }
        if (n > 3)
            std::copy (x + n - 4, x + n, h);
        return crete;
    }

    // Sum of the squares of n floats (each square exact in double), in four
    // partial sums so the additions do not form one dependent chain.
    double sommeCarres (const float* x, int n)
    {
        double s[4] = {};
        int i = 0;
        for (; i + 4 <= n; i += 4)
            for (int j = 0; j < 4; ++j)
                s[j] += (double) x[i + j] * (double) x[i + j];
        for (; i < n; ++i)
            s[0] += (double) x[i] * (double) x[i];
        return (s[0] + s[1]) + (s[2] + s[3]);
    }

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
        const int m = (int) std::min<int64_t> (n - i, prochain - nbEchantillons);
        traiterSuite (gauche + i, droite + i, m);
        i += m;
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

// Samples within which no block or frame completes. The running state is
// copied to locals for the run and written back after it.
void Ecoute::traiterSuite (const float* gauche, const float* droite, int n)
{
    const bool deuxCanaux = nbCanaux == 2;
    double eM = energieMilieu, eS = energieCote, eLR = produitLR, eG = energieGauche, eD = energieDroite;
    double crete = creteVraie;
    SectionBiquad pre[2] = { ponderation[0].sections[0], ponderation[0].sections[1] };
    SectionBiquad rlb[2] = { ponderation[1].sections[0], ponderation[1].sections[1] };
    float h[2][4];
    std::copy (&historiqueCrete[0][0], &historiqueCrete[0][0] + 8, &h[0][0]);
    int pK = positionK, pF = positionFft;
    float* k0 = anneauxK[0].data();
    float* k1 = anneauxK[1].data();
    float* milieu = anneauMilieu.data();
    float* cote = anneauCote.data();
    int64_t compte = nbEchantillons;

    for (int i = 0; i < n; ++i)
    {
        const float g = gauche[i], d = droite[i];
        const double L = g, R = d;
        const double M = (L + R) * 0.5;
        const double S = (L - R) * 0.5;
        eM += M * M;
        eS += S * S;
        eLR += L * R;
        eG += L * L;
        eD += R * R;

        k0[pK] = rlb[0].traiter (pre[0].traiter (g));
        if (deuxCanaux)
            k1[pK] = rlb[1].traiter (pre[1].traiter (d));
        if (++pK == longueurCourte)
            pK = 0;


        milieu[pF] = (float) M;
        cote[pF] = (float) S;
        if (++pF == tailleFft)
            pF = 0;
        ++compte;
    }

    crete = creteSuite (gauche, n, h[0], nbEchantillons, crete);
    if (deuxCanaux)
        crete = creteSuite (droite, n, h[1], nbEchantillons, crete);

    energieMilieu = eM;
    energieCote = eS;
    produitLR = eLR;
    energieGauche = eG;
    energieDroite = eD;
    creteVraie = crete;
    ponderation[0].sections[0] = pre[0];
    ponderation[0].sections[1] = pre[1];
    ponderation[1].sections[0] = rlb[0];
    ponderation[1].sections[1] = rlb[1];
    std::copy (&h[0][0], &h[0][0] + 8, &historiqueCrete[0][0]);
    positionK = pK;
    positionFft = pF;
    nbEchantillons = compte;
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
        total += (sommeCarres (k + debut, avantBout) + sommeCarres (k, n - avantBout)) / n;
    }
    return total;
}

void Ecoute::transformerTrame (const std::vector<float>& anneau, std::vector<double>& sommes)
{
    // Oldest sample first: the ring from positionFft to its end, then from
    // its start.
    const int N = tailleFft;
    const int avantBout = N - positionFft;
    const float* a = anneau.data();
    const float* w = fenetre.data();
    double* x = reel.data();
    for (int i = 0; i < avantBout; ++i)
        x[i] = (double) a[positionFft + i] * (double) w[i];
    for (int i = avantBout; i < N; ++i)
        x[i] = (double) a[i - avantBout] * (double) w[i];
    std::fill (imaginaire.begin(), imaginaire.end(), 0.0);
    calculerFft (reel, imaginaire, cosinus, sinus);
    for (int k = 0; k < N / 2; ++k)
        sommes[(size_t) k] += reel[(size_t) k] * reel[(size_t) k] + imaginaire[(size_t) k] * imaginaire[(size_t) k];
}
} // namespace morvane::autoreglage
