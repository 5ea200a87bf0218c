/*
 * Checks how a track's category is guessed from its sound. enveloppeCretes reduces a buffer to one
 * peak level in dB per 10 ms window, estPercussif looks for repeated hits with a fast fall in such
 * an envelope, and categorieParSon chooses a category from the buffer together with the band
 * levels and stereo flag of a Bilan. The percussion tests mostly write envelopes by hand, to place
 * hits and levels exactly on the limits; the category test uses generated audio.
 */
#include "autoreglage/Categorie.h"
#include "autoreglage/SonPiste.h"
#include "tests/autoreglage/Bilans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace morvane::autoreglage;

// An envelope at `fond` dB with hits at the given windows; each hit falls
// linearly by `chute` dB over the 25 windows that follow.
std::vector<double> enveloppe (int n, double fond, std::initializer_list<int> coups, double niveau, double chute)
{
    std::vector<double> env ((size_t) n, fond);
    // Where falls overlap the louder value is kept, and windows past the end are dropped. A hit at
    // −6 dB with a fall of 30 dB reaches −36 dB at window p + 25.
    for (int p : coups)
        for (int k = 0; k <= 25 && p + k < n; ++k)
            env[(size_t) (p + k)] = std::max (env[(size_t) (p + k)], niveau - chute * k / 25.0);
    return env;
}

// Short decaying bursts of a 3 kHz tone every 250 ms, from 50 ms on.
juce::AudioBuffer<float> coups (int canaux, double fs, double duree)
{
    juce::AudioBuffer<float> b (canaux, (int) (duree * fs));
    b.clear();
    // The condition keeps whole bursts inside the buffer: 1.2 s holds four, at 0.05, 0.30, 0.55
    // and 0.80 s, one more than the three hits that detection needs.
    for (double debut = 0.05; debut + 0.25 < duree; debut += 0.25)
        for (int i = 0; i < (int) (0.1 * fs); ++i)
            for (int c = 0; c < canaux; ++c)
                b.setSample (c, (int) (debut * fs) + i, (float) (0.8 * std::exp (-i / (0.02 * fs)) * std::sin (2 * M_PI * 3000 * i / fs)));
    return b;
}

TEST (SonPiste, EnveloppeDesCretes)
{
    // At 48 kHz a window is 480 samples, so 1000 samples make two whole windows and the last 40
    // are ignored.
    juce::AudioBuffer<float> b (3, 1000);
    b.clear();
    // A negative sample shows that the peak is taken on the absolute value.
    b.setSample (1, 100, -0.5f);
    b.setSample (2, 600, 1.0f);     // a third channel is not looked at
    b.setSample (0, 999, 0.25f);    // after the last whole window
    const auto env = enveloppeCretes (b, 48000.0);
    ASSERT_EQ (env.size(), 2u);
    EXPECT_NEAR (env[0], 20.0 * std::log10 (0.5), 1e-9);
    EXPECT_EQ (env[1], -200.0);

    // A cleared buffer, a peak at or below 1e-10: −200.
    juce::AudioBuffer<float> vide (2, 960);
    vide.clear();
    for (double x : enveloppeCretes (vide, 48000.0))
        EXPECT_EQ (x, -200.0);
    vide.setSample (0, 3, 1e-10f);
    EXPECT_EQ (enveloppeCretes (vide, 48000.0)[0], -200.0);
    // Just above the floor the level is computed again: 2e-10 is about −194 dB.
    vide.setSample (0, 3, 2e-10f);
    EXPECT_GT (enveloppeCretes (vide, 48000.0)[0], -200.0);
}

// The window is fs / 100 samples and at least one, so a zero, negative or NaN rate gives 50
// windows of one sample. 4900 Hz gives one window of 49, and 5100 Hz needs 51 samples and gets
// none. Huge and infinite rates must be limited before the conversion to an integer, which is
// undefined for values out of range.
TEST (SonPiste, EnveloppeAvecDesFrequencesDegenerees)
{
    juce::AudioBuffer<float> b (1, 50);
    b.clear();
    b.setSample (0, 7, 0.5f);
    const struct { double fs; size_t n; } cas[] = {
        { 0.0, 50 }, { -5.0, 50 }, { std::numeric_limits<double>::quiet_NaN(), 50 }, { 100.0, 50 }, { 1000.0, 5 },
        { 4900.0, 1 }, { 5100.0, 0 }, { 1e300, 0 }, { std::numeric_limits<double>::infinity(), 0 },
    };
    for (const auto& c : cas)
        EXPECT_EQ (enveloppeCretes (b, c.fs).size(), c.n) << c.fs;

    // Without channels the window count still follows the length, and the windows read as silence.
    juce::AudioBuffer<float> sansCanal (0, 960);
    EXPECT_EQ (enveloppeCretes (sansCanal, 48000.0), std::vector<double> (2, -200.0));
}

// Three hits are needed, with a fall of at least 12 dB measured 25 windows after the hit. That
// window must exist: in 96 windows a hit at 71 would need index 96, one past the end, so only two
// hits remain.
TEST (SonPiste, Percussif)
{
    const struct { const char* nom; std::vector<double> env; bool percussif; } cas[] = {
        { "trois coups", enveloppe (100, -60, { 10, 40, 70 }, -6, 30), true },
        { "deux coups", enveloppe (100, -60, { 10, 40 }, -6, 30), false },
        { "coups sans chute", enveloppe (100, -60, { 10, 40, 70 }, -6, 11.9), false },
        { "chute de 12 dB", enveloppe (100, -60, { 10, 40, 70 }, -6, 12), true },
        { "dernier coup trop tard", enveloppe (96, -60, { 10, 40, 71 }, -6, 30), false },
        { "moins de 29 fenetres", enveloppe (28, -60, { 3, 4, 5 }, -6, 30), false },
        { "ton tenu", std::vector<double> (200, -10.0), false },
        { "silence", std::vector<double> (200, -200.0), false },
        { "coups sous -70 dB", enveloppe (100, -120, { 10, 40, 70 }, -71, 30), false },
        // Three of five hits fall: 60 % is enough; two of five are not.
        { "trois sur cinq", [] {
              // The second envelope replaces the first from window 100, after the fall of the hit
              // at 70 has ended at 95. That gives three steep falls and two of only 5 dB.
              auto e = enveloppe (200, -60, { 10, 40, 70 }, -6, 30);
              auto f = enveloppe (200, -60, { 100, 130 }, -6, 5);
              for (size_t i = 100; i < 200; ++i) e[i] = f[i];
              return e; }(), true },
        { "deux sur cinq", [] {
              // The join is at 70 here, so only the hits at 10 and 40 keep their steep fall.
              auto e = enveloppe (200, -60, { 10, 40 }, -6, 30);
              auto f = enveloppe (200, -60, { 70, 100, 130 }, -6, 5);
              for (size_t i = 70; i < 200; ++i) e[i] = f[i];
              return e; }(), false },
    };
    for (const auto& c : cas)
        EXPECT_EQ (estPercussif (c.env), c.percussif) << c.nom;
}

TEST (SonPiste, MonteeEtSommet)
{
    // A rise of exactly 10 dB within 30 ms makes a hit; 9.9 dB does not.
    for (const double montee : { 10.0, 9.9 })
    {
        // An empty hit list gives a flat envelope at −30 dB.
        auto env = enveloppe (100, -30, {}, 0, 0);
        for (int p : { 10, 40, 70 })
        {
            env[(size_t) p] = -30 + montee;
            // The drop to −45 dB makes the fall about 25 dB in both cases, so the rise alone
            // decides.
            for (int k = 1; k <= 25; ++k)
                env[(size_t) (p + k)] = -45;
        }
        EXPECT_EQ (estPercussif (env), montee >= 10.0) << montee;
    }

    // Of two equal windows the earlier is the hit: the last hit here still
    // has its 250 ms inside the envelope, the window after it would not.
    auto egaux = enveloppe (96, -60, { 10, 40, 70 }, -6, 30);
    // The hit stays at 70, whose fall is read at index 95, the last one.
    egaux[71] = -6;
    EXPECT_TRUE (estPercussif (egaux));
    // Now 71 is the louder window and becomes the hit; its fall would be read at index 96, so it
    // no longer counts.
    egaux[70] = -6.5;
    EXPECT_FALSE (estPercussif (egaux));

    // Hits more than 20 dB below the loudest are not counted.
    auto faibles = enveloppe (100, -80, { 10, 40, 70 }, -40, 30);
    // A peak of −5 dB puts the limit at −25 dB, which shuts out the three hits at −40 dB that
    // would otherwise pass.
    faibles[85] = -5;
    for (int k = 86; k < 100; ++k)
        faibles[(size_t) k] = -60;
    EXPECT_FALSE (estPercussif (faibles));
}

TEST (SonPiste, CategorieParLeSon)
{
    const double fs = 48000.0;
    const auto percussif = coups (2, fs, 1.2);
    // Without this check a burst signal that was not detected would make the percussive rows below
    // fail for a misleading reason.
    ASSERT_TRUE (estPercussif (enveloppeCretes (percussif, fs)));
    juce::AudioBuffer<float> tenu (2, (int) fs);
    // The phase offset of c radians makes the two channels differ.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < tenu.getNumSamples(); ++i)
            tenu.setSample (c, i, (float) (0.5 * std::sin (2 * M_PI * 220 * i / fs + c)));
    juce::AudioBuffer<float> silence (2, (int) fs);
    silence.clear();

    // Band values sit 0.1 dB either side of a limit: −3.9 in the lowest band makes a kick and −4
    // does not, while −7.9 in the highest makes a charley and −8 does not. Percussive sound
    // without valid bands falls back to batterie. For held sound, bus needs the stereo flag as
    // well as enough level at both ends of the spectrum, and sub and basse differ in which of the
    // two lowest bands is stronger.
    const struct { const char* nom; const juce::AudioBuffer<float>* b; Bilan bilan; int categorie; } cas[] = {
        { "coups sans spectre", &percussif, bilanAvecBandes ({ 0, 0, 0, 0, 0, 0 }, false, false), batterie },
        { "coups graves", &percussif, bilanAvecBandes ({ -3.9, -40, -10, -10, -10, -10 }), kick },
        { "coups aigus", &percussif, bilanAvecBandes ({ -4, -40, -10, -10, -10, -7.9 }), charley },
        { "coups presents", &percussif, bilanAvecBandes ({ -4, -40, -10, -10, -4.9, -40 }), charley },
        { "coups medium", &percussif, bilanAvecBandes ({ -4, -40, -1, -10, -5, -8 }), batterie },
        { "mix stereo", &tenu, bilanAvecBandes ({ -13.9, -40, -40, -15.9, -40, -29.9 }, true), bus },
        { "mix mono", &tenu, bilanAvecBandes ({ -13.9, -40, -40, -15.9, -40, -29.9 }, false), voixOuInstrument },
        { "stereo sans aigus", &tenu, bilanAvecBandes ({ -13.9, -40, -40, -15.9, -40, -30 }, true), voixOuInstrument },
        { "sub", &tenu, bilanAvecBandes ({ -2, -10, -40, -40, -40, -40 }), sub },
        { "basse", &tenu, bilanAvecBandes ({ -5, -3, -40, -40, -40, -40 }), basse },
        { "cymbale tenue", &tenu, bilanAvecBandes ({ -40, -40, -40, -40, -4, -40 }), charley },
        { "voix", &tenu, bilanAvecBandes ({ -30, -20, -6, -2, -9, -20 }), voixOuInstrument },
        { "silence", &silence, Bilan(), voixOuInstrument },
    };
    for (const auto& c : cas)
        EXPECT_EQ (categorieParSon (*c.b, fs, c.bilan), c.categorie) << c.nom;
}
} // namespace
