/*
 * Feeds silence to a one-channel chain and reads its internal state instead of its sound, to pin
 * down how settings become targets, ramps and smoothed values. A first call takes its settings at
 * once, so the timing checks begin with a call at default settings, then change them and count
 * samples. Preparing the chain again restores that first-call state. At 48 kHz a 30 ms ramp lasts
 * 1440 samples, the figure behind most block lengths here.
 */
#include "tranche/Tranche.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// A prepared mono chain fed silence by blocks.
struct ChaineMuette
{
    explicit ChaineMuette (double frequence = 48000.0)
    {
        t->preparer (frequence, 512, 1, 0);
    }

    // The buffer is made anew for each call and its output dropped; what carries over from call to
    // call is the state inside `t`. The second pointer is null because the chain was prepared for
    // one channel.
    void traiter (const Reglages& r, int n)
    {
        std::vector<float> a ((size_t) n, 0.0f);
        float* canaux[2] = { a.data(), nullptr };
        t->traiter (canaux, 1, n, r);
    }

    std::unique_ptr<Tranche> t = std::make_unique<Tranche>();
};
} // namespace

TEST (TrancheCommandes, PremierAppelSansRampe)
{
    ChaineMuette c;
    Reglages r;
    r.gainGrave = 7.0f;
    r.gainMedium = -4.0f;
    r.gainAigu = 3.0f;
    r.micro = true;
    r.gainMicro = 60.0f;
    r.sortie = -6.0f;
    r.eq = false;
    r.phase = true;
    r.autoGain = false;
    r.passeHaut = 3;
    r.freqGrave = 1;
    r.freqMedium = 5;
    // One sample is enough to tell a jump from a ramp: a ramp would stand at 1/1440 here, not at
    // 1.
    c.traiter (r, 1);

    const auto& t = *c.t;
    EXPECT_EQ (t.courants[Tranche::grave], 7.0);
    EXPECT_EQ (t.courants[Tranche::medium], -4.0);
    EXPECT_EQ (t.courants[Tranche::aigu], 3.0);
    // With the microphone on, the drive comes from gainMicro: 60 gives 20.
    EXPECT_EQ (t.courants[Tranche::poussee], 20.0);
    EXPECT_EQ (t.courants[Tranche::sortie], -6.0);
    EXPECT_EQ (t.rampeEq.position, 0.0);
    EXPECT_EQ (t.rampePhase.position, 1.0);
    EXPECT_EQ (t.rampeMicro.position, 1.0);
    EXPECT_EQ (t.rampeAutoGain.position, 0.0);
    EXPECT_FALSE (t.fondu);
    EXPECT_EQ (t.selections[0].passeHaut, 3);
    EXPECT_EQ (t.selections[1].freqMedium, 5);
    EXPECT_TRUE (memesSelections (t.selections[0], t.selectionCible));
}

TEST (TrancheCommandes, ReglagesBornes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Cas { float grave, medium, aigu, sortie; double attendus[4]; };
    // The gains are held to ±16, ±18 and ±16 and the output to -30..10. NaN needs its own case,
    // since it fails every ordered comparison and would pass through a plain clamp; it must give
    // 0.
    for (const auto cas : { Cas { 40.0f, -40.0f, 17.0f, 20.0f, { 16.0, -18.0, 16.0, 10.0 } },
                            Cas { -40.0f, 40.0f, -17.0f, -99.0f, { -16.0, 18.0, -16.0, -30.0 } },
                            Cas { (float) nan, (float) nan, (float) nan, (float) nan, { 0.0, 0.0, 0.0, 0.0 } } })
    {
        ChaineMuette c;
        Reglages r;
        r.gainGrave = cas.grave;
        r.gainMedium = cas.medium;
        r.gainAigu = cas.aigu;
        r.sortie = cas.sortie;
        r.passeHaut = 9;
        r.freqGrave = -2;
        r.freqMedium = 6;
        c.traiter (r, 32);
        EXPECT_EQ (c.t->cibles[Tranche::grave], cas.attendus[0]);
        EXPECT_EQ (c.t->cibles[Tranche::medium], cas.attendus[1]);
        EXPECT_EQ (c.t->cibles[Tranche::aigu], cas.attendus[2]);
        EXPECT_EQ (c.t->cibles[Tranche::sortie], cas.attendus[3]);
        EXPECT_EQ (c.t->selectionCible.passeHaut, 4);
        EXPECT_EQ (c.t->selectionCible.freqGrave, 0);
        EXPECT_EQ (c.t->selectionCible.freqMedium, 5);
    }
}

TEST (TrancheCommandes, Poussee)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Cas { bool micro; float ligne, microGain; bool actif; double poussee; };
    // The microphone gain stops at 80, so 200 gives the same 26, and the line gain of 10 is
    // ignored when the strip is off, as is the microphone's 80: the drive is then 0.
    for (const auto cas : { Cas { true, 0.0f, nan, true, 14.0 }, Cas { true, 0.0f, 80.0f, true, 26.0 },
                            Cas { true, 0.0f, 200.0f, true, 26.0 }, Cas { false, 20.0f, 40.0f, true, 20.0 },
                            Cas { false, nan, 40.0f, true, 0.0 }, Cas { false, -50.0f, 40.0f, true, -10.0 },
                            Cas { true, 10.0f, 80.0f, false, 0.0 }, Cas { false, 20.0f, 40.0f, false, 0.0 } })
    {
        ChaineMuette c;
        Reglages r;
        r.micro = cas.micro;
        r.gainLigne = cas.ligne;
        r.gainMicro = cas.microGain;
        r.actif = cas.actif;
        c.traiter (r, 1);
        EXPECT_EQ (c.t->cibles[Tranche::poussee], cas.poussee);
    }
}

// Every switch moves along a 30 ms ramp, the equaliser gains and the drive
// follow a 12 ms one-pole and the output a 5 ms one-pole.
TEST (TrancheCommandes, TempsDesRampesEtDesLissages)
{
    ChaineMuette c;
    Reglages r;
    // Uses up the first call, which would jump. Its 64 samples are two whole pieces of 32, so the
    // next block starts on a piece boundary.
    c.traiter (r, 64);

    r.phase = true;
    r.gainAigu = 10.0f;
    r.sortie = -10.0f;
    c.traiter (r, 720);   // 15 ms
    const auto& t = *c.t;
    EXPECT_NEAR (t.rampePhase.position, 0.5, 1e-9);
    // The last piece holds 16 samples, so index 15 is the block's final one, where the polarity
    // crosses zero halfway through the inversion.
    EXPECT_NEAR (t.polarite[15], 0.0, 1e-9);   // 720 = 22 x 32 + 16

    c.traiter (r, 720 - 144);   // 27 ms in all: one 12 ms time constant has gone 2.25 times
    EXPECT_NEAR (t.rampePhase.position, 0.9, 1e-9);

    ChaineMuette d;
    Reglages s;
    d.traiter (s, 64);
    s.gainAigu = 10.0f;
    s.sortie = -10.0f;
    d.traiter (s, 576);   // 12 ms
    EXPECT_NEAR (d.t->courants[Tranche::aigu], 10.0 * (1.0 - std::exp (-1.0)), 1e-6);
    d.traiter (s, 1);
    // 576 + 1 + 863 = 1440 samples; the lone sample cuts the block off the 32-sample grid, which
    // must not alter the smoothing.
    d.traiter (s, 1440 - 577);   // 30 ms: the output's 5 ms one-pole has gone six times
    EXPECT_NEAR (d.t->courants[Tranche::sortie], -10.0 * (1.0 - std::exp (-6.0)), 1e-6);

    s.phase = true;
    d.traiter (s, 1439);
    EXPECT_LT (d.t->rampePhase.position, 1.0);
    d.traiter (s, 2);   // 1440 steps of 1/1440 may fall short of 1 by a rounding
    EXPECT_EQ (d.t->rampePhase.position, 1.0);
}

TEST (TrancheCommandes, RampesALaFrequence)
{
    for (const double frequence : { 44100.0, 96000.0, 192000.0 })
    {
        ChaineMuette c (frequence);
        // Steps are per host sample: 1/1440 at 48 kHz, 1/5760 at 192 kHz. The one-pole
        // coefficients leave exactly exp(-1) of the gap after one time constant, whatever the
        // rate.
        EXPECT_DOUBLE_EQ (c.t->pasRampe, 1.0 / (0.03 * frequence));
        EXPECT_DOUBLE_EQ (c.t->coefGains, 1.0 - std::exp (-1.0 / (0.012 * frequence)));
        EXPECT_DOUBLE_EQ (c.t->coefSortie, 1.0 - std::exp (-1.0 / (0.005 * frequence)));
        EXPECT_DOUBLE_EQ (c.t->coefEnergies, 1.0 - std::exp (-1.0 / (0.8 * frequence)));
        EXPECT_DOUBLE_EQ (c.t->coefCorrection, 1.0 - std::exp (-1.0 / (0.15 * frequence)));
    }
}

TEST (TrancheCommandes, NouvellePreparationRepartDuDebut)
{
    ChaineMuette c;
    Reglages r;
    c.traiter (r, 100);
    EXPECT_FALSE (c.t->premierAppel);
    // Changes both the rate and the channel count on a chain already in use.
    c.t->preparer (96000.0, 512, 2, 0);
    EXPECT_TRUE (c.t->premierAppel);
    EXPECT_EQ (c.t->compteur, 0);
    EXPECT_EQ (c.t->energieSignal, 0.0);
}
