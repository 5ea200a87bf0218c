#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

using namespace essaiTranche;

namespace
{
struct ChaineBancs
{
    ChaineBancs() : chaine (48000.0, 2) { avancer (Reglages {}, 64); }

    void avancer (const Reglages& r, int n)
    {
        std::vector<float> x[2] = { sinus (300.0, 0.1, 48000.0, n), sinus (300.0, 0.1, 48000.0, n) };
        chaine.traiter (x, 2, r, 32);
    }

    Tranche& t() { return *chaine.tranche; }

    Chaine chaine;
};
} // namespace

// A gain change starts no cross-fade: the banks are redesigned at each
// 32-sample boundary and glide in between, behind the 12 ms smoothing.
TEST (TrancheBascule, GainSansFondu)
{
    ChaineBancs c;
    Reglages r;
    r.gainAigu = 16.0f;
    double precedent = c.t().bancs[0][0].gainAiguLineaire;
    double plusGrandSaut = 0.0;
    for (int k = 0; k < 150; ++k)
    {
        c.avancer (r, 32);
        EXPECT_FALSE (c.t().fondu);
        const double g = c.t().bancs[0][0].gainAiguLineaire;
        EXPECT_GE (g, precedent);
        EXPECT_EQ (c.t().bancsPrecedents[0][0].gainAiguLineaire, precedent);
        plusGrandSaut = std::max (plusGrandSaut, g - precedent);
        precedent = g;
    }
    EXPECT_LT (plusGrandSaut, 0.35);   // of 5.3 in all
    EXPECT_NEAR (precedent, std::pow (10.0, 16.0 / 20.0), 0.01);
    EXPECT_EQ (c.t().bancActif, 0);
}

// A new frequency starts a 30 ms cross-fade at the next 32-sample boundary;
// a second change during it waits until it is over.
TEST (TrancheBascule, FrequenceEnFondu)
{
    ChaineBancs c;
    Reglages r;
    c.avancer (r, 1);
    r.freqGrave = 0;
    c.avancer (r, 31);
    EXPECT_FALSE (c.t().fondu);   // no piece has started on a boundary yet
    c.avancer (r, 1);
    EXPECT_TRUE (c.t().fondu);
    EXPECT_EQ (c.t().selections[1].freqGrave, 0);
    EXPECT_EQ (c.t().selections[0].freqGrave, 2);
    EXPECT_NEAR (c.t().rampeBascule.position, 1.0 / 1440.0, 1e-12);

    r.freqMedium = 0;
    c.avancer (r, 31 + 32 * 20);
    EXPECT_TRUE (c.t().fondu);
    EXPECT_EQ (c.t().selections[1].freqMedium, 2);   // waits
    c.avancer (r, 32 * 26);                           // more than 1440 samples have passed
    EXPECT_EQ (c.t().bancActif, 1);
    EXPECT_TRUE (c.t().fondu);                        // the next one has started
    EXPECT_EQ (c.t().selections[0].freqMedium, 0);
    EXPECT_EQ (c.t().selections[0].freqGrave, 0);
    c.avancer (r, 1472);
    EXPECT_FALSE (c.t().fondu);
    EXPECT_EQ (c.t().bancActif, 0);
}

// Changing the LOW frequency during playback produces no click.
TEST (TrancheBascule, SansClic)
{
    const double fs = 48000.0;
    Chaine chaine (fs, 1);
    auto r = reglagesNeutres();
    r.gainGrave = 12.0f;
    r.freqGrave = 0;
    const auto x = sinus (80.0, 0.05, fs, 19200);
    std::vector<float> a (x.begin(), x.begin() + 9600), b (x.begin() + 9600, x.end());
    a = chaine.traiter (a, r);
    r.freqGrave = 3;
    b = chaine.traiter (b, r);
    // The level moves from one shelf's gain at 80 Hz to the other's; no
    // sample steps further than the loudest of the two sines does.
    EXPECT_LT (plusGrandPas (b, 0, 9600), 1.1 * std::max (plusGrandPas (a, 4800, 9600), plusGrandPas (b, 4800, 9600)));
}
