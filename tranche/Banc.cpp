/*
 * Turns equaliser settings into filter coefficients, runs samples through them and computes the
 * matching frequency response. concevoirBanc fills a Banc that filtrerSections and reponseBanc
 * only read; the memory between samples lives in the caller's EtatBanc, so a new design can take
 * over without resetting it. The signal passes the high-pass, low shelf, mid bell, then high
 * shelf.
 */
#include "tranche/Banc.h"

#include "tranche/Elementaires.h"

#include <algorithm>
#include <cmath>

const double frequencesPasseHaut[5] = { 0.0, 50.0, 80.0, 160.0, 300.0 };
const double frequencesGrave[4] = { 35.0, 60.0, 110.0, 220.0 };
const double frequencesMedium[6] = { 360.0, 700.0, 1600.0, 3200.0, 4800.0, 7200.0 };

bool memesSelections (const SelectionBanc& a, const SelectionBanc& b)
{
    return a.passeHaut == b.passeHaut && a.freqGrave == b.freqGrave && a.freqMedium == b.freqMedium;
}

// Q depends on the size of the gain, not its sign: 0.65 at 0 dB, 0.725 at 9 dB, 0.80 from 18 dB
// up.
double qMedium (double gainDb)
{
    return 0.65 + 0.15 * std::min (std::abs (gainDb) / 18.0, 1.0);
}

Banc concevoirBanc (const SelectionBanc& selection, double gainGrave, double gainMedium, double gainAigu,
                    double frequence, bool secondCanal)
{
    // The second channel is slightly offset: 360 Hz becomes 362.88 Hz, and 10 dB becomes 10.15 dB.
    const double kF = secondCanal ? 1.008 : 1.0;
    const double kG = secondCanal ? 1.015 : 1.0;
    const double fs = frequence;
    Banc b;

    // A high-pass that is off is still designed (at 50 Hz) and not applied.
    b.passeHautActif = selection.passeHaut > 0;
    {
        const double f = std::min (0.49 * fs, kF * frequencesPasseHaut[std::clamp (selection.passeHaut, 1, 4)]);
        const double g = std::tan (pi * f / fs);
        b.coefPasseHaut = g / (1.0 + g);
        b.gPasseHaut = g;
        // With k = 1 and the one-pole ahead of it, this completes a third-order Butterworth
        // high-pass.
        b.svfPasseHaut = coefsSvf (g, 1.0, 1.0, -1.0, -1.0);
    }
    {
        // A is the square root of the linear gain, so the shelf reaches A * A at DC.
        const double A = std::pow (10.0, kG * gainGrave / 40.0);
        const double f = std::min (0.49 * fs, kF * frequencesGrave[selection.freqGrave]);
        const double g = std::tan (pi * f / fs) / std::sqrt (A);
        const double k = 1.0 / 1.15;
        b.svfGrave = coefsSvf (g, k, 1.0, k * (A - 1.0), A * A - 1.0);
    }
    {
        const double A = std::pow (10.0, kG * gainMedium / 40.0);
        const double Q = qMedium (gainMedium);
        const double f = std::min (0.45 * fs, kF * frequencesMedium[selection.freqMedium]);
        const double w0 = 2.0 * pi * f / fs;
        // Widens the band to offset the bilinear transform's narrowing towards fs / 2; at low w0
        // the ratio tends to 1 and Qd to Q.
        const double unSurDeuxQd = std::sinh (std::asinh (1.0 / (2.0 * Q)) * w0 / std::sin (w0));
        const double Qd = 1.0 / (2.0 * unSurDeuxQd);
        const double k = 1.0 / (Qd * A);
        const double g = std::tan (pi * std::min (f, 0.49 * fs) / fs);
        b.svfMedium = coefsSvf (g, k, 1.0, k * (A * A - 1.0), 0.0);
    }
    {
        const double Ah = std::pow (10.0, kG * gainAigu / 20.0);
        const double f = std::min (0.45 * fs, kF * frequenceAigu);
        // The sqrt (Ah) factor places half the shelf's dB gain at f.
        const double gs = std::tan (pi * f / fs) * std::sqrt (Ah);
        b.gAigu = gs;
        b.coefAigu = gs / (1.0 + gs);
        b.gainAiguLineaire = Ah;
    }
    return b;
}

double filtrerSections (const Banc& precedent, const Banc& courant, EtatBanc& etat, double x, double u)
{
    // Both high-pass filters run even when bypassed, so their states keep following the input.
    const double lp1 = filtrerUnPole (courant.coefPasseHaut, etat.unPole, x);
    const double h1 = x - lp1;
    const auto& hp = courant.svfPasseHaut;
    const double h = filtrerSvfDirect (hp, etat.passeHaut, h1, hp.m0, hp.m1, hp.m2);
    double y = courant.passeHautActif ? h : x;

    y = filtrerSvf (precedent.svfGrave, courant.svfGrave, etat.grave, y, u);
    y = filtrerSvf (precedent.svfMedium, courant.svfMedium, etat.medium, y, u);

    // u runs from 0 (precedent) to 1 (courant); the high-pass above does not glide.
    const double G = precedent.coefAigu + (courant.coefAigu - precedent.coefAigu) * u;
    const double lp = filtrerUnPole (G, etat.aigu, y);
    const double Ah = precedent.gainAiguLineaire + (courant.gainAiguLineaire - precedent.gainAiguLineaire) * u;
    return (1.0 - Ah) * lp + Ah * y;
}

double Banc::filtrer (const Banc& banc, EtatBanc& etat, double x)
{
    return filtrerSections (banc, banc, etat, x, 1.0);
}

// A negative section gives the whole product, 0 to 3 a single filter in signal order.
std::complex<double> reponseBanc (const Banc& banc, double f, double fs, int section)
{
    // Staying below fs / 2 keeps the tangent finite.
    const double w = std::tan (pi * std::min (0.4999 * fs, std::max (f, 0.0)) / fs);
    std::complex<double> H = 1.0;

    if (section <= 0 && banc.passeHautActif)
    {
        const auto& hp = banc.svfPasseHaut;
        H = (1.0 - reponseUnPole (w, banc.gPasseHaut)) * reponseSvf (hp, w, 1.0, -hp.k, -1.0);
    }
    if (section < 0 || section == 1)
        H *= reponseSvf (banc.svfGrave, w, banc.svfGrave.m0, banc.svfGrave.m1, banc.svfGrave.m2);
    if (section < 0 || section == 2)
        H *= reponseSvf (banc.svfMedium, w, banc.svfMedium.m0, banc.svfMedium.m1, banc.svfMedium.m2);
    if (section < 0 || section == 3)
    {
        const double Ah = banc.gainAiguLineaire;
        H *= Ah + (1.0 - Ah) * reponseUnPole (w, banc.gAigu);
    }
    return H;
}
