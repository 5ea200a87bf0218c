/*
 * Formats numbers for the editor, rounding before the sign is chosen so that sign and digits
 * agree.
 */
#include "editor/Textes.h"

#include <cmath>

namespace
{
const char* const moins = "\xe2\x88\x92";
}

juce::String texteSigne (double x, int n)
{
    const double m = std::pow (10.0, n);
    // With one decimal, -0.04 rounds to a negative zero, which fails both sign tests below and
    // comes out as "0,0".
    const double v = std::round (m * x) / m;
    const juce::String chiffres = texteNombre (std::abs (v), n);
    if (v > 0.0)
        return "+" + chiffres;
    if (v < 0.0)
        return texteUtf8 (moins) + chiffres;
    return chiffres;
}

juce::String texteGainEntree (bool micro, double gain)
{
    const int k = juce::roundToInt (gain);
    if (micro)
        return "MIC " + juce::String (k);
    if (k > 0)
        return "LINE +" + juce::String (k);
    if (k < 0)
        return "LINE " + texteUtf8 (moins) + juce::String (-k);
    return "LINE 0";
}

juce::String textePourcent (double niveauDb)
{
    // For example, -6 dB gives 50.1 % with one decimal, and -46 dB gives 0.50 % with two.
    const double p = std::pow (10.0, niveauDb / 20.0) * 100.0;
    if (p < 0.01)
        return "< 0,01 %";
    return texteNombre (p, p < 1.0 ? 2 : 1) + " %";
}

juce::StringArray tableauDeTextes (std::initializer_list<const char*> textes)
{
    juce::StringArray tableau;
    for (const char* t : textes)
        tableau.add (texteUtf8 (t));
    return tableau;
}
