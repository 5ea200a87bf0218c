/*
 * Turns switch positions and gains in dB into the coefficients of the equaliser's stages, and
 * computes the complex response that finished coefficients give. concevoirSiChange redesigns a
 * bank only when its inputs differ from those recorded at the last design. reponseBanc reads the
 * bank alone, so its result includes the detuning of a second channel.
 */
#include "tranche/filtres/Banc.h"

#include "tranche/calcul/Elementaires.h"
#include "tranche/calcul/Transcendantes.h"

#include <algorithm>
#include <cmath>

const double frequencesPasseHaut[5] = { 0.0, 50.0, 80.0, 160.0, 300.0 };
const double frequencesGrave[4] = { 35.0, 60.0, 110.0, 220.0 };
const double frequencesMedium[6] = { 360.0, 700.0, 1600.0, 3200.0, 4800.0, 7200.0 };

bool memesSelections (const SelectionBanc& a, const SelectionBanc& b)
{
    return a.passeHaut == b.passeHaut && a.freqGrave == b.freqGrave && a.freqMedium == b.freqMedium;
}

bool ConceptionBanc::operator== (const ConceptionBanc& autre) const
{
    return memesSelections (selection, autre.selection) && gains[0] == autre.gains[0] && gains[1] == autre.gains[1]
           && gains[2] == autre.gains[2] && frequence == autre.frequence;
}

void concevoirSiChange (Banc& banc, ConceptionBanc& faite, const ConceptionBanc& voulue, bool secondCanal)
{
    // secondCanal is not part of the comparison, so a bank and its record must stay with one
    // channel.
    if (faite == voulue)
        return;
    banc = concevoirBanc (voulue.selection, voulue.gains[0], voulue.gains[1], voulue.gains[2], voulue.frequence, secondCanal);
    faite = voulue;
}

double qMedium (double gainDb)
{
    // The sign of the gain is ignored: 0 dB gives 0.65, +9 or -9 dB 0.725, and 18 dB or more 0.80.
    return 0.65 + 0.15 * std::min (std::abs (gainDb) / 18.0, 1.0);
}

Banc concevoirBanc (const SelectionBanc& selection, double gainGrave, double gainMedium, double gainAigu,
                    double frequence, bool secondCanal)
{
    const double kF = secondCanal ? 1.008 : 1.0;
    const double kG = secondCanal ? 1.015 : 1.0;
    const double fs = frequence;
    Banc b;

    // A high-pass that is off is still designed (at 50 Hz) and not applied.
    b.passeHautActif = selection.passeHaut > 0;
    {
        const double f = std::min (0.49 * fs, kF * frequencesPasseHaut[std::clamp (selection.passeHaut, 1, 4)]);
        const double g = prewarp (fs, f);
        b.coefPasseHaut = g / (1.0 + g);
        b.gPasseHaut = g;
        // With k = 1 the mix is input - band - low, a resonant high-pass that, after the one-pole,
        // makes a third-order Butterworth.
        b.svfPasseHaut = coefsSvf (g, 1.0, 1.0, -1.0, -1.0);
    }
    {
        // A is the square root of the linear gain, as the shelf reaches 1 + (A * A - 1) at low
        // frequencies.
        const double A = puissanceDix (kG * gainGrave / 40.0);
        const double f = std::min (0.49 * fs, kF * frequencesGrave[selection.freqGrave]);
        // Dividing by sqrt (A) puts f where the shelf has half its gain in dB.
        const double g = prewarp (fs, f) / std::sqrt (A);
        const double k = 1.0 / 1.15;
        b.svfGrave = coefsSvf (g, k, 1.0, k * (A - 1.0), A * A - 1.0);
    }
    {
        const double A = puissanceDix (kG * gainMedium / 40.0);
        const double Q = qMedium (gainMedium);
        const double f = std::min (0.45 * fs, kF * frequencesMedium[selection.freqMedium]);
        const double w0 = 2.0 * pi * f / fs;
        // The bilinear transform narrows a bell near fs / 2; w0 / sin (w0) grows there and lowers
        // Qd to make up for it. The 0.45 fs limit keeps sin (w0) away from 0.
        const double unSurDeuxQd = sinusHyperbolique (argumentSinusHyperbolique (1.0 / (2.0 * Q)) * w0 / sinus (w0));
        const double Qd = 1.0 / (2.0 * unSurDeuxQd);
        const double k = 1.0 / (Qd * A);
        const double g = prewarp (fs, f);
        b.svfMedium = coefsSvf (g, k, 1.0, k * (A * A - 1.0), 0.0);
    }
    {
        const double Ah = puissanceDix (kG * gainAigu / 20.0);
        const double f = std::min (0.45 * fs, kF * frequenceAigu);
        const double gs = tangente (pi * f / fs) * std::sqrt (Ah);
        b.gAigu = gs;
        b.coefAigu = gs / (1.0 + gs);
        b.gainAiguLineaire = Ah;
    }
    return b;
}

std::complex<double> reponseBanc (const Banc& banc, double f, double fs, int section)
{
    // Stopping short of fs / 2 keeps the tangent finite.
    const double w = std::tan (pi * std::min (0.4999 * fs, std::max (f, 0.0)) / fs);
    std::complex<double> H = 1.0;

    // Section 0 with the high-pass off leaves H at 1.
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
