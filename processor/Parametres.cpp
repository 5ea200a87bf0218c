/*
 * Declares the plug-in's parameters and reads them back as one settings snapshot. Both sides rely
 * on the same order: a parameter's position in the layout is its index in the raw values and in
 * the table of defaults. Reading replaces non-finite values by defaults, rounds gains to their
 * steps and limits choice indices, so the snapshot's users need not repeat it.
 */
#include "processor/ConsoleProcessor.h"
#include "processor/ParametreFini.h"
#include "processor/Plages.h"

#include <cmath>

namespace
{
using namespace plages;

// Layout order: host indices 0..12 and indices into valeursBrutes.
constexpr float defautsBruts[13] = { (float) entree.defaut, gainLigne.defaut, gainMicro.defaut, gainAigu.defaut,
                                     (float) freqMedium.defaut, gainMedium.defaut, (float) freqGrave.defaut,
                                     gainGrave.defaut, (float) passeHaut.defaut, eq ? 1.0f : 0.0f,
                                     phase ? 1.0f : 0.0f, autoGain ? 1.0f : 0.0f, sortie.defaut };

juce::ParameterID ident (const char* nom) { return { nom, 1 }; }

// The index picks both the live value and its default, so a NaN or an infinity is replaced by the
// default of the same parameter.
float brut (const std::vector<std::atomic<float>*>& valeurs, int i)
{
    const float v = valeurs[(size_t) i]->load();
    return std::isfinite (v) ? v : defautsBruts[i];
}

// Rounds, then limits to 0..maxi: with maxi 4, 2.7 gives 3 and 9 gives 4. Comparing before the
// cast matters, since converting an out-of-range float to int is undefined; v must not be NaN,
// which brut ensures.
int indice (float v, int maxi)
{
    const float r = std::nearbyint (v);
    return r < 0.0f ? 0 : (r > (float) maxi ? maxi : (int) r);
}

// Negative zero equals zero, so it takes the first branch and loses its sign. Rounding -0.3 to a
// step of 1 produces such a zero.
float sansMoinsZero (float x) { return x == 0.0f ? 0.0f : x; }

// The nearest step of the range (not limited to it).
float auPas (float v, const Plage& p) { return std::roundf (v / p.pas) * p.pas; }

juce::String texteEntierSigne (float v)
{
    // The sign is chosen after rounding, so 0.4 reads "0" and not "+0".
    const int n = (int) std::nearbyint (v);
    return n > 0 ? "+" + juce::String (n) : juce::String (n);
}
} // namespace

juce::String ConsoleProcessor::texteValeurGainEq (float valeur, int)
{
    return texteEntierSigne (valeur);
}

juce::String ConsoleProcessor::texteValeurGainPreampli (float valeur, int)
{
    return texteEntierSigne (valeur);
}

juce::String ConsoleProcessor::texteValeurSortie (float valeur, int)
{
    // With one decimal, 0.04 prints as 0.0 and takes no plus, while 0.5 reads "+0.5".
    const juce::String t (valeur, 1, false);
    return valeur > 0.04f ? "+" + t : t;
}

juce::AudioProcessorValueTreeState::ParameterLayout ConsoleProcessor::creerParametres()
{
    const auto attributsEq = juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (texteValeurGainEq);
    const auto attributsPreampli = juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (texteValeurGainPreampli);
    const auto attributsSortie = juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (texteValeurSortie);

    auto reel = [] (const char* id, const char* nom, const Plage& p, const juce::AudioParameterFloatAttributes& attributs)
    {
        return std::make_unique<ParametreReel> (ident (id), nom, juce::NormalisableRange<float> (p.bas, p.haut, p.pas), p.defaut, attributs);
    };
    auto choix = [] (const char* id, const char* nom, const Choix& c)
    {
        return std::make_unique<ParametreChoix> (ident (id), nom, juce::StringArray (c.textes, c.nombre), c.defaut);
    };
    auto bascule = [] (const char* id, const char* nom, bool defaut)
    {
        return std::make_unique<ParametreBascule> (ident (id), nom, defaut);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout l;
    // Inserting a parameter anywhere but at the end shifts the indices after it, and both
    // defautsBruts and lireReglages must then follow.
    l.add (choix ("entree", "Mic / Line", entree),
           reel ("gainLigne", "Line Gain", gainLigne, attributsPreampli),
           reel ("gainMicro", "Mic Gain", gainMicro, attributsPreampli),
           reel ("gainAigu", "High Gain", gainAigu, attributsEq),
           choix ("freqMedium", "Mid Freq", freqMedium),
           reel ("gainMedium", "Mid Gain", gainMedium, attributsEq),
           choix ("freqGrave", "Low Freq", freqGrave),
           reel ("gainGrave", "Low Gain", gainGrave, attributsEq),
           choix ("passeHaut", "High Pass", passeHaut),
           bascule ("eq", "EQ In", eq),
           bascule ("phase", "Phase", phase),
           bascule ("autoGain", "Auto Gain", autoGain),
           reel ("sortie", "Output", sortie, attributsSortie));
    return l;
}

Reglages ConsoleProcessor::lireReglages() const
{
    Reglages r;
    const auto& v = valeursBrutes;
    // The raw value is the choice's index, 0 for Line and 1 for Mic, so the threshold lies
    // halfway.
    r.micro = brut (v, 0) > 0.5f;
    // With a step of 5, 12 becomes 10 and 13 becomes 15. The range is not enforced here;
    // pousseePreampli limits both preamplifier gains itself.
    r.gainLigne = auPas (brut (v, 1), gainLigne);
    r.gainMicro = auPas (brut (v, 2), gainMicro);
    r.passeHaut = indice (brut (v, 8), passeHaut.dernier());
    r.freqGrave = indice (brut (v, 6), freqGrave.dernier());
    r.gainGrave = sansMoinsZero (auPas (brut (v, 7), gainGrave));
    r.freqMedium = indice (brut (v, 4), freqMedium.dernier());
    r.gainMedium = sansMoinsZero (auPas (brut (v, 5), gainMedium));
    r.gainAigu = sansMoinsZero (auPas (brut (v, 3), gainAigu));
    r.eq = brut (v, 9) > 0.5f;
    r.phase = brut (v, 10) > 0.5f;
    r.autoGain = brut (v, 11) > 0.5f;
    r.sortie = sansMoinsZero (auPas (brut (v, 12), sortie));
    return r;
}
