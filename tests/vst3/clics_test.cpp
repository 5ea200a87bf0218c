// No switch or knob clicks: while a sine plays through the built Wyx.vst3,
// every switch is flipped and every frequency and gain moved.
//
// The bound. Every change moves along a smooth path: a raised-cosine
// cross-fade of 30 ms between the old and the new output, a one-pole glide of
// gains, a coefficient glide of the filters. For a cross-fade
// y = a + (b - a)·w, |Δy| <= max(|Δa|, |Δb|) + |b - a|·max|Δw|, and the
// raised cosine's steepest step is max|Δw| = π / (2 · 0.03 · fs). So the
// sample-to-sample step during a change stays below
//     1.1 · max(step before, step after) + 2 · peak · π / (0.06 · fs),
// where "step" is the largest |Δy| of the steady output at one setting and
// "peak" the larger steady peak. A click (a switch without ramp) gives a step
// of the order of the peak itself, far above it.

#include "tests/vst3/PluginCharge.h"

#include <cmath>

namespace
{
struct Changement
{
    const char* id;
    const char* avant;
    const char* apres;
};

class ClicsVst3 : public PluginCharge
{
protected:
    struct Mesure
    {
        double pas = 0.0, crete = 0.0;
    };

    Mesure jouer (double secondes)
    {
        const int n = (int) std::lround (secondes * fs);
        juce::AudioBuffer<float> b (2, n);
        for (int i = 0; i < n; ++i, ++t)
            for (int c = 0; c < 2; ++c)
                b.setSample (c, i, (float) (0.125 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t / fs)));
        hote->traiter (b);

        Mesure m;
        for (int c = 0; c < 2; ++c)
        {
            float precedent = dernier[c];
            for (int i = 0; i < n; ++i)
            {
                const float y = b.getSample (c, i);
                m.pas = std::max (m.pas, (double) std::abs (y - precedent));
                m.crete = std::max (m.crete, (double) std::abs (y));
                precedent = y;
            }
            dernier[c] = precedent;
        }
        return m;
    }

    const double fs = 48000.0;
    long t = 0;
    float dernier[2] {};
};

TEST_F (ClicsVst3, ChangementsSansClic)
{
    ASSERT_TRUE (hote->preparer (fs, 256, 2));
    const Changement changements[] = {
        { "entree", "0", "1" },       { "gainMicro", "40", "60" },  { "entree", "1", "0" },
        { "gainLigne", "0", "15" },   { "gainLigne", "15", "-10" },
        { "passeHaut", "0", "3" },    { "passeHaut", "3", "1" },    { "passeHaut", "1", "0" },
        { "gainGrave", "0", "12" },   { "freqGrave", "2", "0" },    { "freqGrave", "0", "3" },   { "gainGrave", "12", "-16" },
        { "gainMedium", "0", "-18" }, { "freqMedium", "2", "0" },   { "freqMedium", "0", "5" },  { "gainMedium", "-18", "18" },
        { "gainAigu", "0", "16" },    { "gainAigu", "16", "-16" },
        { "eq", "1", "0" },           { "eq", "0", "1" },
        { "phase", "0", "1" },        { "phase", "1", "0" },
        { "autoGain", "1", "0" },     { "autoGain", "0", "1" },
        { "sortie", "0", "-12" },     { "sortie", "-12", "6" },
    };

    auto avant = jouer (1.0);
    for (const auto& c : changements)
    {
        ASSERT_TRUE (hote->regler (c.id, c.apres)) << c.id;
        const auto pendant = jouer (0.3);
        const auto apres = jouer (0.3);
        const double borne = 1.1 * std::max (avant.pas, apres.pas)
                           + 2.0 * std::max (avant.crete, apres.crete) * juce::MathConstants<double>::pi / (0.06 * fs);
        EXPECT_LE (pendant.pas, borne) << c.id << " " << c.avant << " -> " << c.apres
                                       << " (steady steps " << avant.pas << ", " << apres.pas << ")";
        avant = apres;
    }
}
} // namespace
