/*
 * Compares measured loudness, bands, stereo image and true peak with values worked out by hand
 * from synthetic signals. Most results come through ecouterTampon in one call; tests that need
 * block counts or control over the cutting drive an Ecoute themselves, with preparer, then pousser
 * in one or more pieces, then dresserBilan. That second route also shows that the size of the
 * pieces has no effect and that taking a Bilan leaves the measurement as it was.
 */
#include "autoreglage/Bandes.h"
#include "autoreglage/EcouterTampon.h"
#include "autoreglage/Ecoute.h"
#include "tests/autoreglage/SignauxEcoute.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvane::autoreglage;
using namespace ecoute_signaux;

namespace
{
    void attendreBandes (const Bilan& b, const double (&attendues)[6])
    {
        // ASSERT_TRUE leaves only this helper; the calling test carries on after a failure.
        ASSERT_TRUE (b.spectreValide);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (b.bandes[i], attendues[i], 1e-3) << "bande " << i;
    }
}

TEST (EcouteMesure, Sinus997)
{
    // Both rates use the published 48 kHz coefficients (44.1 kHz through the
    // resampler); designed ones elsewhere put 997 Hz a few hundredths of a
    // dB off.
    for (double fs : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (fs);
        const auto x = sinus ((int) (4.0 * fs), fs, 997.0, 1.0);
        const auto mono = ecouterTampon (tampon ({ x }), fs);
        const auto stereo = ecouterTampon (tampon ({ x, x }), fs);
        ASSERT_TRUE (mono.valide);
        ASSERT_TRUE (stereo.valide);
        // A full-scale sine has a mean square of 0.5, or −3.01 dB. A second identical channel
        // doubles the energy and brings the sum to 0. The crest is 0 dB, so crest minus loudness
        // is 3.01 in mono.
        EXPECT_NEAR (mono.sonieIntegree, -3.01, 0.01);
        EXPECT_NEAR (stereo.sonieIntegree, 0.00, 0.01);
        EXPECT_NEAR (mono.sonieMomentanee, -3.01, 0.01);
        EXPECT_NEAR (stereo.sonieCourte, 0.00, 0.01);
        EXPECT_NEAR (mono.crete, 0.0, 0.01);
        EXPECT_NEAR (mono.ecartCreteSonie, 3.01, 0.02);
    }
}

TEST (EcouteMesure, BandesDUnSinus)
{
    const double fs = 48000.0;
    const auto mille = ecouterTampon (tampon ({ sinus (48000, fs, 1000.0, 0.5) }), fs);
    // 1000 Hz falls at bin 85.3, inside band 3 (34 to 171). The band holding the energy reads 0 dB
    // and the others stop at the −40 floor.
    attendreBandes (mille, { -40, -40, -40, 0, -40, -40 });
    const auto cent = ecouterTampon (tampon ({ sinus (48000, fs, 100.0, 0.5) }), fs);
    attendreBandes (cent, { -40, 0, -40, -40, -40, -40 });
}

TEST (EcouteMesure, BinsDesBandesA48000)
{
    // 20–60 Hz … 6000–14000 Hz at N = 4096: bins 2–5, 5–13, 13–34, 34–171,
    // 171–512 and 512–1195, both ends included.
    const int bords[6][2] = { { 2, 5 }, { 5, 13 }, { 13, 34 }, { 34, 171 }, { 171, 512 }, { 512, 1195 } };
    // Edges go to the nearest bin, 11.72 Hz apart: 20 Hz is 1.71 and gives 2, 60 Hz is 5.12 and
    // gives 5. Neighbouring bands share their edge bin, so bin 5 counts in both of the first two.
    const double hertz[6][2] = { { 20, 60 }, { 60, 150 }, { 150, 400 }, { 400, 2000 }, { 2000, 6000 }, { 6000, 14000 } };
    for (int b = 0; b < 6; ++b)
    {
        // One bin outside and one on each edge; with a single unit bin in the spectrum the sum is
        // exactly 1 or 0.
        for (int k : { bords[b][0] - 1, bords[b][0], bords[b][1], bords[b][1] + 1 })
        {
            std::vector<double> spectre (2048, 0.0);
            spectre[(size_t) k] = 1.0;
            const bool dedans = k >= bords[b][0] && k <= bords[b][1];
            EXPECT_EQ (sommerBande (spectre, 4096, 48000.0, hertz[b][0], hertz[b][1]), dedans ? 1.0 : 0.0)
                << "bande " << b << " bin " << k;
        }
    }
}

TEST (EcouteMesure, SommerBandeAuxBords)
{
    std::vector<double> uns (2048, 1.0);
    EXPECT_EQ (sommerBande (uns, 4096, 48000.0, 0.0, 20.0), 2.0);           // bin 0 never counts
    // 20 kHz is bin 1706.7, so the sum runs from 1707 to 2047: 341 bins.
    EXPECT_EQ (sommerBande (uns, 4096, 48000.0, 20000.0, 40000.0), 341.0);  // up to bin N/2 − 1
    EXPECT_EQ (sommerBande (uns, 4096, 48000.0, 500.0, 400.0), 0.0);        // empty range
}

TEST (EcouteMesure, CanauxIdentiques)
{
    const auto x = bruitBande (96000, 48000.0, 40.0, 12000.0, -20.0, 7);
    const auto b = ecouterTampon (tampon ({ x, x }), 48000.0);
    ASSERT_TRUE (b.valide);
    EXPECT_FALSE (b.stereo);
    // The side is exactly zero. The overall ratio goes to −∞, while the low-end and per-band
    // ratios below stop at floors of −200 and −60.
    EXPECT_EQ (b.ecartCoteMilieu, -std::numeric_limits<double>::infinity());
    EXPECT_NEAR (b.correlation, 1.0, 1e-12);
    EXPECT_TRUE (b.coteValide);
    EXPECT_EQ (b.coteGraves, -200.0);
    for (double c : b.coteBandes)
        EXPECT_EQ (c, -60.0);
}

TEST (EcouteMesure, CanauxOpposes)
{
    auto x = bruitBande (96000, 48000.0, 40.0, 12000.0, -20.0, 8);
    auto y = x;
    // Negating a float is exact, so the mid cancels completely rather than leaving rounding noise.
    for (auto& v : y)
        v = -v;
    const auto b = ecouterTampon (tampon ({ x, y }), 48000.0);
    EXPECT_NEAR (b.correlation, -1.0, 1e-12);
    EXPECT_TRUE (b.stereo);
    EXPECT_GT (b.ecartCoteMilieu, 100.0);   // side over a mid of nothing
    EXPECT_FALSE (b.spectreValide);         // the mid holds nothing
}

TEST (EcouteMesure, ImageStereo)
{
    // Left a 100 Hz sine, right half of it plus noise above 2 kHz.
    const double fs = 48000.0;
    const auto l = sinus (96000, fs, 100.0, 0.5);
    // 2500 to 5000 Hz lies well inside band 4 (2000 to 6000 Hz), which keeps the noise out of the
    // low bands, where the sine alone sets the ratio.
    auto r = bruitBande (96000, fs, 2500.0, 5000.0, -30.0, 9);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] += 0.5f * l[i];
    const auto b = ecouterTampon (tampon ({ l, r }), fs);
    ASSERT_TRUE (b.valide);
    EXPECT_TRUE (b.stereo);
    EXPECT_GT (b.correlation, 0.8);
    EXPECT_LT (b.correlation, 1.0);
    // Side/mid in band 1: ((1 − 0.5)/2)² / ((1 + 0.5)/2)² = 1/9.
    EXPECT_NEAR (b.coteBandes[1], -9.54, 0.05);
    // 10·log10 (1/9) = −9.54 again, since the sine is the only low-frequency content.
    EXPECT_NEAR (b.coteGraves, -9.54, 0.05);
    // Band 4 holds the noise alone, equal in mid and side.
    EXPECT_NEAR (b.coteBandes[4], 0.0, 0.05);
    EXPECT_TRUE (b.spectreTotalValide);
    EXPECT_GT (b.partHautMedium, -40.0);
}

TEST (EcouteMesure, UnCanal)
{
    const auto b = ecouterTampon (tampon ({ bruitBande (96000, 48000.0, 40.0, 12000.0, -20.0, 10) }), 48000.0);
    ASSERT_TRUE (b.valide);
    EXPECT_FALSE (b.stereo);
    EXPECT_EQ (b.correlation, 1.0);
    EXPECT_EQ (b.coteGraves, -40.0);
    // One channel has no side, so the neutral values around this line are not measurements;
    // coteValide is what tells them apart. Two identical channels give true here.
    EXPECT_FALSE (b.coteValide);
    for (double c : b.coteBandes)
        EXPECT_EQ (c, 0.0);
    EXPECT_TRUE (b.spectreValide);
    EXPECT_TRUE (b.spectreTotalValide);
}

TEST (EcouteMesure, SixSecondesA48000)
{
    const auto x = bruitBande (288000, 48000.0, 40.0, 12000.0, -20.0, 11);
    Ecoute e;
    e.preparer (48000.0, 2);
    e.pousser (x.data(), x.data(), (int) x.size());
    // A fourth block would end at 290880, past the 288000 samples pushed.
    EXPECT_EQ (e.blocsCourts.size(), 3u);       // at 144000, 192960 and 241920
    EXPECT_EQ (e.blocsMomentanes.size(), 57u);  // at 19200 + 4800 j up to 288000
    // 1 + (288000 − 4096) / 2048, rounded down: 139 frames.
    EXPECT_EQ (e.nbTrames, 139);
    const auto b = e.dresserBilan();
    // Three short-term blocks are too few for a loudness range.
    EXPECT_TRUE (std::isnan (b.plageSonie));
    EXPECT_DOUBLE_EQ (b.duree, 6.0);
    EXPECT_TRUE (b.valide);
}

TEST (EcouteMesure, PlageSonieDUnEscalier)
{
    // 3 s at −30 dBFS then 6 s at −20 dBFS: 6 short-term blocks pass the gates.
    const double fs = 48000.0;
    // The factor √2 makes the RMS equal the stated level, so a single channel reads −30 then −20
    // LUFS.
    const auto x = suite ({ sinus (144000, fs, 997.0, dbVersAmplitude (-30.0) * std::sqrt (2.0)),
                            sinus (288000, fs, 997.0, dbVersAmplitude (-20.0) * std::sqrt (2.0)) });
    Ecoute e;
    e.preparer (fs, 1);
    e.pousser (x.data(), nullptr, (int) x.size());
    ASSERT_EQ (e.blocsCourts.size(), 6u);
    const auto b = e.dresserBilan();
    ASSERT_FALSE (std::isnan (b.plageSonie));
    // The second block already holds 1.02 s of the louder part: 10·log10 (0.34 · 0.01 + 0.66 ·
    // 0.001) = −23.9 LUFS. Such mixed blocks keep the range under the full step of 10, hence the
    // wide bounds.
    EXPECT_GT (b.plageSonie, 5.0);
    EXPECT_LT (b.plageSonie, 10.0);
}

TEST (EcouteMesure, EstimationCreteVraie)
{
    // A sine at fs/4 whose samples fall at ±45°: they read 0.7071 and the
    // spline midway between two of them reads 1.25 × 0.7071.
    const auto x = sinus (48000, 48000.0, 12000.0, 1.0, M_PI / 4.0);
    const auto b = ecouterTampon (tampon ({ x }), 48000.0);
    EXPECT_NEAR (b.crete, 20.0 * std::log10 (1.25 * std::sqrt (0.5)), 1e-4);

    // A spline through equal samples stays flat, so nothing is added to 0.5; the negative sign
    // checks that the magnitude is taken.
    const auto constante = ecouterTampon (tampon ({ std::vector<float> (30000, -0.5f) }), 48000.0);
    EXPECT_NEAR (constante.crete, 20.0 * std::log10 (0.5), 1e-6);
}

TEST (EcouteMesure, CreteVraieEchantillonParEchantillon)
{
    // The estimate against the spline evaluated sample by sample: every
    // sample but the first and the last two stands once at p1.
    const auto l = bruitBande (30000, 48000.0, 40.0, 20000.0, -6.0, 15);
    const auto r = bruitBande (30000, 48000.0, 1000.0, 20000.0, -3.0, 16);
    double attendue = 0.0;
    for (const auto* x : { &l, &r })
    {
        // The spline runs from p1 to p2 and needs a neighbour on each side, so the first
        // evaluation waits for the fourth sample.
        for (size_t i = 3; i < x->size(); ++i)
        {
            const double p0 = (*x)[i - 3], p1 = (*x)[i - 2], p2 = (*x)[i - 1], p3 = (*x)[i];
            attendue = std::max (attendue, std::abs (p1));
            for (double t : { 0.25, 0.5, 0.75 })
                attendue = std::max (attendue, std::abs (0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t
                                                              + (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t * t * t)));
        }
    }
    Ecoute e;
    e.preparer (48000.0, 2);
    // Pieces of 1 to 7 samples in rotation, often shorter than the four points of the spline, so
    // its history must survive from one call to the next. min trims the last piece to the end of
    // the signal.
    for (int debut = 0, taille = 1; debut < 30000; debut += taille, taille = taille % 7 + 1)
        e.pousser (l.data() + debut, r.data() + debut, std::min (taille, 30000 - debut));
    EXPECT_NEAR (e.creteVraie, attendue, 1e-15);
    EXPECT_NEAR (ecouterTampon (tampon ({ l, r }), 48000.0).crete, 20.0 * std::log10 (attendue), 1e-12);
}

TEST (EcouteMesure, DecoupageSansEffet)
{
    for (double fs : { 48000.0, 44100.0 })
    {
        const int n = (int) (2.5 * fs);
        const auto l = bruitBande (n, fs, 40.0, 12000.0, -20.0, 12);
        const auto r = bruitBande (n, fs, 100.0, 3000.0, -25.0, 13);

        Ecoute entier;
        entier.preparer (fs, 2);
        entier.pousser (l.data(), r.data(), n);
        Ecoute morceaux;
        morceaux.preparer (fs, 2);
        // Sizes from 1 to at most 5003 (1, 4, 13, 40, 121…) cut across FFT frames, loudness blocks
        // and, at 44.1 kHz, the resampler's state.
        for (int debut = 0, taille = 1; debut < n; debut += taille, taille = taille * 3 % 5003 + 1)
            morceaux.pousser (l.data() + debut, r.data() + debut, std::min (taille, n - debut));

        const auto a = entier.dresserBilan();
        const auto b = morceaux.dresserBilan();
        // Exact equality: the arithmetic must run in the same order however the input is cut.
        // Summing per call, for instance, would round differently and fail here.
        EXPECT_EQ (a.sonieIntegree, b.sonieIntegree) << fs;
        EXPECT_EQ (a.sonieMomentanee, b.sonieMomentanee) << fs;
        EXPECT_EQ (a.crete, b.crete) << fs;
        EXPECT_EQ (a.correlation, b.correlation) << fs;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (a.bandes[i], b.bandes[i]) << fs;
        EXPECT_EQ (entier.blocsMomentanes, morceaux.blocsMomentanes) << fs;
    }
}

TEST (EcouteMesure, BilanNeChangePasLaMesureEtReinitialiserRepart)
{
    const auto x = bruitBande (60000, 48000.0, 40.0, 12000.0, -20.0, 14);
    Ecoute e;
    // The noise was made for 48 kHz, which does no harm as results are only compared with each
    // other; 44.1 kHz brings the resampler's state into the test.
    e.preparer (44100.0, 1);
    e.pousser (x.data(), nullptr, (int) x.size());
    const auto premier = e.dresserBilan();
    const auto second = e.dresserBilan();
    EXPECT_EQ (premier.sonieIntegree, second.sonieIntegree);
    EXPECT_EQ (premier.crete, second.crete);

    e.reinitialiser();
    EXPECT_EQ (e.nbEchantillons, 0);
    EXPECT_TRUE (e.blocsMomentanes.empty());
    EXPECT_FALSE (e.dresserBilan().valide);
    // No second preparer: reinitialiser clears the measurement but keeps the configuration, and
    // any filter or resampler history left behind would change the values compared below.
    e.pousser (x.data(), nullptr, (int) x.size());
    EXPECT_EQ (e.dresserBilan().sonieIntegree, premier.sonieIntegree);
    EXPECT_EQ (e.dresserBilan().crete, premier.crete);
}
