#include "tranche/BancVoies.h"
#include "tranche/Paire.h"
#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>

// The loudness weighting at fs: a 12 kHz fourth-order Butterworth low-pass in
// two sections, then the K weighting (pre-filter shelf and RLB high-pass).
void Tranche::concevoirPonderation()
{
    const double fs = frequence;
    const double w = 2.0 * pi * std::min (0.42 * fs, 12000.0) / fs;
    const double deuxQ[2] = { 1.082392200292394, 2.613125929752753 };
    for (int s = 0; s < 2; ++s)
    {
        const double alpha = std::sin (w) / deuxQ[s];
        const double a0 = 1.0 + alpha;
        auto& b = passeBasPonderation[s];
        b.b0 = b.b2 = (1.0 - std::cos (w)) / 2.0 / a0;
        b.b1 = (1.0 - std::cos (w)) / a0;
        b.a1 = -2.0 * std::cos (w) / a0;
        b.a2 = (1.0 - alpha) / a0;
    }

    {
        const double K = std::tan (pi * 1681.974450955533 / fs);
        const double Vh = std::pow (10.0, 0.19999219269866736);
        const double Vb = std::pow (Vh, 0.4996667741545416);
        const double Q = 0.7071752369554196;
        const double a0 = 1.0 + K / Q + K * K;
        preFiltre.b0 = (Vh + Vb * K / Q + K * K) / a0;
        preFiltre.b1 = 2.0 * (K * K - Vh) / a0;
        preFiltre.b2 = (Vh - Vb * K / Q + K * K) / a0;
        preFiltre.a1 = 2.0 * (K * K - 1.0) / a0;
        preFiltre.a2 = (1.0 - K / Q + K * K) / a0;
    }
    {
        const double K = std::tan (pi * 38.13547087602444 / fs);
        const double Q = 0.5003270373238773;
        const double a0 = 1.0 + K / Q + K * K;
        filtreRlb.b0 = 1.0;
        filtreRlb.b1 = -2.0;
        filtreRlb.b2 = 1.0;
        filtreRlb.a1 = 2.0 * (K * K - 1.0) / a0;
        filtreRlb.a2 = (1.0 - K / Q + K * K) / a0;
    }
}

// The make-up gain in dB of each host sample of the piece (the correction
// with auto gain on, the drive with it off, faded out with the chain): the
// loudness of the processed signal against that of the dry input delayed and
// passed through the same equaliser, the channels side by side in the lanes
// of V.
template <typename V>
void Tranche::gainsAutomatiques (int n, double* appoints)
{
    constexpr int nc = nombreVoies<V>;

    BancVoies<V> reference;
    EtatBancVoies<V> etatReference;
    reference.charger (bancsReference, bancsReference, nc);
    etatReference.charger (etatsReference);

    // Weighting states: [reference, processed][section].
    V ponderation[2][4][2];
    for (int chemin = 0; chemin < 2; ++chemin)
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 2; ++k)
                ponderation[chemin][s][k] = rassembler<V> (etatsPonderation[chemin][0][s][k], etatsPonderation[chemin][1][s][k]);

    const auto ponderer = [this] (V (&etats)[4][2], V x)
    {
        x = passeBasPonderation[0].filtrer (etats[0], x);
        x = passeBasPonderation[1].filtrer (etats[1], x);
        x = preFiltre.filtrer (etats[2], x);
        return filtreRlb.filtrer (etats[3], x);
    };
    // The sum over the channels of the squares, channel 0 first.
    const auto sommeCarres = [] (V x)
    {
        double carres[2] = {};
        disperser (x * x, carres[0], carres[1]);
        double somme = 0.0;
        for (int c = 0; c < nc; ++c)
            somme += carres[c];
        return somme;
    };

    // The weighted energies of the piece first, then the correction sample by
    // sample: the filters of consecutive samples then overlap.
    double R[32], P[32];
    for (int i = 0; i < n; ++i)
    {
        const V d = lireCanaux<V> (sec1x[0], sec1x[1], i);
        const V ref = Banc::filtrer (reference, etatReference, d);
        const double we = poidsEq[i + 1];
        R[i] = sommeCarres (ponderer (ponderation[0], we == 0.0 ? d : d + (ref - d) * V (we)));
        P[i] = sommeCarres (ponderer (ponderation[1], lireCanaux<V> (sortie1x[0], sortie1x[1], i)));
    }

    for (int i = 0; i < n; ++i)
    {
        energieReference += (R[i] / nc - energieReference) * coefEnergies;
        energieSortie += (P[i] / nc - energieSortie) * coefEnergies;

        if (rampeActif.cible > 0.5 && ! modeMesure)
        {
            // Silence holds the correction where it was.
            if (energieReference > 1e-8 && energieSortie > 1e-30)
            {
                const double cible = std::clamp (10.0 * std::log10 (energieReference / energieSortie), -6.0, 12.0);
                correctionBrute += (cible - correctionBrute) * coefCorrection;
            }
        }
        else
        {
            correctionBrute += (0.0 - correctionBrute) * coefCorrection;
        }
        if (std::abs (correctionBrute) < 1e-9)
            correctionBrute = 0.0;

        correction = correctionBrute * poidsActif[i + 1];
        const double a = poidsAutoGain[i];
        gainApplique = ((1.0 - a) * pousseeDb[i] + a * correctionBrute) * poidsActif[i + 1];
        appoints[i] = gainApplique;
    }

    etatReference.ranger (etatsReference);
    for (int chemin = 0; chemin < 2; ++chemin)
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 2; ++k)
                disperser (ponderation[chemin][s][k], etatsPonderation[chemin][0][s][k], etatsPonderation[chemin][1][s][k]);
}

template void Tranche::gainsAutomatiques<double> (int, double*);
template void Tranche::gainsAutomatiques<Paire> (int, double*);
