/*
 * Turns the preamplifier gain in use, limited to its range, into one drive figure.
 */
#include "processor/Reglages.h"

#include <algorithm>

double pousseePreampli (bool micro, double gainLigneDb, double gainMicroDb)
{
    using plages::gainLigne;
    using plages::gainMicro;
    // A mic gain of 60 gives (60 - 20) * 0.3 + 8 = 20 dB.
    if (micro)
        return (std::min (std::max (gainMicroDb, (double) gainMicro.bas), (double) gainMicro.haut) - gainMicro.bas) * 0.3 + 8.0;

    return std::min (std::max (gainLigneDb, (double) gainLigne.bas), (double) gainLigne.haut);
}

double Reglages::poussee() const
{
    return pousseePreampli (micro, gainLigne, gainMicro);
}
