/*
 * Sends hand-made buffers through processBlock() or its bypassed form and reads the atomics they
 * leave behind: display sums, peaks, time of the last signal, the two rings and the colour level.
 * The fixture prepares the instance at 48 kHz with its default layout, and traiter() picks the
 * normal or the bypassed path. These values build up from block to block, so a test stores a known
 * value or empties them with exchange() before it measures.
 */
#include "processor/ConsoleProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class Traitement : public testing::Test
{
protected:
    void SetUp() override { p.prepareToPlay (48000.0, 4096); }

    void traiter (juce::AudioBuffer<float>& b, bool contourne = false)
    {
        juce::MidiBuffer midi;
        if (contourne)
            p.processBlockBypassed (b, midi);
        else
            p.processBlock (b, midi);
    }

    juce::AudioBuffer<float> constant (int canaux, int n, float v)
    {
        juce::AudioBuffer<float> b (canaux, n);
        for (int c = 0; c < canaux; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), v, n);
        return b;
    }

    ConsoleProcessor p;
};

TEST_F (Traitement, CompteDesEchantillons)
{
    for (const int n : { 2500, 1, 1024, 1025, 0 })
    {
        p.nbEchantillonsVu.store (0);
        auto b = constant (2, n, 0.1f);
        traiter (b);
        // Frames are counted, not samples per channel: a stereo block of 2500 adds 2500.
        EXPECT_EQ (p.nbEchantillonsVu.load(), n);
        if (n > 0)
        {
            // Two channels at 0.1 add 0.1 per frame, about 250 for 2500 frames. The exchange
            // empties the sum for the next size.
            EXPECT_NEAR (p.sommeEntreeVu.exchange (0.0), 0.1 * n, 1e-3 * n);
        }
    }
}

TEST_F (Traitement, CanauxEnTropEffaces)
{
    // The instance runs in stereo, so channels 2 and 3 have no processing and must come out
    // silent.
    auto b = constant (4, 300, 0.5f);
    traiter (b);
    EXPECT_EQ (b.getMagnitude (2, 0, 300), 0.0f);
    EXPECT_EQ (b.getMagnitude (3, 0, 300), 0.0f);

    // An empty block only clears.
    auto vide = constant (4, 0, 0.5f);
    const int avant = p.positionAnneaux.load();
    traiter (vide);
    EXPECT_EQ (p.positionAnneaux.load(), avant);
}

TEST_F (Traitement, SeuilDuDernierSignal)
{
    // The comparison is strict: a peak of exactly 0.001 does not count as signal.
    const struct { float crete; bool vu; } cas[] = { { 0.001f, false }, { 0.0011f, true }, { 0.0f, false } };
    for (const auto& c : cas)
    {
        p.dernierSignalMs.store (-1.0);
        auto b = constant (2, 256, 0.0f);
        // A negative sample on the second channel checks that the peak uses the absolute value and
        // looks beyond the first channel.
        b.setSample (1, 100, -c.crete);
        traiter (b);
        EXPECT_EQ (p.dernierSignalMs.load() > 0.0, c.vu) << c.crete;
    }
}

TEST_F (Traitement, CretesDeMesureEtDAffichage)
{
    auto b = constant (2, 512, 0.0f);
    b.setSample (0, 10, 0.5f);
    b.setSample (1, 20, -0.25f);
    traiter (b);
    // The peak is the larger of the two channels, 0.5 against 0.25. Emptying it here lets the
    // bypassed part below start from zero.
    EXPECT_FLOAT_EQ (p.creteEntreeMesure.exchange (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (p.creteEntreeVu.exchange (0.0f), 0.5f);
    EXPECT_GT (p.creteSortieMesure.exchange (0.0f), 0.0f);

    // Bypassed, the measurement set falls silent and the display set goes on.
    p.dernierSignalMs.store (-1.0);
    auto encore = constant (2, 512, 0.0f);
    encore.setSample (0, 10, 0.5f);
    traiter (encore, true);
    EXPECT_EQ (p.creteEntreeMesure.load(), 0.0f);
    EXPECT_EQ (p.creteSortieMesure.load(), 0.0f);
    EXPECT_EQ (p.dernierSignalMs.load(), -1.0);
    EXPECT_FLOAT_EQ (p.creteEntreeVu.load(), 0.5f);
}

// Samples that are not numbers reach neither the rings, nor a peak, nor the
// level sums.
TEST_F (Traitement, NonNombresTenusALEcart)
{
    for (const float mauvais : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        p.sommeEntreeVu.store (0.0);
        p.nbEchantillonsVu.store (0);
        p.creteEntreeVu.store (0.0f);
        p.creteEntreeMesure.store (0.0f);
        auto b = constant (2, 512, 0.1f);
        b.setSample (0, 7, mauvais);
        traiter (b);
        // The count stays at 0 and not at 511: one bad sample takes the whole block out of both
        // count and sum, which keeps their ratio a true average.
        EXPECT_EQ (p.nbEchantillonsVu.load(), 0) << mauvais;
        EXPECT_EQ (p.sommeEntreeVu.load(), 0.0) << mauvais;
        EXPECT_TRUE (std::isfinite (p.creteEntreeVu.load())) << mauvais;
        EXPECT_TRUE (std::isfinite (p.creteEntreeMesure.load())) << mauvais;
        for (int i = 0; i < ConsoleProcessor::tailleAnneau; ++i)
        {
            ASSERT_TRUE (std::isfinite (p.anneauEntree[(size_t) i].load())) << i;
            ASSERT_TRUE (std::isfinite (p.anneauSortie[(size_t) i].load())) << i;
        }

        // What follows is counted again.
        auto propre = constant (2, 512, 0.1f);
        // There is no new preparation in between, so the processing must have recovered by itself.
        traiter (propre);
        EXPECT_EQ (p.nbEchantillonsVu.load(), 512);
    }
}

// A mono impulse shows up in the input ring exactly the chain's latency
// after it entered, lined up with its processed image in the output ring.
TEST_F (Traitement, AnneauxAlignes)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p.setBusesLayout (mono));
    // The fixture prepared for stereo, so the chain has to be prepared again for the new layout.
    p.prepareToPlay (48000.0, 4096);
    p.parametres.getParameter ("eq")->setValueNotifyingHost (0.0f);
    const int L = p.tranche.latence;
    ASSERT_EQ (L, 104);

    const int debut = p.positionAnneaux.load();
    auto b = constant (1, 2000, 0.0f);
    b.setSample (0, 0, 0.5f);
    traiter (b);

    // Returns the offset from debut of the largest magnitude, the earliest one on a tie. The mask
    // wraps the index over 8192 entries, and the 2000 samples written fit without overwriting each
    // other.
    const auto plusFort = [&] (const std::array<std::atomic<float>, ConsoleProcessor::tailleAnneau>& anneau)
    {
        int k = 0;
        for (int i = 1; i < 2000; ++i)
            if (std::abs (anneau[(size_t) ((debut + i) & 8191)].load()) > std::abs (anneau[(size_t) ((debut + k) & 8191)].load()))
                k = i;
        return k;
    };
    EXPECT_EQ (plusFort (p.anneauEntree), L);
    // Exact equality holds because the input ring receives the delayed samples unprocessed.
    EXPECT_EQ (p.anneauEntree[(size_t) ((debut + L) & 8191)].load(), 0.5f);
    EXPECT_EQ (plusFort (p.anneauSortie), L);
}

TEST_F (Traitement, PositionDesAnneauxBoucle)
{
    // The position returns to 0 at 2^30: 10 of the 25 samples reach the limit and 15 remain. As
    // 2^30 is a multiple of 8192, the place in the ring follows on without a jump.
    p.positionAnneaux.store ((1 << 30) - 10);
    auto b = constant (2, 25, 0.2f);
    traiter (b);
    EXPECT_EQ (p.positionAnneaux.load(), 15);
}

// With the editor closed nobody empties the display sums: they start again
// instead of letting the sample count wrap (12 hours at 48 kHz).
TEST_F (Traitement, CompteDAffichageNeDeborde)
{
    p.nbEchantillonsVu.store (ConsoleProcessor::limiteEchantillonsVu - 100);
    p.sommeEntreeVu.store (1.0e9);
    auto b = constant (2, 512, 0.25f);
    traiter (b);
    // Adding 512 would pass the limit, so the count restarts with this block alone. The sum must
    // restart with it: 128 / 512 gives 0.25, while the old 1.0e9 would ruin the average.
    EXPECT_EQ (p.nbEchantillonsVu.load(), 512);
    EXPECT_NEAR (p.sommeEntreeVu.load() / p.nbEchantillonsVu.load(), 0.25, 1e-6);

    for (int i = 0; i < 4; ++i)
        traiter (b);
    EXPECT_EQ (p.nbEchantillonsVu.load(), 5 * 512);
}

TEST_F (Traitement, CouleurAuRepos)
{
    EXPECT_EQ (p.couleurDb.load(), -120.0f);
    auto silence = constant (2, 4096, 0.0f);
    for (int i = 0; i < 10; ++i)
        traiter (silence);
    EXPECT_EQ (p.couleurDb.load(), -120.0f);
}
} // namespace
