/*
 * Gives ecouterTampon input that it must refuse or can measure only in part. There are two
 * distinct outcomes. A rate out of range, an empty buffer or a non-finite sample yields a Bilan
 * left at its defaults, whereas a buffer that is too short or too quiet has valide false but keeps
 * what could be measured, such as duration, crest or spectrum.
 */
#include "autoreglage/EcouterTampon.h"
#include "tests/autoreglage/SignauxEcoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvane::autoreglage;
using namespace ecoute_signaux;

namespace
{
    // Every field at its default: nothing was measured.
    void attendreBilanVide (const Bilan& b)
    {
        EXPECT_FALSE (b.valide);
        EXPECT_EQ (b.duree, 0.0);
        EXPECT_FALSE (b.stereo);
        EXPECT_EQ (b.sonieIntegree, -std::numeric_limits<double>::infinity());
        EXPECT_EQ (b.sonieCourte, -std::numeric_limits<double>::infinity());
        EXPECT_EQ (b.sonieMomentanee, -std::numeric_limits<double>::infinity());
        EXPECT_EQ (b.crete, -std::numeric_limits<double>::infinity());
        // NaN never compares equal, even to itself, hence isnan here.
        EXPECT_TRUE (std::isnan (b.ecartCreteSonie));
        EXPECT_TRUE (std::isnan (b.plageSonie));
        EXPECT_EQ (b.correlation, 1.0);
        EXPECT_FALSE (b.spectreValide);
        EXPECT_FALSE (b.spectreTotalValide);
        EXPECT_FALSE (b.coteValide);
        for (int i = 0; i < 6; ++i)
        {
            // 0 dB is the unmeasured default; a silent buffer that was analysed reads −40 instead.
            EXPECT_EQ (b.bandes[i], 0.0);
            EXPECT_EQ (b.coteBandes[i], 0.0);
        }
    }

    juce::AudioBuffer<float> musique (int canaux, int n)
    {
        juce::AudioBuffer<float> b (canaux, n);
        // Each channel has its own seed, so the channels differ. The noise is made for 48 kHz
        // whatever rate the caller then declares.
        for (int c = 0; c < canaux; ++c)
            b.copyFrom (c, 0, bruitBande (n, 48000.0, 40.0, 12000.0, -20.0, (unsigned) (20 + c)).data(), n);
        return b;
    }
}

TEST (EcouteEntrees, FrequencesDegenerees)
{
    const auto b = musique (2, 96000);
    // 3999.9 and 1.0000001e6 lie just outside the accepted range of 4 kHz to 1 MHz. Unlike
    // Ecoute::preparer, which falls back to 48 kHz, ecouterTampon measures nothing here.
    const double cas[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), 1e-300, 1.0, 3999.9,
                           1.0000001e6, 1e12, 1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity() };
    for (double f : cas)
    {
        SCOPED_TRACE (f);
        attendreBilanVide (ecouterTampon (b, f));
    }
    // The two ends of the accepted range (half a second at each).
    EXPECT_TRUE (ecouterTampon (musique (2, 2000), 4000.0).valide);
    EXPECT_TRUE (ecouterTampon (musique (2, 500000), 1.0e6).valide);
}

TEST (EcouteEntrees, TamponsVides)
{
    attendreBilanVide (ecouterTampon (juce::AudioBuffer<float>(), 48000.0));
    attendreBilanVide (ecouterTampon (juce::AudioBuffer<float> (0, 1000), 48000.0));
    attendreBilanVide (ecouterTampon (juce::AudioBuffer<float> (2, 0), 48000.0));
    // The same empty buffer at a rate that goes through the resampler.
    attendreBilanVide (ecouterTampon (juce::AudioBuffer<float> (2, 0), 44100.0));
}

TEST (EcouteEntrees, EchantillonsNonFinis)
{
    const float mauvais[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };
    for (float v : mauvais)
    {
        for (int canal : { 0, 1 })
        {
            // First, inner and last sample: one bad value anywhere in an analysed channel voids
            // the whole result, so checking only the start would not do.
            for (int position : { 0, 50000, 95999 })
            {
                auto b = musique (2, 96000);
                b.setSample (canal, position, v);
                SCOPED_TRACE (testing::Message() << v << " canal " << canal << " position " << position);
                attendreBilanVide (ecouterTampon (b, 48000.0));
                attendreBilanVide (ecouterTampon (b, 44100.0));
            }
        }
    }

    // A third channel is not analysed, so what it holds does not matter.
    auto b = musique (3, 96000);
    b.setSample (2, 100, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (ecouterTampon (b, 48000.0).valide);
}

TEST (EcouteEntrees, TropCourt)
{
    // One sample short of the first momentary block.
    for (int n : { 1, 100, 4095, 19199 })
    {
        const auto b = ecouterTampon (musique (2, n), 48000.0);
        SCOPED_TRACE (n);
        EXPECT_FALSE (b.valide);
        EXPECT_EQ (b.sonieIntegree, -std::numeric_limits<double>::infinity());
        EXPECT_EQ (b.sonieMomentanee, -std::numeric_limits<double>::infinity());
        EXPECT_EQ (b.sonieCourte, -std::numeric_limits<double>::infinity());
        EXPECT_DOUBLE_EQ (b.duree, n / 48000.0);
        // The crest spline needs four points, so a single sample may leave the crest at −∞.
        EXPECT_TRUE (std::isfinite (b.crete) || n < 4);
        // The spectrum does not wait for a loudness block: at 19199 samples it is valid although
        // the Bilan is not.
        EXPECT_EQ (b.spectreValide, n >= 4096);
    }
    EXPECT_TRUE (ecouterTampon (musique (2, 19200), 48000.0).valide);
}

TEST (EcouteEntrees, SilenceEtTresBasNiveau)
{
    juce::AudioBuffer<float> zeros (2, 96000);
    // The AudioBuffer constructor leaves its samples undefined, so silence has to be written.
    zeros.clear();
    const auto silence = ecouterTampon (zeros, 48000.0);
    EXPECT_FALSE (silence.valide);
    EXPECT_EQ (silence.sonieIntegree, -std::numeric_limits<double>::infinity());
    // A finite floor, which tells measured silence from the −∞ of a buffer that was never
    // analysed.
    EXPECT_EQ (silence.crete, -400.0);
    EXPECT_FALSE (silence.spectreValide);
    EXPECT_FALSE (silence.spectreTotalValide);
    EXPECT_FALSE (silence.stereo);
    for (double v : silence.bandes)
        EXPECT_EQ (v, -40.0);
    // With no energy in the total spectrum there is nothing to take a share of.
    EXPECT_TRUE (std::isnan (silence.partBasMedium));
    EXPECT_TRUE (std::isnan (silence.partHautMedium));

    // A 997 Hz sine peaking at −80 dBFS in both channels: every block at
    // −80 LUFS, below the absolute gate.
    const auto x = sinus (96000, 48000.0, 997.0, dbVersAmplitude (-80.0));
    // Each channel has a mean square of −83.01 dB, and summing two equal channels adds 3.01 dB,
    // giving −80 LUFS. That is under the −70 LUFS gate, so the integrated value stays at −∞ while
    // the momentary one, which is not gated, is reported.
    const auto bas = ecouterTampon (tampon ({ x, x }), 48000.0);
    EXPECT_FALSE (bas.valide);
    EXPECT_EQ (bas.sonieIntegree, -std::numeric_limits<double>::infinity());
    EXPECT_NEAR (bas.sonieMomentanee, -80.0, 0.01);
    EXPECT_NEAR (bas.crete, -80.0, 0.01);
    // The spectrum has its own, lower threshold, so a signal too quiet for the loudness gate can
    // still have valid bands.
    EXPECT_TRUE (bas.spectreValide);
}
