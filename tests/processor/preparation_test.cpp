/*
 * Checks what prepareToPlay() sets up: the capture buffer, the rate kept for it, the latency and
 * the channel count. It also checks what a second preparation keeps or resets, and the fixed
 * answers of an instance that has not been prepared. The tables build a new processor for each
 * row, so no row inherits the state of the one before.
 */
#include "processor/ConsoleProcessor.h"
#include "processor/FilMesures.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct Capture
{
    int canaux, longueur;
    double frequence;
};

Capture capture (ConsoleProcessor& p)
{
    return { p.autoReglage.capture.getNumChannels(), p.autoReglage.capture.getNumSamples(), p.autoReglage.frequence };
}

TEST (Preparation, TailleDeLaCapture)
{
    // The capture holds six seconds: 48000 x 6 = 288000 samples, and 44100.3 x 6 = 264601.8
    // becomes 264602.
    const struct { double frequence; int longueur; double retenue; int latence; } cas[] = {
        { 48000.0, 288000, 48000.0, 104 },
        { 44100.3, 264602, 44100.3, 104 },
        { 96000.0, 576000, 96000.0, 102 },
        { 192000.0, 1152000, 192000.0, 99 },
        // Rates no host gives fall back to 48 kHz, capture and chain alike.
        { 0.0, 288000, 48000.0, 104 },
        { -44100.0, 288000, 48000.0, 104 },
        { std::numeric_limits<double>::infinity(), 288000, 48000.0, 104 },
        { std::numeric_limits<double>::quiet_NaN(), 288000, 48000.0, 104 },
        { 1000.0, 288000, 48000.0, 104 },
        { 1.0e9, 288000, 48000.0, 104 },
    };
    for (const auto& c : cas)
    {
        ConsoleProcessor p;
        p.prepareToPlay (c.frequence, 512);
        const auto k = capture (p);
        EXPECT_EQ (k.canaux, 2) << c.frequence;
        EXPECT_EQ (k.longueur, c.longueur) << c.frequence;
        EXPECT_EQ (k.frequence, c.retenue) << c.frequence;
        EXPECT_EQ (p.getLatencySamples(), c.latence) << c.frequence;
    }
}

TEST (Preparation, CaptureMonoSurBusMono)
{
    ConsoleProcessor p;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The layout has to be in place before prepareToPlay(), since the capture takes its channel
    // count from it.
    ASSERT_TRUE (p.setBusesLayout (mono));
    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (capture (p).canaux, 1);
    EXPECT_EQ (p.tranche.nbCanaux, 1);
}

// A host that prepares again with the same rate and channels leaves a
// listening request alone; another rate stops it and clears its progress.
TEST (Preparation, EcouteEnCours)
{
    // Six seconds at 47999.9 Hz are 287999.4 samples, 288000 once rounded up, as at 48 kHz;
    // 48000.4 Hz needs 288002.4.
    const struct { double nouvelle; bool garde; } cas[] = {
        { 48000.0, true }, { 47999.9, true }, { 48000.4, false }, { 48001.0, false }, { 44100.0, false },
    };
    for (const auto& c : cas)
    {
        ConsoleProcessor p;
        p.prepareToPlay (48000.0, 512);
        p.autoReglage.enEcoute.store (true);
        p.autoReglage.nbCaptures.store (1234);
        // The block size changes as well, from 512 to 1024, which must not disturb the request by
        // itself.
        p.prepareToPlay (c.nouvelle, 1024);
        EXPECT_EQ (p.autoReglage.enEcoute.load(), c.garde) << c.nouvelle;
        EXPECT_EQ (p.autoReglage.nbCaptures.load(), c.garde ? 1234 : 0) << c.nouvelle;
        // When the request is kept, the old rate stays too: after 47999.9 the field still reads
        // 48000.0.
        EXPECT_EQ (p.autoReglage.frequence, c.garde ? 48000.0 : c.nouvelle) << c.nouvelle;
    }
}

TEST (Preparation, ReponsesFixes)
{
    ConsoleProcessor p;
    EXPECT_EQ (p.getName(), "Wyx");
    // The latency is zero until prepareToPlay() has run; the table above expects 104 samples at 48
    // kHz.
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_EQ (p.getParameters().size(), 13);
    EXPECT_EQ (p.parametres.state.getType().toString(), "CONSOLEEQ");
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Entree");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Sortie");
    EXPECT_EQ (p.couleurDb.load(), -120.0f);
    // Both threads run from construction, without waiting for a preparation.
    EXPECT_TRUE (p.filMesures->isThreadRunning());
    EXPECT_TRUE (p.membre.isThreadRunning());
    EXPECT_TRUE ((bool) p.autoReglage.calcul);
}
} // namespace
