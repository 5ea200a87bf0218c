/*
 * Checks the frequency response that the chain works out from its settings, without passing a
 * block of audio through it. The tests ask for the level in dB of one section at one frequency: 0
 * to 3 are the high-pass, low, mid and high sections of the equaliser, 4 the fixed filters of the
 * preamplifier and -1 the equaliser as a whole. The settings go in with each query, so a chain
 * only has to be prepared once for its rate. The last test goes one level down and compares the
 * filter coefficients designed for the two channels.
 */
#include "tranche/Tranche.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
std::unique_ptr<Tranche> trancheA (double frequence)
{
    auto t = std::make_unique<Tranche>();
    t->preparer (frequence, 512, 2, 0);
    return t;
}

// The default settings, which have to stay flat in sections -1 to 3: the other tests change one or
// two fields from here and put the whole response down to them.
Reglages plat()
{
    return Reglages {};
}
} // namespace

TEST (TrancheReponse, PlatePartout)
{
    const auto t = trancheA (48000.0);
    // Steps by a ratio, not a difference, so the 30 frequencies from 10 Hz to about 20 kHz are
    // spread evenly over the octaves.
    for (double f = 10.0; f < 24000.0; f *= 1.3)
        for (int section = -1; section <= 3; ++section)
            EXPECT_NEAR (t->reponseDb (plat(), section, f), 0.0, 1e-9) << section << " " << f;
}

TEST (TrancheReponse, PasseHaut)
{
    const auto t = trancheA (48000.0);
    Reglages r;
    r.passeHaut = 2;   // 80 Hz
    EXPECT_NEAR (t->reponseDb (r, 0, 80.0), -3.0, 0.1);
    // 18 dB per octave below the corner.
    const double pente = t->reponseDb (r, 0, 10.0) - t->reponseDb (r, 0, 5.0);
    // 10 and 5 Hz are an octave apart and far enough below 80 Hz for the slope to have settled.
    EXPECT_NEAR (pente, 18.0, 0.2);
    EXPECT_NEAR (t->reponseDb (r, 0, 2000.0), 0.0, 0.01);
    r.eq = false;
    // Exact, unlike the checks above: with the equaliser off the answer is 0 itself, not a sum
    // that comes close to it.
    EXPECT_EQ (t->reponseDb (r, 0, 20.0), 0.0);
    EXPECT_EQ (t->reponseDb (r, -1, 20.0), 0.0);
}

TEST (TrancheReponse, QMedium)
{
    EXPECT_DOUBLE_EQ (qMedium (0.0), 0.65);
    EXPECT_DOUBLE_EQ (qMedium (6.0), 0.7);
    EXPECT_DOUBLE_EQ (qMedium (-6.0), 0.7);
    // The points fit 0.65 + |gain| / 120, so 18 dB gives 0.8; -30 dB would give 0.9 but is held at
    // 0.8.
    EXPECT_DOUBLE_EQ (qMedium (18.0), 0.8);
    EXPECT_DOUBLE_EQ (qMedium (-30.0), 0.8);
}

TEST (TrancheReponse, GraveEtAigu)
{
    const auto t = trancheA (48000.0);
    Reglages r;
    r.freqGrave = 2;
    r.gainGrave = 16.0f;
    // Half the gain in dB falls at the nominal frequency. The shelf overshoots on both sides of
    // it: 17.4 dB for a gain of 16 below, and a dip to -1.4 dB above.
    EXPECT_NEAR (t->reponseDb (r, 1, 110.0), 8.0, 0.05);
    EXPECT_NEAR (t->reponseDb (r, 1, 60.0), 17.4, 0.2);
    EXPECT_NEAR (t->reponseDb (r, 1, 200.0), -1.4, 0.2);

    Reglages a;
    a.gainAigu = 16.0f;
    EXPECT_NEAR (t->reponseDb (a, 3, 1000.0), 0.2, 0.1);
    EXPECT_NEAR (t->reponseDb (a, 3, 6000.0), 3.7, 0.15);
    EXPECT_NEAR (t->reponseDb (a, 3, 12000.0), 8.0, 0.05);
    // The high shelf is so wide that at 20 kHz it is still over 4 dB short of its 16 dB.
    EXPECT_NEAR (t->reponseDb (a, 3, 20000.0), 11.7, 0.15);
}

TEST (TrancheReponse, MediumAuCentre)
{
    const auto t = trancheA (48000.0);
    for (int i = 0; i < 6; ++i)
        for (const float gain : { -18.0f, 18.0f })
        {
            Reglages r;
            r.freqMedium = i;
            r.gainMedium = gain;
            EXPECT_NEAR (t->reponseDb (r, 2, frequencesMedium[i]), gain, 0.05) << i;
        }
}

TEST (TrancheReponse, BornesEtSections)
{
    const auto t = trancheA (48000.0);
    Reglages r;
    r.gainGrave = 40.0f;   // limited to +16
    Reglages s;
    s.gainGrave = 16.0f;
    EXPECT_EQ (t->reponseDb (r, 1, 50.0), t->reponseDb (s, 1, 50.0));
    r.gainMedium = std::numeric_limits<float>::quiet_NaN();
    // A NaN gain has to read as 0 dB and not spread into the result.
    EXPECT_NEAR (t->reponseDb (r, 2, 1600.0), 0.0, 1e-12);
    r.freqGrave = 9;
    s.freqGrave = 3;
    // r still has its gain of 40, so this holds the limits of both the gain and the index: 9 reads
    // as 3, the last frequency.
    EXPECT_EQ (t->reponseDb (r, 1, 200.0), t->reponseDb (s, 1, 200.0));
    EXPECT_EQ (t->reponseDb (s, 5, 200.0), 0.0);
    EXPECT_EQ (t->reponseDb (s, 12, 200.0), 0.0);

    // A negative frequency reads at 0 Hz, one above the limit at the limit.
    EXPECT_EQ (t->reponseDb (s, -1, -50.0), t->reponseDb (s, -1, 0.0));
    // 96000 is twice the host rate, so the limit is 47990.4 Hz, just under half the rate the
    // filters run at.
    EXPECT_EQ (t->reponseDb (s, -1, 1e6), t->reponseDb (s, -1, 0.4999 * 96000.0));
}

TEST (TrancheReponse, FiltresFixesDuPreampli)
{
    Tranche neuve;
    EXPECT_EQ (neuve.reponseDb (plat(), 4, 10.0), 0.0);   // not prepared yet
    EXPECT_EQ (neuve.reponseCourbeDb (plat(), 10.0), 0.0);
    EXPECT_NEAR (neuve.reponseDb (plat(), 2, 1600.0), 0.0, 1e-12);

    const auto t = trancheA (48000.0);
    EXPECT_NEAR (t->reponseDb (plat(), 4, 1000.0), 0.0, 0.01);
    EXPECT_LT (t->reponseDb (plat(), 4, 8.0), -3.0);
    EXPECT_LT (t->reponseDb (plat(), 4, 20.0), 0.0);
    Reglages arret;
    arret.actif = false;
    EXPECT_EQ (t->reponseDb (arret, 4, 8.0), 0.0);

    Reglages r;
    r.gainAigu = 10.0f;
    EXPECT_NEAR (t->reponseCourbeDb (r, 15000.0), t->reponseDb (r, 4, 15000.0) + t->reponseDb (r, -1, 15000.0), 1e-12);
    r.eq = false;
    // With the equaliser off, only the preamplifier's part is left in the curve.
    EXPECT_EQ (t->reponseCourbeDb (r, 15000.0), t->reponseDb (r, 4, 15000.0));
}

// The second channel is detuned; frequencies stay below the Nyquist limits.
TEST (TrancheReponse, SecondCanalEtLimites)
{
    SelectionBanc s;
    s.freqMedium = 5;   // 7200 Hz
    const auto premier = concevoirBanc (s, 0.0, 6.0, 0.0, 88200.0, false);
    const auto second = concevoirBanc (s, 0.0, 6.0, 0.0, 88200.0, true);
    EXPECT_DOUBLE_EQ (premier.svfMedium.g, std::tan (pi * 7200.0 / 88200.0));
    // 7257.6 is 7200 x 1.008: the second channel's mid is tuned 0.8 % higher.
    EXPECT_DOUBLE_EQ (second.svfMedium.g, std::tan (pi * 7257.6 / 88200.0));

    // At a host rate of 8 kHz the MID is limited to 0.45 x 16 kHz for both.
    const auto bas0 = concevoirBanc (s, 0.0, 6.0, 0.0, 16000.0, false);
    const auto bas1 = concevoirBanc (s, 0.0, 6.0, 0.0, 16000.0, true);
    EXPECT_DOUBLE_EQ (bas0.svfMedium.g, std::tan (pi * 7200.0 / 16000.0));
    // 0.45 x 16000 is exactly 7200, so the first channel is unchanged and the second comes down
    // from 7257.6 to the same value.
    EXPECT_DOUBLE_EQ (bas1.svfMedium.g, bas0.svfMedium.g);

    // The second channel's gains are 1.5 % larger in dB.
    SelectionBanc g;
    const auto gauche = concevoirBanc (g, 10.0, 0.0, 10.0, 96000.0, false);
    const auto droite = concevoirBanc (g, 10.0, 0.0, 10.0, 96000.0, true);
    EXPECT_DOUBLE_EQ (gauche.gainAiguLineaire, std::pow (10.0, 0.5));
    // 10 dB becomes 10.15 dB, a factor of about 3.217 against 3.162.
    EXPECT_DOUBLE_EQ (droite.gainAiguLineaire, std::pow (10.0, 1.015 * 10.0 / 20.0));
    EXPECT_NE (gauche.svfGrave.m2, droite.svfGrave.m2);
}
