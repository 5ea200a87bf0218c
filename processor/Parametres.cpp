#include "processor/ConsoleProcessor.h"
#include "processor/ParametreFini.h"

#include <cmath>

namespace
{
// Layout order: host indices 0..12 and indices into valeursBrutes.
constexpr float defautsBruts[13] = { 0, 0, 40, 0, 2, 0, 2, 0, 0, 1, 0, 1, 0 };

juce::ParameterID ident (const char* nom) { return { nom, 1 }; }

float brut (const std::vector<std::atomic<float>*>& valeurs, int i)
{
    const float v = valeurs[(size_t) i]->load();
    return std::isfinite (v) ? v : defautsBruts[i];
}

int indice (float v, int maxi)
{
    const float r = std::nearbyint (v);
    return r < 0.0f ? 0 : (r > (float) maxi ? maxi : (int) r);
}

float sansMoinsZero (float x) { return x == 0.0f ? 0.0f : x; }

juce::String texteEntierSigne (float v)
{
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
    const juce::String t (valeur, 1, false);
    return valeur > 0.04f ? "+" + t : t;
}

juce::AudioProcessorValueTreeState::ParameterLayout ConsoleProcessor::creerParametres()
{
    const auto attributsEq = juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (texteValeurGainEq);
    const auto attributsPreampli = juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (texteValeurGainPreampli);
    const auto attributsSortie = juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (texteValeurSortie);

    auto reel = [] (const char* id, const char* nom, float bas, float haut, float pas, float defaut,
                    const juce::AudioParameterFloatAttributes& attributs)
    {
        return std::make_unique<ParametreReel> (ident (id), nom, juce::NormalisableRange<float> (bas, haut, pas), defaut, attributs);
    };
    auto choix = [] (const char* id, const char* nom, const juce::StringArray& textes, int defaut)
    {
        return std::make_unique<ParametreChoix> (ident (id), nom, textes, defaut);
    };
    auto bascule = [] (const char* id, const char* nom, bool defaut)
    {
        return std::make_unique<ParametreBascule> (ident (id), nom, defaut);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (choix ("entree", "Mic / Line", { "Line", "Mic" }, 0),
           reel ("gainLigne", "Line Gain", -10.0f, 20.0f, 5.0f, 0.0f, attributsPreampli),
           reel ("gainMicro", "Mic Gain", 20.0f, 80.0f, 5.0f, 40.0f, attributsPreampli),
           reel ("gainAigu", "High Gain", -16.0f, 16.0f, 1.0f, 0.0f, attributsEq),
           choix ("freqMedium", "Mid Freq", { "360 Hz", "700 Hz", "1.6 kHz", "3.2 kHz", "4.8 kHz", "7.2 kHz" }, 2),
           reel ("gainMedium", "Mid Gain", -18.0f, 18.0f, 1.0f, 0.0f, attributsEq),
           choix ("freqGrave", "Low Freq", { "35 Hz", "60 Hz", "110 Hz", "220 Hz" }, 2),
           reel ("gainGrave", "Low Gain", -16.0f, 16.0f, 1.0f, 0.0f, attributsEq),
           choix ("passeHaut", "High Pass", { "Off", "50 Hz", "80 Hz", "160 Hz", "300 Hz" }, 0),
           bascule ("eq", "EQ In", true),
           bascule ("phase", "Phase", false),
           bascule ("autoGain", "Auto Gain", true),
           reel ("sortie", "Output", -30.0f, 10.0f, 0.5f, 0.0f, attributsSortie));
    return l;
}

Reglages ConsoleProcessor::lireReglages() const
{
    Reglages r;
    const auto& v = valeursBrutes;
    r.micro = brut (v, 0) > 0.5f;
    r.gainLigne = std::roundf (brut (v, 1) / 5.0f) * 5.0f;
    r.gainMicro = std::roundf (brut (v, 2) / 5.0f) * 5.0f;
    r.passeHaut = indice (brut (v, 8), 4);
    r.freqGrave = indice (brut (v, 6), 3);
    r.gainGrave = sansMoinsZero (std::roundf (brut (v, 7)));
    r.freqMedium = indice (brut (v, 4), 5);
    r.gainMedium = sansMoinsZero (std::roundf (brut (v, 5)));
    r.gainAigu = sansMoinsZero (std::roundf (brut (v, 3)));
    r.eq = brut (v, 9) > 0.5f;
    r.phase = brut (v, 10) > 0.5f;
    r.autoGain = brut (v, 11) > 0.5f;
    r.sortie = sansMoinsZero (std::roundf (brut (v, 12) * 2.0f) * 0.5f);
    return r;
}
