/*
 * Checks the settings an Ecoute holds after construction and after preparer, without pushing a
 * single sample. From the input rate, preparer settles an analysis rate, resampled or not, and the
 * FFT size, block lengths, hops and weighting coefficients follow from that rate rather than from
 * the input's. Rates out of range fall back to 48 kHz and the channel count is held to one or two.
 * The tests read the public fields directly, so they depend on the internal layout, such as the
 * order of the twiddles.
 */
#include "autoreglage/Ecoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvane::autoreglage;

namespace
{
    // One input rate and the settings expected from it. L and M are the factors up and down, so
    // analyse = frequence · L / M, as in 44100 · 160 / 147 = 48000; they are compared only when
    // reechantillonne is true. publiee says whether the first weighting stage must hold the
    // published b0 exactly.
    struct Configuration
    {
        double frequence;
        bool reechantillonne;
        int L, M;
        double analyse;
        int tailleFft;
        bool publiee;
    };
}

TEST (EcouteConfiguration, Construction)
{
    Ecoute e;
    EXPECT_EQ (e.frequence, 48000.0);
    EXPECT_FALSE (e.reechantillonner);
    EXPECT_EQ (e.frequenceAnalyse, 48000.0);
    EXPECT_EQ (e.nbCanaux, 2);
    EXPECT_EQ (e.tailleFft, 4096);
    EXPECT_EQ (e.pasFft, 2048);
    // The defaults describe 48 kHz stereo, but the buffers stay empty until preparer sizes them,
    // and the weighting starts as a pass-through (b0 = 1, a1 = 0).
    EXPECT_TRUE (e.anneauxK[0].empty());
    EXPECT_TRUE (e.fenetre.empty());
    EXPECT_EQ (e.ponderation[0].sections[0].b0, 1.0);
    EXPECT_EQ (e.ponderation[0].sections[0].a1, 0.0);
}

TEST (EcouteConfiguration, A48000)
{
    Ecoute e;
    e.preparer (48000.0, 2);
    EXPECT_FALSE (e.reechantillonner);
    EXPECT_EQ (e.tailleFft, 4096);
    EXPECT_EQ (e.pasFft, 2048);
    // 400 ms blocks every 100 ms, then 3 s blocks every 1.02 s: 48960 / 144000 = 0.34, so
    // successive short-term blocks overlap by 66 %.
    EXPECT_EQ (e.longueurMomentanee, 19200);
    EXPECT_EQ (e.pasMomentane, 4800);
    EXPECT_EQ (e.longueurCourte, 144000);
    EXPECT_EQ (e.pasCourt, 48960);
    // The rings are as long as the longest window, the 3 s short-term block, which also covers the
    // momentary one.
    EXPECT_EQ (e.anneauxK[0].size(), 144000u);
    EXPECT_EQ (e.anneauxK[1].size(), 144000u);
    EXPECT_EQ (e.spectreMilieu.size(), 2048u);
    // Room for 40000 blocks at 100 ms and 4000 at 1.02 s, a little over an hour of signal before
    // either vector has to grow.
    EXPECT_GE (e.blocsMomentanes.capacity(), 40000u);
    EXPECT_GE (e.blocsCourts.capacity(), 4000u);

    // The published coefficients (b0, b1, b2, a1, a2 of each stage), both
    // channel sections alike.
    const double publiees[2][5] = { { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 },
                                    { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 } };
    for (int etage = 0; etage < 2; ++etage)
    {
        for (const auto& s : e.ponderation[etage].sections)
        {
            const double lus[5] = { s.b0, s.b1, s.b2, s.a1, s.a2 };
            // Exact equality, because at 48 kHz the literals themselves are expected; a set
            // designed for that rate would only come close.
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ (lus[k], publiees[etage][k]) << "stage " << etage << " coefficient " << k;
        }
    }

    // Hann window, symmetric, stored as float; twiddles of stage K at K − 1.
    EXPECT_EQ (e.fenetre[0], 0.0f);
    EXPECT_EQ (e.fenetre[4095], e.fenetre[0]);
    // With an even length the peak falls between samples 2047 and 2048, so this one is about
    // 1.5e-7 short of 1.
    EXPECT_NEAR (e.fenetre[2047], 1.0f, 1e-6f);
    EXPECT_EQ (e.cosinus[0], 1.0);
    // Index 2 is the second twiddle of stage K = 2, which starts at index 1: angle −π/2, cosine 0
    // and sine −1.
    EXPECT_NEAR (e.cosinus[2], 0.0, 1e-15);
    EXPECT_EQ (e.sinus[2], -1.0);
}

TEST (EcouteConfiguration, FrequencesEtFacteurs)
{
    // The FFT size follows the analysis rate so that a bin stays near 11.7 Hz: 48000 / 4096 =
    // 96000 / 8192 = 12000 / 1024.
    const Configuration cas[] = {
        { 48000.0, false, 1, 1, 48000.0, 4096, true },
        { 44100.0, true, 160, 147, 48000.0, 4096, true },
        { 88200.0, true, 160, 147, 96000.0, 8192, false },
        { 22050.0, true, 160, 147, 24000.0, 2048, false },
        { 32000.0, true, 3, 4, 24000.0, 2048, false },
        { 64000.0, true, 3, 4, 48000.0, 4096, true },
        { 8000.0, true, 3, 2, 12000.0, 1024, false },
        { 384000.0, true, 1, 2, 192000.0, 16384, false },
        { 768000.0, true, 1, 4, 192000.0, 16384, false },
        { 96000.0, false, 1, 1, 96000.0, 8192, false },
        { 24000.0, false, 1, 1, 24000.0, 2048, false },
        { 192000.0, false, 1, 1, 192000.0, 16384, false },
        { 44101.0, false, 1, 1, 44101.0, 4096, false },      // its L would be 48000
        { 47999.5, false, 1, 1, 47999.5, 4096, false },      // neither resampled nor published
        { 48000.4, false, 1, 1, 48000.4, 4096, true },
        { 44100.3, false, 1, 1, 44100.3, 4096, false },      // not an integer rate
        { 900000.0, true, 16, 75, 192000.0, 16384, false },
    };
    for (const auto& c : cas)
    {
        Ecoute e;
        e.preparer (c.frequence, 2);
        SCOPED_TRACE (c.frequence);
        EXPECT_EQ (e.frequence, c.frequence);
        EXPECT_EQ (e.reechantillonner, c.reechantillonne);
        if (c.reechantillonne)
        {
            EXPECT_EQ (e.reechantillonneurs[0].facteurHaut, c.L);
            EXPECT_EQ (e.reechantillonneurs[0].facteurBas, c.M);
            EXPECT_EQ (e.reechantillonneurs[1].facteurHaut, c.L);
            EXPECT_EQ (e.reechantillonneurs[1].facteurBas, c.M);
        }
        EXPECT_EQ (e.frequenceAnalyse, c.analyse);
        EXPECT_EQ (e.tailleFft, c.tailleFft);
        EXPECT_EQ (e.pasFft, c.tailleFft / 2);
        // Lengths round half up: at 47999.5 Hz, 3 s is 143998.5 samples and becomes 143999.
        EXPECT_EQ (e.longueurMomentanee, (int) std::floor (c.analyse * 0.4 + 0.5));
        EXPECT_EQ (e.longueurCourte, (int) std::floor (c.analyse * 3.0 + 0.5));
        // An exact b0 identifies the published set, since a designed one differs in its digits.
        // 48000.4 Hz still takes it, 47999.5 Hz does not.
        EXPECT_EQ (e.ponderation[0].sections[0].b0 == 1.53512485958697, c.publiee);
    }
}

TEST (EcouteConfiguration, CoefficientsConcusProchesDesPublies)
{
    // The bilinear design at 47999.5 Hz lands next to the published 48 kHz set.
    Ecoute e;
    e.preparer (47999.5, 1);
    const auto& s1 = e.ponderation[0].sections[0];
    const auto& s2 = e.ponderation[1].sections[0];
    EXPECT_NEAR (s1.b0, 1.53512485958697, 1e-4);
    EXPECT_NEAR (s1.b1, -2.69169618940638, 1e-4);
    EXPECT_NEAR (s1.b2, 1.19839281085285, 1e-4);
    EXPECT_NEAR (s1.a1, -1.69065929318241, 1e-4);
    EXPECT_NEAR (s1.a2, 0.73248077421585, 1e-4);
    EXPECT_NEAR (s2.a1, -1.99004745483398, 1e-5);
    EXPECT_NEAR (s2.a2, 0.99007225036621, 1e-5);
    // Exact, since a high-pass with both zeros at 0 Hz has −2 here at whatever rate it is designed
    // for.
    EXPECT_EQ (s2.b1, -2.0);
}

TEST (EcouteConfiguration, FrequencesDegenereesDonnent48000)
{
    // Covers zero, negative, non-finite, too low (3999 is just under the limit) and too high. NaN
    // fails each ordered comparison, so a range check must be written to reject it too.
    const double cas[] = { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 1e-300, 3999.0,
                           1e12, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double f : cas)
    {
        Ecoute e;
        e.preparer (f, 2);
        SCOPED_TRACE (f);
        EXPECT_EQ (e.frequence, 48000.0);
        EXPECT_EQ (e.frequenceAnalyse, 48000.0);
        EXPECT_FALSE (e.reechantillonner);
        EXPECT_EQ (e.longueurCourte, 144000);
    }
}

TEST (EcouteConfiguration, Canaux)
{
    // Counts below one are raised to mono; those above two are cut to stereo, not refused.
    for (int canaux : { -1, 0, 1 })
    {
        Ecoute e;
        e.preparer (48000.0, canaux);
        EXPECT_EQ (e.nbCanaux, 1) << canaux;
    }
    for (int canaux : { 2, 3, 8 })
    {
        Ecoute e;
        e.preparer (48000.0, canaux);
        EXPECT_EQ (e.nbCanaux, 2) << canaux;
    }
}
