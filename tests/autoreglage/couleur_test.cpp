/*
 * Checks the single figure mesurerCouleur gives for a recording rendered with some settings.
 * Usable signals are compared with each other, not with stored values, so the tests hold the order
 * of the figures and their equality. Input that leaves nothing to measure must give NaN.
 */
#include "autoreglage/Couleur.h"
#include "tests/commun/SignauxAutoreglage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace morvane::autoreglage;

// The other settings keep their defaults, so two of these renders differ by the gain alone.
Reglages micro (float gain)
{
    Reglages r;
    r.micro = true;
    r.gainMicro = gain;
    return r;
}

TEST (MesureCouleur, CouleurQuiCroitAvecLeGain)
{
    const auto voix = autoreglage_signaux::voixHarmonique (2, 48000.0, 1.0);
    const double ligne = mesurerCouleur (voix, 48000.0, Reglages());
    const double mic20 = mesurerCouleur (voix, 48000.0, micro (20.0f));
    const double mic60 = mesurerCouleur (voix, 48000.0, micro (60.0f));
    for (const double c : { ligne, mic20, mic60 })
    {
        EXPECT_TRUE (std::isfinite (c)) << c;
        EXPECT_GT (c, -200.0);
        EXPECT_LT (c, 0.0);
    }
    EXPECT_LT (ligne, mic20);
    EXPECT_LT (mic20, mic60);

    // The render is deterministic.
    EXPECT_EQ (mesurerCouleur (voix, 48000.0, micro (60.0f)), mic60);
}

TEST (MesureCouleur, CanauxRendus)
{
    // Both copies take their samples from this recording: deux its first two channels, un its
    // first, so only the channel count varies.
    const auto stereo = autoreglage_signaux::cymbale (3, 44100.0, 0.5);
    juce::AudioBuffer<float> deux (2, stereo.getNumSamples());
    juce::AudioBuffer<float> un (1, stereo.getNumSamples());
    for (int c = 0; c < 2; ++c)
        deux.copyFrom (c, 0, stereo, c, 0, stereo.getNumSamples());
    un.copyFrom (0, 0, stereo, 0, 0, stereo.getNumSamples());

    const Reglages r = micro (50.0f);
    // A third channel is not rendered; a mono recording renders one channel.
    EXPECT_EQ (mesurerCouleur (stereo, 44100.0, r), mesurerCouleur (deux, 44100.0, r));
    // The second channel must weigh in the figure; without this check, the equality above would
    // also hold if only the first were rendered.
    EXPECT_NE (mesurerCouleur (un, 44100.0, r), mesurerCouleur (deux, 44100.0, r));
    EXPECT_TRUE (std::isfinite (mesurerCouleur (un, 44100.0, r)));
}

TEST (MesureCouleur, RenduImpossibleAMesurer)
{
    const auto voix = autoreglage_signaux::voixHarmonique (2, 48000.0, 0.2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The signal is usable, so the rate alone must cause the NaN. isnan is needed because NaN
    // never equals itself.
    for (const double fs : { 0.0, -48000.0, 1e-300, 7999.0, 768001.0, 1e300, nan, inf })
        EXPECT_TRUE (std::isnan (mesurerCouleur (voix, fs, Reglages()))) << fs;

    juce::AudioBuffer<float> silence (2, 9600);
    silence.clear();
    EXPECT_TRUE (std::isnan (mesurerCouleur (silence, 48000.0, Reglages())));

    juce::AudioBuffer<float> sansCanal (0, 9600);
    EXPECT_TRUE (std::isnan (mesurerCouleur (sansCanal, 48000.0, Reglages())));

    juce::AudioBuffer<float> vide (2, 0);
    EXPECT_TRUE (std::isnan (mesurerCouleur (vide, 48000.0, Reglages())));

    // Samples that are not numbers are rendered as silence.
    juce::AudioBuffer<float> nonFinis (1, 9600);
    // With all 9600 samples bad, the render is wholly silent and gets the same answer as silence.
    // construireResultat is stricter: one such sample makes it fail.
    juce::FloatVectorOperations::fill (nonFinis.getWritePointer (0), std::numeric_limits<float>::quiet_NaN(), 9600);
    EXPECT_TRUE (std::isnan (mesurerCouleur (nonFinis, 48000.0, Reglages())));
}
} // namespace
