#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

using namespace essaiTranche;

namespace
{

struct ChaineSinus
{
    explicit ChaineSinus (int canaux = 1) : chaine (fs, canaux), nbCanaux (canaux) {}

    // Processes `secondes` more of the sine and returns the output.
    std::vector<float> jouer (const Reglages& r, double secondes, double amplitude = 0.2, double frequence = 1000.0)
    {
        const int n = (int) (secondes * fs);
        std::vector<float> x[2] = { sinus (frequence, amplitude, fs, n, phase), sinus (frequence, amplitude, fs, n, phase) };
        phase += 2.0 * pi * frequence * n / fs;
        entree = x[0];
        chaine.traiter (x, nbCanaux, r);
        return x[0];
    }

    Chaine chaine;
    int nbCanaux;
    double phase = 0.0;
    std::vector<float> entree;
};

// A chain that has run a moment of silence, then holds the given correction
// with both energies below the silence floor.
std::unique_ptr<ChaineSinus> chaineCorrigee (double correction)
{
    auto c = std::make_unique<ChaineSinus>();
    c->jouer (Reglages {}, 0.01, 0.0);
    auto& t = *c->chaine.tranche;
    t.correctionBrute = correction;
    t.energieReference = 1e-9;
    t.energieSortie = 1e-9;
    return c;
}

double niveauDb (const std::vector<float>& s) { return 20.0 * std::log10 (efficace (s, 0, (int) s.size())); }
} // namespace

// Without auto gain the drive is the make-up gain: MIC 40 is 14 dB louder
// than LINE 0, apart from its colour.
TEST (TrancheAutoGain, SansAutoGainLaPousseeFaitLeNiveau)
{
    auto r = reglagesNeutres();
    ChaineSinus ligne;
    const auto a = ligne.jouer (r, 0.5, 0.05);

    r.micro = true;
    r.gainMicro = 40.0f;
    ChaineSinus micro;
    const auto b = micro.jouer (r, 0.5, 0.05);
    EXPECT_EQ (micro.chaine.tranche->gainApplique, 14.0);
    const std::vector<float> finA (a.begin() + 12000, a.end()), finB (b.begin() + 12000, b.end());
    EXPECT_NEAR (niveauDb (finB) - niveauDb (finA), 14.0, 0.2);
}

// With auto gain on, raising the drive from LINE 0 dB to MIC 80 dB does not
// raise the level: within about a second the loudness matches the input's.
TEST (TrancheAutoGain, LaCorrectionRattrapeLaPoussee)
{
    Reglages r;
    ChaineSinus c (2);
    c.jouer (r, 1.0);
    r.micro = true;
    r.gainMicro = 80.0f;
    const auto saut = c.jouer (r, 0.1);
    c.jouer (r, 1.4);
    const auto apres = c.jouer (r, 0.5);

    const double correction = c.chaine.tranche->correction;
    EXPECT_GE (correction, -6.0);
    EXPECT_LE (correction, 12.0);
    EXPECT_NEAR (niveauDb (apres), niveauDb (c.entree), 1.0);
    // The drive of 26 dB never reaches the output as a jump.
    EXPECT_LT (20.0 * std::log10 (efficace (saut, 0, (int) saut.size()) / efficace (c.entree, 0, (int) saut.size())), 6.0);
}

// The correction is limited to -6 .. +12 dB whatever the loudness gap.
TEST (TrancheAutoGain, LimitesDeLaCorrection)
{
    struct Cas { double rapport; double attendue; };
    for (const auto cas : { Cas { 100.0, 12.0 }, Cas { 0.1, -6.0 }, Cas { 2.0, 10.0 * std::log10 (2.0) } })
    {
        ChaineSinus c;
        Reglages r;
        c.jouer (r, 0.01, 0.0);
        auto& t = *c.chaine.tranche;
        t.energieReference = 1.0;
        t.energieSortie = 1.0 / cas.rapport;
        c.jouer (r, 2.0, 0.0);   // silence: both energies fall together
        EXPECT_NEAR (t.correctionBrute, cas.attendue, 1e-3) << cas.rapport;
        EXPECT_NEAR (t.gainApplique, cas.attendue, 1e-3) << cas.rapport;
    }
}

// During silence the correction holds its value.
TEST (TrancheAutoGain, SilenceGardeLaCorrection)
{
    auto c = chaineCorrigee (5.0);
    c->jouer (Reglages {}, 1.0, 0.0);
    const auto& t = *c->chaine.tranche;
    EXPECT_EQ (t.correctionBrute, 5.0);
    EXPECT_EQ (t.correction, 5.0);
}

// Host bypass: the correction is no longer measured and decays toward 0 dB
// with 0.15 s, while the published values fade with the 30 ms ramp.
TEST (TrancheAutoGain, ContournementRelacheLaCorrection)
{
    auto c = chaineCorrigee (6.0);
    Reglages r;
    r.actif = false;
    c->jouer (r, 0.15, 0.0);
    const auto& t = *c->chaine.tranche;
    EXPECT_NEAR (t.correctionBrute, 6.0 * std::exp (-1.0), 1e-3);
    EXPECT_EQ (t.correction, 0.0);
    EXPECT_EQ (t.gainApplique, 0.0);
}

// The reference carries the same equaliser, so the correction does not undo
// a boost.
TEST (TrancheAutoGain, LEgaliseurResteAudible)
{
    Reglages r;
    r.freqGrave = 2;
    r.gainGrave = 6.0f;
    ChaineSinus c;
    const auto y = c.jouer (r, 2.5, 0.1, 80.0);
    EXPECT_LT (std::abs (c.chaine.tranche->correction), 0.5);
    const std::vector<float> fin (y.begin() + 96000, y.end());
    Tranche reference;
    reference.preparer (fs, 512, 1, 0);
    EXPECT_NEAR (niveauDb (fin) - niveauDb (c.entree), reference.reponseCourbeDb (r, 80.0), 0.6);
}
