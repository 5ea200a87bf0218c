/*
 * Checks the parameters as a host sees them: their order and defaults, the identifiers that find
 * them, the text shown for a plain value, and the refusal of non-numbers. Values go in through
 * hote, by plain text or as normalised numbers, and come back as the text of the hosted parameter.
 * After a change the tests run the message queue before they read the result.
 */
#include "tests/vst3/PluginCharge.h"

#include <limits>

namespace
{
using ParametresVst3 = PluginCharge;

// The step count JUCE reports for a parameter without discrete steps. The gains report it even
// though their values snap to a grid, as TextesDesValeurs shows.
constexpr int continu = std::numeric_limits<int>::max();

TEST_F (ParametresVst3, OrdreNomsDefautsEtPas)
{
    const struct { const char* nom; const char* defaut; const char* label; int pas; } attendus[] = {
        { "Mic / Line", "Line", "", 2 },
        { "Line Gain", "0", "dB", continu },
        { "Mic Gain", "+40", "dB", continu },
        { "High Gain", "0", "dB", continu },
        { "Mid Freq", "1.6 kHz", "", 6 },
        { "Mid Gain", "0", "dB", continu },
        { "Low Freq", "110 Hz", "", 4 },
        { "Low Gain", "0", "dB", continu },
        { "High Pass", "Off", "", 5 },
        { "EQ In", "On", "", 2 },
        { "Phase", "Off", "", 2 },
        { "Auto Gain", "On", "", 2 },
        { "Output", "0.0", "dB", continu },
        { "Bypass", "Off", "", 2 },
    };

    const auto& liste = plugin().getParameters();
    // The loop indexes attendus by position in the plug-in's list, so a different count must stop
    // the test here.
    ASSERT_EQ (liste.size(), (int) std::size (attendus));
    for (int i = 0; i < liste.size(); ++i)
    {
        const auto* p = liste[i];
        const auto& a = attendus[i];
        EXPECT_EQ (p->getName (128), a.nom) << i;
        EXPECT_EQ (p->getText (p->getDefaultValue(), 128), a.defaut) << a.nom;
        // Nothing has been set in this test, so the current value must still read as the default.
        EXPECT_EQ (p->getCurrentValueAsText(), a.defaut) << a.nom;
        EXPECT_EQ (p->getLabel(), a.label) << a.nom;
        EXPECT_EQ (p->getNumSteps(), a.pas) << a.nom;
        EXPECT_TRUE (p->isAutomatable()) << a.nom;
    }
    // Bypass comes last, after the thirteen parameters that IdentifiantsDuWrapper looks up by
    // position.
    EXPECT_EQ (plugin().getBypassParameter(), liste.getLast());
}

TEST_F (ParametresVst3, IdentifiantsDuWrapper)
{
    const char* ids[] = { "entree", "gainLigne", "gainMicro", "gainAigu", "freqMedium", "gainMedium", "freqGrave",
                          "gainGrave", "passeHaut", "eq", "phase", "autoGain", "sortie" };
    // Compares pointers: looking up an identifier must give the very object at that position, so
    // ids has to follow the order of the list. For example ids[2], gainMicro, is the row named Mic
    // Gain above.
    for (int i = 0; i < (int) std::size (ids); ++i)
        EXPECT_EQ (hote->parametre (ids[i]), plugin().getParameters()[i]) << ids[i];
}

// Value texts the host shows, from plain values: the host asks the plug-in to
// parse the plain value and to write the resulting normalised value back.
TEST_F (ParametresVst3, TextesDesValeurs)
{
    // Some rows test rounding: 0.26 shows as +0.5, 7.5 on gainLigne as +10, and -0.2 as 0.0
    // without a minus sign. Others test clamping: 1000 on gainMicro stops at +80. For a choice the
    // plain value is an index from 0, so 4 on passeHaut is the last of its five steps.
    const struct { const char* id; const char* brut; const char* texte; } cas[] = {
        { "sortie", "0.5", "+0.5" },   { "sortie", "0", "0.0" },     { "sortie", "2.5", "+2.5" },
        { "sortie", "-0.5", "-0.5" },  { "sortie", "-30", "-30.0" }, { "sortie", "10", "+10.0" },
        { "sortie", "0.26", "+0.5" },  { "sortie", "-0.2", "0.0" },
        { "gainAigu", "-16", "-16" },  { "gainAigu", "16", "+16" },  { "gainMedium", "3", "+3" },
        { "gainGrave", "0", "0" },     { "gainMedium", "-18", "-18" },
        { "gainMicro", "45", "+45" },  { "gainLigne", "-5", "-5" },  { "gainLigne", "7.5", "+10" },
        { "gainMicro", "1000", "+80" }, { "gainLigne", "-40", "-10" },
        { "passeHaut", "4", "300 Hz" }, { "freqMedium", "5", "7.2 kHz" }, { "freqGrave", "0", "35 Hz" },
        { "entree", "1", "Mic" },       { "eq", "0", "Off" },         { "autoGain", "1", "On" },
    };
    for (const auto& c : cas)
    {
        ASSERT_TRUE (hote->regler (c.id, c.brut)) << c.id;
        pomperMessages (5);
        EXPECT_EQ (hote->parametre (c.id)->getCurrentValueAsText(), c.texte) << c.id << " = " << c.brut;
    }
}

// Nothing a host hands over can leave a parameter holding NaN: a typed "nan"
// or "inf", or a NaN normalised value, changes nothing.
TEST_F (ParametresVst3, NonNombresRefuses)
{
    ASSERT_TRUE (hote->preparer (48000.0, 512, 2));
    // Both values differ from the defaults, +40 and 0.0, so a fall back to the default would fail
    // the test as well.
    ASSERT_TRUE (hote->regler ("gainMicro", "55"));
    ASSERT_TRUE (hote->regler ("sortie", "-3"));
    pomperMessages (5);

    auto* micro = hote->parametre ("gainMicro");
    auto* sortie = hote->parametre ("sortie");
    for (const char* texte : { "nan", "NaN", "inf", "-inf" })
    {
        const float normalise = micro->getValueForText (texte);
        EXPECT_TRUE (std::isfinite (normalise)) << texte;
        // The parsed result is really set, so +55 survives the loop only if the parser answers a
        // non-number with a value that leaves the parameter where it was.
        micro->setValueNotifyingHost (normalise);
    }
    // This route skips the text parser and hands NaN over directly as the normalised value.
    sortie->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    pomperMessages (5);

    // VST3 delivers parameter changes to the processor along with a process call, so a block has
    // to run before the state is saved.
    juce::AudioBuffer<float> audio (2, 2048);
    audio.clear();
    hote->traiter (audio);
    pomperMessages (5);

    // The plug-in's own state is the judge: it holds what it was given last.
    hote->chargerEtat (hote->sauverEtat());
    pomperMessages (5);
    EXPECT_EQ (micro->getCurrentValueAsText(), "+55");
    EXPECT_EQ (sortie->getCurrentValueAsText(), "-3.0");
}
} // namespace
