/*
 * Runs a prepared two-channel chain under a monitor that counts allocations and locks, and expects
 * none of either at three host rates. In builds without the monitor the test is skipped, not
 * passed.
 */
#include "tests/commun/SurveillanceAudio.h"
#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

// Thousands of blocks of every size with the settings changing all the time:
// once prepared, the chain neither allocates nor locks.
TEST (TrancheTempsReel, NiAllocationNiVerrouDansTraiter)
{
#if ! WYX_SURVEILLANCE_AUDIO
    GTEST_SKIP() << surveillanceAudioAbsente;
#else
    for (const double fs : { 44100.0, 96000.0, 192000.0 })
    {
        essaiTranche::Chaine chaine (fs, 2);
        std::vector<float> a (1024, 0.0f), b (1024, 0.0f);
        Reglages r;
        long allocations = 0, verrous = 0;
        {
            // Starts after the chain and the buffers are built, as those may allocate. The counts
            // are read before it goes out of scope, and checked only after, so that a failure
            // message is not counted.
            const SurveillanceAudio surveillance;
            for (int k = 0; k < 3000; ++k)
            {
                // 37 and 1024 share no factor, so any 1024 blocks in a row take each length from 1
                // to 1024 once.
                const int n = 1 + (k * 37) % 1024;
                for (int i = 0; i < n; ++i)
                {
                    a[(size_t) i] = 0.3f * (float) std::sin (0.01 * (k * 1024 + i));
                    b[(size_t) i] = -a[(size_t) i];
                }
                r.passeHaut = k % 5;
                r.freqGrave = (k / 3) % 4;
                r.freqMedium = (k / 7) % 6;
                r.gainGrave = (float) (k % 33 - 16);
                r.gainMedium = (float) (k % 37 - 18);
                r.gainAigu = (float) (k % 29 - 14);
                r.micro = (k / 11) % 2 == 0;
                r.gainLigne = (float) (5 * (k % 7) - 10);
                // The different divisors keep the switches from always moving together.
                r.eq = (k / 13) % 3 != 0;
                r.actif = (k / 17) % 4 != 0;
                r.phase = (k / 19) % 2 == 0;
                r.autoGain = (k / 23) % 2 == 0;
                r.sortie = (float) (0.5 * (k % 81) - 30.0);
                float* canaux[2] = { a.data(), b.data() };
                chaine.tranche->traiter (canaux, k % 9 == 0 ? 1 : 2, n, r);
            }
            allocations = surveillance.allocationsTotales();
            verrous = surveillance.verrousTotaux();
        }
        EXPECT_EQ (allocations, 0) << fs;
        EXPECT_EQ (verrous, 0) << fs;
    }
#endif
}
