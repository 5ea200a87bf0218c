/*
 * Checks the way from stored parameter values to the settings the processor works with. The
 * ReglagesBruts tests write straight into valeursBrutes, then call lireReglages() and compare the
 * rounded and limited result, or the drive that poussee() derives from it. The remaining tests
 * come from the host's side: the texts it displays, the values and typed texts it submits, and the
 * channel layouts it proposes.
 */
#include "processor/ConsoleProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The position in identifiants is also the index into valeursBrutes. An unknown name gives -1,
// which brut() would turn into a huge index, so its callers must pass existing names.
int indiceDe (const char* id)
{
    for (int i = 0; i < ConsoleProcessor::nbParametres; ++i)
        if (juce::String (ConsoleProcessor::identifiants[i]) == id)
            return i;
    return -1;
}

class ReglagesBruts : public testing::Test
{
protected:
    // Writes a raw value as the framework stores it, bypassing the
    // parameter's own limits, as a misbehaving path could.
    void brut (const char* id, float v) { p.valeursBrutes[(size_t) indiceDe (id)]->store (v); }

    ConsoleProcessor p;
};

TEST_F (ReglagesBruts, InstanceNeuve)
{
    const auto r = p.lireReglages();
    EXPECT_FALSE (r.micro);
    EXPECT_EQ (r.gainLigne, 0.0f);
    EXPECT_EQ (r.gainMicro, 40.0f);
    EXPECT_EQ (r.gainAigu, 0.0f);
    EXPECT_EQ (r.freqMedium, 2);
    EXPECT_EQ (r.gainMedium, 0.0f);
    EXPECT_EQ (r.freqGrave, 2);
    EXPECT_EQ (r.gainGrave, 0.0f);
    EXPECT_EQ (r.passeHaut, 0);
    EXPECT_TRUE (r.eq);
    EXPECT_FALSE (r.phase);
    EXPECT_TRUE (r.autoGain);
    EXPECT_EQ (r.sortie, 0.0f);
    EXPECT_TRUE (r.actif);
    // The line input is selected by default, so the 40 dB of the microphone gain add nothing to
    // the drive.
    EXPECT_EQ (r.poussee(), 0.0);
}

TEST_F (ReglagesBruts, ArrondisEtBornes)
{
    // The output moves in steps of 0.5 and the two preamp gains in steps of 5, halves going away
    // from zero: 7.5 / 5 = 1.5 becomes 2, hence 10. Choices are limited to their last entry and
    // send halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The equaliser gains are
    // rounded to whole numbers but not limited here: 40 stays 40.
    const struct { const char* id; float brut; float attendu; } cas[] = {
        { "sortie", -0.2f, 0.0f },     { "sortie", 0.26f, 0.5f },    { "sortie", -0.25f, -0.5f },
        { "gainLigne", 7.5f, 10.0f },  { "gainLigne", 2.4f, 0.0f },  { "gainMicro", 42.5f, 45.0f },
        { "passeHaut", 7.0f, 4.0f },   { "passeHaut", -1.0f, 0.0f }, { "passeHaut", 2.5f, 2.0f },
        { "passeHaut", 3.5f, 4.0f },   { "freqGrave", 9.0f, 3.0f },  { "freqMedium", 5.4f, 5.0f },
        { "freqMedium", -3.0f, 0.0f }, { "gainGrave", -0.4f, 0.0f }, { "gainMedium", 2.5f, 3.0f },
        { "gainAigu", -2.5f, -3.0f },  { "gainAigu", 40.0f, 40.0f },
    };
    for (const auto& c : cas)
    {
        brut (c.id, c.brut);
        const auto r = p.lireReglages();
        // An identifier without a branch of its own is read as gainAigu, so a new one added to the
        // table needs its line here.
        const float lu = juce::String (c.id) == "sortie"       ? r.sortie
                       : juce::String (c.id) == "gainLigne"    ? r.gainLigne
                       : juce::String (c.id) == "gainMicro"    ? r.gainMicro
                       : juce::String (c.id) == "passeHaut"    ? (float) r.passeHaut
                       : juce::String (c.id) == "freqGrave"    ? (float) r.freqGrave
                       : juce::String (c.id) == "freqMedium"   ? (float) r.freqMedium
                       : juce::String (c.id) == "gainGrave"    ? r.gainGrave
                       : juce::String (c.id) == "gainMedium"   ? r.gainMedium
                                                               : r.gainAigu;
        EXPECT_EQ (lu, c.attendu) << c.id << " raw " << c.brut;
        // Rounding -0.2 can produce -0.0, which compares equal to 0.0; the sign bit has to be
        // looked at separately.
        if (c.attendu == 0.0f)
        {
            EXPECT_FALSE (std::signbit (lu)) << c.id << " raw " << c.brut << " gives a negative zero";
        }
    }
}

TEST_F (ReglagesBruts, Poussee)
{
    // With the microphone selected the drive is (gain - 20) x 0.3 + 8, the gain being held between
    // 20 and 80: 80 gives 26, and so does 100. With the line input it is the line gain itself,
    // held between -10 and 20. The gain of the input not in use has no effect.
    const struct { float entree, ligne, micro; double poussee; } cas[] = {
        { 1, 0, 80, 26.0 }, { 1, 0, 20, 8.0 }, { 1, 0, 40, 14.0 }, { 1, 0, 100, 26.0 }, { 1, 0, 0, 8.0 },
        { 0, 20, 40, 20.0 }, { 0, -10, 40, -10.0 }, { 0, 40, 80, 20.0 }, { 0, -20, 80, -10.0 },
    };
    for (const auto& c : cas)
    {
        brut ("entree", c.entree);
        brut ("gainLigne", c.ligne);
        brut ("gainMicro", c.micro);
        EXPECT_DOUBLE_EQ (p.lireReglages().poussee(), c.poussee) << c.entree << " " << c.ligne << " " << c.micro;
    }
}

// A raw value that is not a number gives that parameter's default.
TEST_F (ReglagesBruts, NonNombresDonnentLeDefaut)
{
    // Alternating the two values covers NaN and an infinity in one pass, and no parameter keeps a
    // usable value.
    for (int i = 0; i < ConsoleProcessor::nbParametres; ++i)
        p.valeursBrutes[(size_t) i]->store (i % 2 == 0 ? nan : -inf);

    const auto r = p.lireReglages();
    // The expected values come from a default-constructed Reglages, so these defaults and those
    // used by lireReglages() must change together.
    const Reglages defaut;
    EXPECT_EQ (r.micro, defaut.micro);
    EXPECT_EQ (r.gainLigne, defaut.gainLigne);
    EXPECT_EQ (r.gainMicro, defaut.gainMicro);
    EXPECT_EQ (r.gainAigu, defaut.gainAigu);
    EXPECT_EQ (r.freqMedium, defaut.freqMedium);
    EXPECT_EQ (r.gainMedium, defaut.gainMedium);
    EXPECT_EQ (r.freqGrave, defaut.freqGrave);
    EXPECT_EQ (r.gainGrave, defaut.gainGrave);
    EXPECT_EQ (r.passeHaut, defaut.passeHaut);
    EXPECT_EQ (r.eq, defaut.eq);
    EXPECT_EQ (r.phase, defaut.phase);
    EXPECT_EQ (r.autoGain, defaut.autoGain);
    EXPECT_EQ (r.sortie, defaut.sortie);
    EXPECT_EQ (r.poussee(), 0.0);
}

TEST (TextesValeurs, CommeLesAfficheLHote)
{
    // The int is the maximum length JUCE hands to such functions; 2 is passed and "+2.5" still
    // expected, so the text is not cut. The sign follows the rounded value: 0.04 shows "0.0"
    // without a plus. An equaliser gain of 2.5 shows "+2", although lireReglages() rounds it to 3.
    const struct { juce::String (*fonction) (float, int); float valeur; const char* texte; } cas[] = {
        { ConsoleProcessor::texteValeurGainEq, 3.0f, "+3" },      { ConsoleProcessor::texteValeurGainEq, 0.0f, "0" },
        { ConsoleProcessor::texteValeurGainEq, -5.0f, "-5" },     { ConsoleProcessor::texteValeurGainEq, -16.0f, "-16" },
        { ConsoleProcessor::texteValeurGainEq, 16.0f, "+16" },    { ConsoleProcessor::texteValeurGainEq, 2.5f, "+2" },
        { ConsoleProcessor::texteValeurGainEq, -0.4f, "0" },      { ConsoleProcessor::texteValeurGainPreampli, 45.0f, "+45" },
        { ConsoleProcessor::texteValeurGainPreampli, -10.0f, "-10" }, { ConsoleProcessor::texteValeurSortie, 2.5f, "+2.5" },
        { ConsoleProcessor::texteValeurSortie, 0.0f, "0.0" },     { ConsoleProcessor::texteValeurSortie, -0.5f, "-0.5" },
        { ConsoleProcessor::texteValeurSortie, -30.0f, "-30.0" }, { ConsoleProcessor::texteValeurSortie, 10.0f, "+10.0" },
        { ConsoleProcessor::texteValeurSortie, 0.5f, "+0.5" },    { ConsoleProcessor::texteValeurSortie, 0.04f, "0.0" },
    };
    for (const auto& c : cas)
        EXPECT_EQ (c.fonction (c.valeur, 2), c.texte) << c.valeur;
}

// Typed text, host values and restored states all meet the parameter's
// setValue; none of them may store something that is not a number. (A choice
// or a switch reads an unknown text as its first entry, as the framework does.)
TEST (ParametresFinis, RefusentLesNonNombres)
{
    ConsoleProcessor p;
    for (auto* param : p.getParameters())
    {
        auto* r = dynamic_cast<juce::RangedAudioParameter*> (param);
        ASSERT_NE (r, nullptr);
        r->setValueNotifyingHost (0.75f);
        // Read back instead of assumed to be 0.75, since a switch or a choice may settle on
        // another position.
        const float avant = r->getValue();
        for (const float v : { nan, inf, -inf })
            r->setValueNotifyingHost (v);
        if (dynamic_cast<juce::AudioParameterFloat*> (param) != nullptr)
            for (const char* texte : { "nan", "inf", "-inf", "NaN" })
                r->setValueNotifyingHost (r->getValueForText (texte));
        EXPECT_EQ (r->getValue(), avant) << r->getParameterID();
        // Relies on getParameters() and valeursBrutes being in the same order.
        EXPECT_TRUE (std::isfinite (p.valeursBrutes[(size_t) p.getParameters().indexOf (param)]->load()));
    }

    // Ordinary texts still parse as the framework parses them.
    auto* sortie = p.parametres.getParameter ("sortie");
    EXPECT_FLOAT_EQ (sortie->convertFrom0to1 (sortie->getValueForText ("-3.5")), -3.5f);
    // A finite number outside the range is accepted and limited, here to the upper end of 10 dB.
    EXPECT_FLOAT_EQ (sortie->convertFrom0to1 (sortie->getValueForText ("1e9")), 10.0f);
    auto* eq = p.parametres.getParameter ("eq");
    EXPECT_EQ (eq->getValueForText ("off"), 0.0f);
    auto* pente = p.parametres.getParameter ("passeHaut");
    // The normalised value is the index over the last index: the fourth of five entries gives 3 /
    // 4 = 0.75.
    EXPECT_FLOAT_EQ (pente->getValueForText ("160 Hz"), 0.75f);
}

TEST (Disposition, MonoOuStereoEgaux)
{
    ConsoleProcessor p;
    using S = juce::AudioChannelSet;
    // Equal input and output are not enough: LCR and 5.1 match on both sides and are still
    // refused, as is a disabled pair.
    const struct { S entree, sortie; bool accepte; } cas[] = {
        { S::mono(), S::mono(), true },         { S::stereo(), S::stereo(), true },
        { S::mono(), S::stereo(), false },      { S::stereo(), S::mono(), false },
        { S::disabled(), S::disabled(), false }, { S::create5point1(), S::create5point1(), false },
        { S::createLCR(), S::createLCR(), false },
    };
    for (const auto& c : cas)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (c.entree);
        l.outputBuses.add (c.sortie);
        EXPECT_EQ (p.isBusesLayoutSupported (l), c.accepte) << c.entree.getDescription() << " -> " << c.sortie.getDescription();
    }
}
} // namespace
