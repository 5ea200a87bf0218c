/*
 * Works out the curve from the filter formulas instead of running samples, and leaves the chain
 * untouched. The fixed filters take the coefficients that `preparer` left in the members; the
 * equaliser is designed afresh from the settings given, so the curve shows their targets and not
 * controls still gliding.
 */
#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>
#include <complex>

double Tranche::reponseDb (const Reglages& reglages, int section, double frequenceHz) const
{
    std::complex<double> H = 1.0;

    if (section == 4)
    {
        // The fixed filters exist once prepared; before that the curve is flat.
        if (! reglages.actif || ! estPrepare)
            return 0.0;

        const double Ft = facteur * frequence;
        // Prewarped for the bilinear transform; the cap at 0.4999 Ft keeps the argument short of
        // pi / 2, where the tangent blows up.
        const double w = std::tan (pi * std::min (0.4999 * Ft, frequenceHz) / Ft);
        const auto jx = [w] (double g) { return std::complex<double> (0.0, w / g); };
        const auto passeBas = [&] (const CoefsSvf& c) { const auto s = jx (c.g); return 1.0 / (s * s + c.k * s + 1.0); };

        const auto s4 = jx (std::tan (4.0 * pi / Ft));
        const auto s8 = jx (svfPasseHaut8.g);
        H = s4 / (1.0 + s4) * (s8 * s8 / (s8 * s8 + svfPasseHaut8.k * s8 + 1.0))
            * passeBas (svfPasseBas1) * passeBas (svfPasseBas2);
    }
    else
    {
        if (! reglages.eq)
            return 0.0;

        SelectionBanc selection;
        selection.passeHaut = std::clamp (reglages.passeHaut, 0, plages::passeHaut.dernier());
        selection.freqGrave = std::clamp (reglages.freqGrave, 0, plages::freqGrave.dernier());
        selection.freqMedium = std::clamp (reglages.freqMedium, 0, plages::freqMedium.dernier());
        const auto banc = concevoirBanc (selection, bornerPlage (reglages.gainGrave, plages::gainGrave),
                                         bornerPlage (reglages.gainMedium, plages::gainMedium),
                                         bornerPlage (reglages.gainAigu, plages::gainAigu), 2.0 * frequence, false);
        H = reponseBanc (banc, frequenceHz, 2.0 * frequence, section);
    }

    // The floor keeps the logarithm finite: at 0 Hz the fixed high-passes give 0, which reads as
    // -300 dB.
    return 20.0 * std::log10 (std::max (std::abs (H), 1e-15));
}

double Tranche::reponseCourbeDb (const Reglages& reglages, double frequenceHz) const
{
    // Filters in series multiply, so their decibels add.
    return reponseDb (reglages, 4, frequenceHz) + (reglages.eq ? reponseDb (reglages, -1, frequenceHz) : 0.0);
}
