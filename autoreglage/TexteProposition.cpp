/*
 * Writes a proposal as one line of French text. texteProposition gathers the equaliser moves that
 * do something, adds the preamplifier part from textePreampli, and joins them behind the category
 * name. The proposal is only read, so its gain and colour must already be decided.
 */
#include "autoreglage/TexteProposition.h"

#include "processor/Textes.h"
#include "tranche/filtres/Banc.h"

#include <cmath>

namespace morvane::autoreglage
{
namespace
{
template <size_t N>
double frequenceDe (const double (&table)[N], int indice)
{
    // The index is limited to the table, so an out-of-range setting shows the nearest entry.
    return table[(size_t) juce::jlimit (0, (int) N - 1, indice)];
}

juce::String textePreampli (const Proposition& p)
{
    const juce::String g (juce::roundToInt (p.gain));
    const juce::String entree = p.micro ? "MIC " + g : (p.gain > 0.5 ? "LINE +" + g : "LINE " + g);
    // Decibels to a percentage of amplitude: −40 dB gives 1, shown with one decimal, and −20 dB
    // gives 10, shown with none.
    const double pourcent = 100.0 * std::pow (10.0, p.couleurPrevue / 20.0);
    return entree + " (" + texteNombre (pourcent, pourcent < 10.0 ? 1 : 0) + " % de couleur"
           + (p.auMaximum ? texteUtf8 (", au maximum prévu") : juce::String()) + ")";
}
} // namespace

juce::String texteFrequence (double frequence)
{
    if (frequence >= 1000.0)
        return texteNombre (frequence / 1000.0, 1) + " kHz";
    return texteNombre (frequence, 0) + " Hz";
}

juce::String texteDecibels (double valeur)
{
    const juce::String signe = valeur > 0.0 ? juce::String ("+") : (valeur < 0.0 ? texteUtf8 ("−") : juce::String());
    // The number is formatted from the magnitude, so the sign chosen above is the only one.
    return signe + juce::String (juce::roundToInt (std::abs (valeur))) + " dB";
}

juce::String texteProposition (const Proposition& p)
{
    const Reglages& r = p.consigne.reglages;
    juce::StringArray elements;

    if (r.passeHaut >= 1)
        elements.add ("High Pass " + texteFrequence (frequenceDe (frequencesPasseHaut, r.passeHaut)));
    // Gains from the rules are whole decibels, so this threshold drops just the zeros.
    if (std::abs (r.gainGrave) > 0.4f)
        elements.add ("Low " + texteFrequence (frequenceDe (frequencesGrave, r.freqGrave)) + " " + texteDecibels (r.gainGrave));
    if (std::abs (r.gainMedium) > 0.4f)
        elements.add ("Mid " + texteFrequence (frequenceDe (frequencesMedium, r.freqMedium)) + " " + texteDecibels (r.gainMedium));
    if (std::abs (r.gainAigu) > 0.4f)
        elements.add ("High " + texteDecibels (r.gainAigu));
    elements.add (textePreampli (p));

    return texteUtf8 (nomCategorie (p.categorie)) + (p.nomReconnu ? juce::String() : texteUtf8 (" (d'après le son)"))
           + texteUtf8 (" → ") + elements.joinIntoString (texteUtf8 (" · ")) + texteUtf8 (", volume compensé");
}
} // namespace morvane::autoreglage
