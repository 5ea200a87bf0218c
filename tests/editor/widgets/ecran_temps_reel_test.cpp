// The audio callback stays real-time safe while the display reads the meters
// and rings on the message thread: ticking, repainting, turning a control.

#include "tests/commun/SurveillanceAudio.h"
#include "tests/editor/widgets/EssaiEcran.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The editor is ticked and painted on this thread until the audio thread has run its thousand
// blocks, so both sides really overlap.
TEST (EcranTempsReel, AudioSansAllocationNiVerrouPendantLesTics)
{
#if ! WYX_SURVEILLANCE_AUDIO
    GTEST_SKIP() << surveillanceAudioAbsente;
#else
    BancEcran b;
    std::atomic<bool> fini { false };
    // Start at -1 so that the final checks fail if the audio thread never stored its counts.
    long allocations = -1, verrous = -1;

    std::thread audio ([&] {
        juce::AudioBuffer<float> bloc (2, BancEcran::tailleBloc);
        juce::MidiBuffer midi;
        juce::Random alea (9);
        // Built after the buffers and the generator so that their set-up stays out of the counts.
        const SurveillanceAudio surveillance;
        for (int k = 0; k < 1000; ++k)
        {
            // Noise within 0.3 either way, with a 0.95 peak on sample 0 of each hundredth block.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < BancEcran::tailleBloc; ++i)
                    bloc.setSample (c, i, (k % 100 == 0 && i == 0) ? 0.95f : 0.3f * (2.0f * alea.nextFloat() - 1.0f));
            b.p.processBlock (bloc, midi);
        }
        allocations = surveillance.allocationsTotales();
        verrous = surveillance.verrousTotaux();
        fini = true;
    });

    juce::Image image (juce::Image::ARGB, 388, 528, true);
    int tics = 0;
    while (! fini)
    {
        // Each tenth tick turns the knob: tick 10 gives -8, tick 50 gives 13 - 18 = -5.
        if (++tics % 10 == 0)
            b.regler ("gainMedium", (float) (tics % 37 - 18));
        b.editeur.rafraichirEcran();
        juce::Graphics g (image);
        b.ecran->paintEntireComponent (g, true);
    }
    audio.join();

    // More than ten ticks means the knob moved at least once before the audio thread finished.
    EXPECT_GT (tics, 10);
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (verrous, 0);
#endif
}
