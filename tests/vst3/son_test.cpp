// The sound as a host hears it: everything here goes through the built
// Wyx.vst3 in the test host.

#include "tests/vst3/PluginCharge.h"
#include "processor/ConsoleProcessor.h"
#include "tools/hote/Signaux.h"
#include "tranche/Tranche.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Fixture that feeds a signal through the hosted plug-in and hands back a new buffer. preparer
// comes first in a test: bruit and sinus turn seconds and hertz into samples with the rate it
// stored, and regler and passer act on the same hote.
class SonVst3 : public PluginCharge
{
protected:
    // A failed assertion leaves only this helper, with frequence unchanged; the test that called
    // it carries on.
    void preparer (double fs, int canaux, int bloc = 512)
    {
        ASSERT_TRUE (hote->preparer (fs, bloc, canaux));
        frequence = fs;
    }

    // Uniform noise in [-niveau, niveau), drawn channel after channel, so the channels differ from
    // each other. The same seed, length and rate give the same samples, which lets separate runs
    // be compared. The length follows frequence: 0.1 s at 44100 Hz is 4410 samples.
    juce::AudioBuffer<float> bruit (int canaux, double secondes, float niveau, int graine = 7)
    {
        juce::Random alea (graine);
        juce::AudioBuffer<float> b (canaux, (int) std::lround (secondes * frequence));
        for (int c = 0; c < canaux; ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (c, i, niveau * (2.0f * alea.nextFloat() - 1.0f));
        return b;
    }

    // The phase is worked out from i in double each time rather than accumulated, so rounding does
    // not build up over a long signal. Each channel gets the same samples.
    juce::AudioBuffer<float> sinus (int canaux, int n, double f, float amplitude)
    {
        juce::AudioBuffer<float> b (canaux, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < canaux; ++c)
                b.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * f * i / frequence));
        return b;
    }

    // Works on a copy because traiter writes its result over the buffer it is given; the caller
    // keeps its input to compare with.
    juce::AudioBuffer<float> passer (const juce::AudioBuffer<float>& entree)
    {
        juce::AudioBuffer<float> b (entree);
        hote->traiter (b);
        return b;
    }

    void regler (std::initializer_list<std::pair<const char*, const char*>> reglages)
    {
        for (const auto& [id, valeur] : reglages)
            ASSERT_TRUE (hote->regler (id, valeur)) << id;
    }

    int latence() { return plugin().getLatencySamples(); }

    // Rate of the last successful preparer.
    double frequence = 48000.0;
};

// Bypassed, once the 30 ms ramps have run and the output knob's 5 ms glide
// from -6 dB back to 0 dB has settled (about 80 ms), the plug-in gives back
// its input delayed by exactly the latency it reports, sample for sample.
TEST_F (SonVst3, ContournementRetardeExactement)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int canaux : { 1, 2 })
        {
            preparer (fs, canaux);
            // These settings alter the sound, so any of them still acting under bypass would show
            // up as differing samples.
            regler ({ { "entree", "1" }, { "gainMicro", "70" }, { "gainGrave", "12" }, { "phase", "1" }, { "sortie", "-6" } });
            const auto avant = bruit (canaux, 0.1, 0.5f, 3);
            // The output is dropped: this run only makes sure that bypass begins in the middle of
            // a signal, not from silence.
            passer (avant);

            ASSERT_TRUE (hote->contourner (true));
            const auto entree = bruit (canaux, 0.3, 0.5f, 11);
            const auto sortie = passer (entree);
            const int L = latence();
            // At 48 kHz this is 4800 + 512 = 5312 samples, beyond the 3840 that 80 ms take.
            const int debut = (int) std::ceil (0.1 * fs) + 512;
            int differents = 0;
            // Starting no earlier than L keeps i - L from going below zero. The comparison is
            // exact, with no tolerance.
            for (int c = 0; c < canaux; ++c)
                for (int i = juce::jmax (debut, L); i < entree.getNumSamples(); ++i)
                    differents += sortie.getSample (c, i) != entree.getSample (c, i - L);
            EXPECT_EQ (differents, 0) << fs << " Hz, " << canaux << " channel(s), latency " << L;
            // The same host serves the next rate and channel count, whose first run must not be
            // bypassed.
            ASSERT_TRUE (hote->contourner (false));
        }
}

// The same input and settings give the same output whatever the host's
// block size.
TEST_F (SonVst3, TailleDeBlocSansEffet)
{
    std::vector<juce::AudioBuffer<float>> sorties;
    // The sizes sit on and around 32 and 1024, with 1 and 4096 as the extremes.
    for (const int bloc : { 1, 31, 32, 33, 512, 1024, 1025, 4096 })
    {
        juce::String erreur;
        // A newly loaded plug-in for each size, so no filter state or setting from the previous
        // turn can reach the next one.
        hote = HoteVst3::charger (WYX_VST3_CHEMIN, 48000.0, bloc, erreur);
        ASSERT_NE (hote, nullptr) << erreur;
        preparer (48000.0, 2, bloc);
        regler ({ { "entree", "1" }, { "gainMicro", "60" }, { "passeHaut", "2" }, { "gainMedium", "-7" },
                  { "freqMedium", "3" }, { "gainAigu", "5" }, { "autoGain", "1" } });
        // The default seed makes this the same noise on each turn.
        sorties.push_back (passer (bruit (2, 0.5, 0.3f)));
    }
    // Each result is held against the first one, rendered in blocks of one sample, and must equal
    // it exactly.
    for (size_t k = 1; k < sorties.size(); ++k)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < sorties[0].getNumSamples(); ++i)
                ASSERT_EQ (sorties[k].getSample (c, i), sorties[0].getSample (c, i)) << "block size #" << k << " channel " << c << " sample " << i;
}

// A block of NaN and infinities leaves what follows finite, and within a
// second the plug-in sounds as it did without it.
TEST_F (SonVst3, NonNombresSansSuite)
{
    // Both runs use the same plug-in, prepared and set again, and the same three seconds of sine;
    // only the damaged block sets them apart.
    const auto jouer = [this] (bool corrompre)
    {
        preparer (48000.0, 2);
        regler ({ { "entree", "1" }, { "gainMicro", "50" }, { "gainGrave", "6" }, { "autoGain", "1" } });
        auto entree = sinus (2, 3 * 48000, 330.0, 0.3f);
        // One block's worth of bad samples, starting at one second. 48000 is a multiple of 3, so
        // the pattern runs NaN, +infinity, -infinity from its first sample.
        if (corrompre)
            for (int i = 48000; i < 48000 + 512; ++i)
                for (int c = 0; c < 2; ++c)
                    entree.setSample (c, i, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                       : (i % 3 == 1 ? std::numeric_limits<float>::infinity()
                                                                     : -std::numeric_limits<float>::infinity()));
        return passer (entree);
    };
    const auto propre = jouer (false);
    const auto abimee = jouer (true);

    // Covers the whole output, the damaged stretch included, not just what comes after it.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < abimee.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (abimee.getSample (c, i))) << c << " " << i;

    // The last bad sample is 48511, so counting from 96512 leaves the plug-in exactly one second
    // to recover. Both sums are energies over the same window.
    double ecart = 0.0, reference = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 2 * 48000 + 512; i < 3 * 48000; ++i)
        {
            ecart += juce::square ((double) abimee.getSample (c, i) - propre.getSample (c, i));
            reference += juce::square ((double) propre.getSample (c, i));
        }
    // -40 dB on an energy ratio means that the difference holds less than a ten-thousandth of the
    // reference's energy. Identical outputs give log10 (0), minus infinity, which passes.
    EXPECT_LT (10.0 * std::log10 (ecart / reference), -40.0);
}

// Tremendous finite samples (about 1e38) must not turn into NaN in the
// filters' sums.
TEST_F (SonVst3, EchantillonsEnormesFinis)
{
    preparer (48000.0, 2);
    auto entree = bruit (2, 0.2, 0.3f);
    // A float ends near 3.4e38, so adding two of these with the same sign overflows to infinity,
    // and infinity minus infinity is NaN. The alternating signs bring both directions into play.
    for (int i = 1000; i < 1100; ++i)
        for (int c = 0; c < 2; ++c)
            entree.setSample (c, i, (i % 2 == 0 ? 1.0f : -1.0f) * 3.0e38f);
    const auto sortie = passer (entree);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < sortie.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (sortie.getSample (c, i))) << c << " " << i;
}

// The plug-in as shipped (its own build of the code, optimised at link
// time) renders the same bits as the processor the tests build from the
// same code, given the same normalised parameter values and blocks.
TEST_F (SonVst3, LesMemesBitsQueLeProcesseurDesEssais)
{
    struct Cas
    {
        double fs;
        int canaux;
        std::vector<std::pair<const char*, const char*>> reglages;
    };
    const Cas cas[] = {
        { 48000.0, 2, { { "entree", "1" }, { "gainMicro", "60" }, { "passeHaut", "2" }, { "gainGrave", "5" } } },
        { 96000.0, 1, { { "gainLigne", "10" }, { "freqMedium", "3" }, { "gainMedium", "-7" }, { "phase", "1" } } },
        { 192000.0, 2, { { "entree", "1" }, { "gainMicro", "45" }, { "gainAigu", "6" }, { "sortie", "-4" } } },
    };
    for (const auto& c : cas)
    {
        preparer (c.fs, c.canaux);
        for (const auto& [id, valeur] : c.reglages)
            ASSERT_TRUE (hote->regler (id, valeur)) << id;

        ConsoleProcessor local;
        const auto disposition = c.canaux == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        ASSERT_TRUE (local.setBusesLayout ({ { disposition }, { disposition } }));
        // Copies each parameter from the host, not just those the case sets, so a value still
        // there from an earlier case matches as well. Parameters are paired by identifier, and one
        // that the host lacks fails the test.
        for (auto* p : local.getParameters())
        {
            auto* avecId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
            ASSERT_NE (avecId, nullptr);
            auto* heberge = hote->parametre (avecId->paramID);
            ASSERT_NE (heberge, nullptr) << avecId->paramID;
            // The normalised value is passed on as it is; going through text again could round it
            // and change the output bits.
            p->setValueNotifyingHost (heberge->getValue());
        }
        local.prepareToPlay (c.fs, 512);

        auto entree = bruit (c.canaux, 0.5, 0.2f);
        // The sine goes to the first channel only, which makes the two sides of a stereo case
        // clearly different. The peak stays within 0.2 + 0.3 = 0.5.
        entree.addFrom (0, 0, sinus (1, entree.getNumSamples(), 110.0, 0.3f), 0, 0, entree.getNumSamples());
        // Must come before the loop below, which overwrites entree with the local processor's
        // output.
        const auto sortie = passer (entree);

        juce::MidiBuffer midi;
        for (int debut = 0; debut < entree.getNumSamples(); debut += 512)
        {
            // This buffer points into entree without copying, so processBlock renders in place. At
            // 48 kHz the 24000 samples make 46 blocks of 512 and a last one of 448.
            juce::AudioBuffer<float> bloc (entree.getArrayOfWritePointers(), c.canaux, debut,
                                           std::min (512, entree.getNumSamples() - debut));
            local.processBlock (bloc, midi);
        }
        // Compares bytes rather than values: 0.0 and -0.0 count as different, while two NaNs with
        // the same bits count as equal.
        int differents = 0;
        for (int ch = 0; ch < c.canaux; ++ch)
            for (int i = 0; i < entree.getNumSamples(); ++i)
                differents += std::memcmp (sortie.getReadPointer (ch) + i, entree.getReadPointer (ch) + i, sizeof (float)) != 0;
        EXPECT_EQ (differents, 0) << c.fs << " Hz, " << c.canaux << " channel(s)";
        local.releaseResources();
    }
}

} // namespace
