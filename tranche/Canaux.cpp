#include "tranche/BancVoies.h"
#include "tranche/Noyaux.h"
#include "tranche/Paire.h"
#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>

namespace
{
// An input sample as the chain takes it: 0 when not finite, and limited to
// the largest input accepted.
float entreeAcceptee (float x)
{
    if (! std::isfinite (x))
        return 0.0f;
    return std::clamp (x, -Tranche::entreeMax, Tranche::entreeMax);
}

// Advances a delay line's position, back to 0 at its length.
void avancer (int& position, int longueur)
{
    if (++position == longueur)
        position = 0;
}
} // namespace

// Each channel through the three rates: the input and its dry copy at fs,
// up to the top rate, the preamplifier (both channels side by side when V is
// a pair), the alignment delay, down to 2 fs, the clean/preamplified
// cross-fade, equaliser and output stage at 2 fs, and down to fs. The delay
// lines' positions are shared: every channel starts from the stored one.
template <typename V>
void Tranche::traiterCanaux (float* const* canaux, int n, int phase)
{
    constexpr int nc = nombreVoies<V>;
    const int departSec = posSec, departAlignement = posAlignement, departClaire = posClaire;

    for (int c = 0; c < nc; ++c)
    {
        double somme = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const float x = entreeAcceptee (canaux[c][i]);
            entree1x[c][i] = sec1x[c][i] = x;
            somme += (double) x * x;
        }
        energieSignal += somme;
        posSec = departSec;
        retarderBloc (ligneSec[c], posSec, sec1x[c], n);
        monter (c, n);
    }

    noyaux().preampli[nc - 1] (*this, n);

    for (int c = 0; c < nc; ++c)
    {
        if (retardAlignement > 0)
        {
            posAlignement = departAlignement;
            retarderBloc (ligneAlignement[c], posAlignement, tampon ((nbEtages - 2) % 2, c), n * facteur);
        }
        descendre (c, n);
        if (retardClair > 0)
        {
            posClaire = departClaire;
            retarderBloc (ligneClaire[c], posClaire, clair2x[c], 2 * n);
        }
    }

    double energiesSortie[2] = {};
    noyaux().deuxFois[nc - 1] (*this, n, phase, energiesSortie);
    for (int c = 0; c < nc; ++c)
        etages[0].decimer (c, sortie2x[c], sortie1x[c], n);

    for (int c = 0; c < nc; ++c)
    {
        for (int j = 0; j < n; ++j)
            energieCouleur += couleurs[c][j];
        energieCouleur += energiesSortie[c];
    }
}

template void Tranche::traiterCanaux<double> (float* const*, int, int);
template void Tranche::traiterCanaux<Paire> (float* const*, int, int);

// Stage 0 takes the input to 2 fs (the clean signal), the others on to the
// top rate through the two scratch buffers in turn.
void Tranche::monter (int canal, int n)
{
    etages[0].interpoler (canal, entree1x[canal], clair2x[canal], n);
    const float* source = clair2x[canal];
    int nombre = 2 * n;
    for (int j = 1; j < nbEtages; ++j)
    {
        float* destination = tampon ((j - 1) % 2, canal);
        etages[(size_t) j].interpoler (canal, source, destination, nombre);
        source = destination;
        nombre *= 2;
    }
}

// From the top rate back to 2 fs; stage 1 writes the preamplified signal.
void Tranche::descendre (int canal, int n)
{
    int nombre = n * facteur / 2;
    for (int j = nbEtages - 1; j >= 1; --j)
    {
        const float* source = tampon ((j + 1) % 2, canal);
        float* destination = j == 1 ? preampli2x[canal] : tampon (j % 2, canal);
        etages[(size_t) j].decimer (canal, source, destination, nombre);
        nombre /= 2;
    }
}

// One 2 fs sample of each channel through the channels' delay lines, stored
// as float.
template <typename V>
V retarderVoies (std::vector<float>* lignes, int position, V x)
{
    double entree[2] = {}, sortie[2] = {};
    disperser (x, entree[0], entree[1]);
    for (int c = 0; c < nombreVoies<V>; ++c)
        sortie[c] = retarder (lignes[c], position, eteindreDenormal (entree[c]));
    return rassembler<V> (sortie[0], sortie[1]);
}

// The channels at 2 fs, side by side in the lanes of V: the clean path
// (already delayed to line up with the preamplified one), cross-fade between them, parity delay,
// equaliser (two banks while they cross-fade) with its in/out mix, and the
// output transformer. Adds each channel's output-stage colour energy to
// `energies`.
//
// As for the preamplifier, the work is cut in three parts run in the same loop
// on consecutive samples (round m: up to the high-pass on sample m, the other
// equaliser sections on m - 1, the output transformer on m - 2), so that the
// processor overlaps their chains of dependent operations.
template <typename V>
void Tranche::traiterDeuxFois (int n, int phase, double* energies)
{
    constexpr int nc = nombreVoies<V>;
    const int M = 2 * n;

    // The per-host-sample weights interpolated at each 2 fs sample.
    double wa[64], we[64], xb[64], gi2[64], u[64];
    for (int m = 0; m < M; ++m)
    {
        const int i = m / 2, k = m % 2;
        const double t = (k + 1) / 2.0;
        wa[m] = poidsActif[i] + (poidsActif[i + 1] - poidsActif[i]) * t;
        we[m] = poidsEq[i] + (poidsEq[i + 1] - poidsEq[i]) * t;
        xb[m] = poidsBascule[i] + (poidsBascule[i + 1] - poidsBascule[i]) * t;
        gi2[m] = gainEntree[i] + (gainEntree[i + 1] - gainEntree[i]) * t;
        u[m] = (2 * (phase + i) + 1 + k) / 64.0;
    }

    const int bancB = 1 - bancActif;
    BancVoies<V> A, B;
    EtatBancVoies<V> etatA, etatB;
    A.charger (bancsPrecedents[bancActif], bancs[bancActif], nc);
    etatA.charger (etatsBancs[bancActif]);
    if (fondu)
    {
        B.charger (bancsPrecedents[bancB], bancs[bancB], nc);
        etatB.charger (etatsBancs[bancB]);
    }

    const V kSortie = rassembler<V> (kTransfoSortie[0], kTransfoSortie[1]);
    const V gSortie = gTransfoSortie;
    V flux = rassembler<V> (etatsPreampli[0].fluxSortie, etatsPreampli[1].fluxSortie);
    V energie = 0.0;

    // Handed between the parts, for the last two samples (slot m & 1): the
    // equaliser's input, the high-passed signal of each bank, the equaliser
    // stage's output.
    V entreeEq[2], passeHautA[2], passeHautB[2], egalise[2];

    for (int m = 0; m < M + 2; ++m)
    {
        if (m >= 2)
        {
            const V g = gi2[m - 2];
            const double w = wa[m - 2];
            V r = egalise[m & 1];
            const V ys = saturerCubique (g * r, flux, gSortie, kSortie);
            const V dist = kSortie * (ys * ys * ys) / g;
            if (w != 0.0)
                r = r - V (w) * dist;
            energie += V (0.5) * ((V (w) * dist) * (V (w) * dist));
            ecrireCanaux (eteindreVoies (r), sortie2x[0], sortie2x[1], m - 2);
        }

        if (m >= 1 && m <= M)
        {
            const int s = (m - 1) & 1;
            const V y = entreeEq[s];
            V sortieEq = filtrerCorrecteurs (A, etatA, passeHautA[s], u[m - 1]);
            if (fondu)
            {
                const V yB = filtrerCorrecteurs (B, etatB, passeHautB[s], u[m - 1]);
                sortieEq = sortieEq + (yB - sortieEq) * V (xb[m - 1]);
            }

            const double w = we[m - 1];
            V r = y;
            if (w == 1.0)
                r = sortieEq;
            else if (w != 0.0)
                r = y + (sortieEq - y) * V (w);
            egalise[s] = r;
        }

        if (m < M)
        {
            const V clair = lireCanaux<V> (clair2x[0], clair2x[1], m);

            V y = clair;
            if (wa[m] != 0.0)
                y = clair + (lireCanaux<V> (preampli2x[0], preampli2x[1], m) - clair) * V (wa[m]);
            if (retardParite > 0)
                y = retarderVoies (ligneParite, posParite, y);

            entreeEq[m & 1] = y;
            passeHautA[m & 1] = filtrerPasseHaut (A, etatA, y);
            if (fondu)
                passeHautB[m & 1] = filtrerPasseHaut (B, etatB, y);

            if (retardParite > 0)
                avancer (posParite, retardParite);
        }
    }

    etatA.ranger (etatsBancs[bancActif]);
    if (fondu)
        etatB.ranger (etatsBancs[bancB]);
    disperser (flux, etatsPreampli[0].fluxSortie, etatsPreampli[1].fluxSortie);
    disperser (energie, energies[0], energies[1]);
}

// The loop built for each processor (tranche/Noyaux.h).
WYX_TROIS_FORMES (deuxFoisMono, (Tranche& t, int n, int phase, double* e), (t.traiterDeuxFois<double> (n, phase, e)),
                  (t.traiterDeuxFois<double> (n, phase, e)))
WYX_TROIS_FORMES (deuxFoisStereo, (Tranche& t, int n, int phase, double* e), (t.traiterDeuxFois<Paire> (n, phase, e)),
                  (t.traiterDeuxFois<Paire> (n, phase, e)))
