#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

using namespace essaiTranche;

namespace
{

// Colour energy relative to signal energy over the second half second of a
// sine of half full scale.
double couleurRelativeDb (double frequence, int canaux, const Reglages& r)
{
    Chaine chaine (fs, canaux);
    const auto x = sinus (frequence, 0.5, fs, 48000);
    std::vector<float> a[2] = { { x.begin(), x.begin() + 24000 }, { x.begin(), x.begin() + 24000 } };
    std::vector<float> b[2] = { { x.begin() + 24000, x.end() }, { x.begin() + 24000, x.end() } };
    chaine.traiter (a, canaux, r);
    chaine.tranche->energieCouleur = chaine.tranche->energieSignal = 0.0;
    chaine.traiter (b, canaux, r);
    return 10.0 * std::log10 (chaine.tranche->energieCouleur / chaine.tranche->energieSignal);
}
} // namespace

// The transformer's flux falls with frequency, the tanh stage's colour does
// not: at LINE 0 dB a 50 Hz sine gets some 10 dB more colour than 500 Hz or
// 5 kHz.
TEST (TranchePreampli, CouleurSelonLaFrequence)
{
    const auto r = reglagesNeutres();
    const double grave = couleurRelativeDb (50.0, 1, r);
    const double medium = couleurRelativeDb (500.0, 1, r);
    const double aigu = couleurRelativeDb (5000.0, 1, r);
    EXPECT_NEAR (grave, -37.0, 1.5);
    EXPECT_NEAR (medium, -47.0, 1.5);
    EXPECT_NEAR (aigu, medium, 1.0);
    EXPECT_NEAR (grave - medium, 10.0, 2.0);

    // More drive, more colour; the microphone input's bigger transformer adds
    // low end.
    auto fort = r;
    fort.gainLigne = 20.0f;
    EXPECT_GT (couleurRelativeDb (500.0, 1, fort), medium + 10.0);
    auto micro = r;
    micro.micro = true;
    micro.gainMicro = 20.0f;   // 8 dB of drive
    auto ligne = r;
    ligne.gainLigne = 8.0f;
    EXPECT_GT (couleurRelativeDb (50.0, 1, micro), couleurRelativeDb (50.0, 1, ligne) + 3.0);
}

// The second channel's constants differ, so the same signal takes a slightly
// different colour.
TEST (TranchePreampli, SecondCanalDifferent)
{
    const auto r = reglagesNeutres();
    const double mono = couleurRelativeDb (50.0, 1, r);
    const double stereo = couleurRelativeDb (50.0, 2, r);   // both channels summed
    EXPECT_GT (std::abs (stereo - mono), 0.01);
    EXPECT_LT (std::abs (stereo - mono), 1.0);
}

// With the chain switched off, the preamplifier and the output stage are
// faded out over 30 ms and add no colour afterwards.
TEST (TranchePreampli, HorsServiceSansCouleur)
{
    Chaine chaine (fs, 2);
    auto r = reglagesNeutres();
    r.gainLigne = 20.0f;
    const auto x = sinus (60.0, 0.5, fs, 4800);
    std::vector<float> a[2] = { x, x };
    chaine.traiter (a, 2, r);
    EXPECT_GT (chaine.tranche->energieCouleur, 0.0);

    r.actif = false;
    std::vector<float> b[2] = { sinus (60.0, 0.5, fs, 1440), sinus (60.0, 0.5, fs, 1440) };
    chaine.traiter (b, 2, r);
    chaine.tranche->energieCouleur = 0.0;
    std::vector<float> c[2] = { x, x };
    chaine.traiter (c, 2, r);
    EXPECT_EQ (chaine.tranche->energieCouleur, 0.0);
    EXPECT_GT (chaine.tranche->energieSignal, 0.0);
}

// LINE to MIC doubles the transformer's constant along the 30 ms raised
// cosine, while the drive follows its 12 ms smoothing: no click.
TEST (TranchePreampli, LigneVersMicroSansClic)
{
    Chaine chaine (fs, 1);
    auto r = reglagesNeutres();
    r.gainLigne = 10.0f;
    const double amplitude = 0.3, frequence = 100.0;
    const auto x = sinus (frequence, amplitude, fs, 9600);
    std::vector<float> a (x.begin(), x.begin() + 4800), b (x.begin() + 4800, x.end());
    a = chaine.traiter (a, r);
    const double pasAvant = plusGrandPas (a, 2400, 4800);

    r.micro = true;
    r.gainMicro = 25.0f;   // 9.5 dB of drive against 10
    std::vector<float> debut (b.begin(), b.begin() + 720);
    debut = chaine.traiter (debut, r, 32);
    const auto& t = *chaine.tranche;
    EXPECT_NEAR (t.facteurMicro[16], 1.5, 1e-9);   // half way through the ramp: weight 0.5
    EXPECT_GT (t.courants[Tranche::poussee], 9.5);
    EXPECT_LT (t.courants[Tranche::poussee], 10.0);
    EXPECT_LT (plusGrandPas (debut, 0, 720), 1.2 * pasAvant);
}
