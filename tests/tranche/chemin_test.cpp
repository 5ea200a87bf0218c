#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace essaiTranche;

namespace
{
std::vector<float> bruit (int n, double amplitude, unsigned graine)
{
    std::mt19937 alea (graine);
    std::uniform_real_distribution<double> u (-amplitude, amplitude);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = (float) u (alea);
    return x;
}

// Music-like test signal: two sines and some noise.
std::vector<float> musique (double fs, int n, unsigned graine)
{
    auto x = bruit (n, 0.05, graine);
    const auto a = sinus (110.0 + graine, 0.3, fs, n);
    const auto b = sinus (2300.0, 0.1, fs, n);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += a[i] + b[i];
    return x;
}

Reglages colores()
{
    Reglages r;
    r.micro = true;
    r.gainMicro = 50.0f;
    r.passeHaut = 2;
    r.freqGrave = 1;
    r.gainGrave = 5.0f;
    r.freqMedium = 4;
    r.gainMedium = -7.0f;
    r.gainAigu = 3.0f;
    r.phase = true;
    r.sortie = -3.5f;
    return r;
}

Reglages contourne()
{
    Reglages r = colores();
    r.eq = false;
    r.phase = false;
    r.sortie = 0.0f;
    r.actif = false;
    return r;
}
} // namespace

// With the preamplifier out and the equaliser flat, the processed path is a
// linear-phase filter centred exactly `latence` samples after its input, the
// delay of the dry path.
TEST (TrancheChemin, ReponseImpulsionnelleCentreeSurLaLatence)
{
    for (const double fs : { 48000.0, 96000.0, 192000.0 })
    {
        Chaine chaine (fs, 1);
        Reglages r = reglagesNeutres();
        r.actif = false;
        std::vector<float> x (4096, 0.0f);
        const int t0 = 1000;
        x[t0] = 1.0f;
        const auto y = chaine.traiter (x, r);
        const int L = chaine.tranche->latence;

        double somme = 0.0;
        int pic = 0;
        for (int i = 0; i < (int) y.size(); ++i)
        {
            somme += y[(size_t) i];
            if (std::abs (y[(size_t) i]) > std::abs (y[(size_t) pic]))
                pic = i;
        }
        EXPECT_EQ (pic, t0 + L) << fs;
        EXPECT_NEAR (somme, 1.0, 1e-4) << fs;
        for (int d = 1; d < 400; ++d)
            EXPECT_NEAR (y[(size_t) (pic + d)], y[(size_t) (pic - d)], 2e-7) << fs << " " << d;
    }
}

// The bypass snapshot: once the 30 ms ramps are over and the output knob's
// 5 ms one-pole has landed on 0 dB (3.5 dB take some 75 ms to fall below
// 1e-6 dB), the output is the input delayed by the latency, sample for sample.
TEST (TrancheChemin, ContourneEgaleEntreeRetardee)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int nc : { 1, 2 })
        {
            Chaine chaine (fs, nc);
            const int n = (int) (fs * 0.3);
            std::vector<float> x[2] = { musique (fs, n, 1), musique (fs, n, 2) };
            std::vector<float> y[2] = { x[0], x[1] };
            const int debut = (int) (0.05 * fs);
            std::vector<float> a[2] = { { y[0].begin(), y[0].begin() + debut }, { y[1].begin(), y[1].begin() + debut } };
            std::vector<float> b[2] = { { y[0].begin() + debut, y[0].end() }, { y[1].begin() + debut, y[1].end() } };
            chaine.traiter (a, nc, colores());
            chaine.traiter (b, nc, contourne());

            const int L = chaine.tranche->latence;
            const int apresRampe = (int) (0.1 * fs);
            for (int c = 0; c < nc; ++c)
                for (int i = apresRampe; i < (int) b[c].size(); ++i)
                    ASSERT_EQ (b[c][(size_t) i], x[c][(size_t) (debut + i - L)]) << fs << " " << c << " " << i;
        }
}

TEST (TrancheChemin, TailleDeBlocSansEffet)
{
    const double fs = 48000.0;
    const int n = 24000;
    const std::vector<float> x[2] = { musique (fs, n, 3), musique (fs, n, 4) };

    const auto traiter = [&] (int bloc)
    {
        Chaine chaine (fs, 2);
        std::vector<float> y[2] = { x[0], x[1] };
        auto r = colores();
        r.autoGain = true;
        chaine.traiter (y, 2, r, bloc);
        return std::pair { y[0], y[1] };
    };

    const auto reference = traiter (32);
    for (const int bloc : { 1, 31, 33, 512, 1024, 1025, 4096 })
    {
        const auto y = traiter (bloc);
        for (size_t i = 0; i < y.first.size(); ++i)
        {
            ASSERT_EQ (y.first[i], reference.first[i]) << bloc << " " << i;
            ASSERT_EQ (y.second[i], reference.second[i]) << bloc << " " << i;
        }
    }
}

// Channel 0 of a pair is computed exactly as a single channel; channel 1 is
// built slightly differently and sounds slightly different.
TEST (TrancheChemin, CanauxIndependantsEtDesaccordes)
{
    const double fs = 48000.0;
    auto r = colores();
    r.autoGain = false;
    const auto x = musique (fs, 9600, 5);

    Chaine mono (fs, 1);
    const auto y = mono.traiter (x, r);

    Chaine stereo (fs, 2);
    std::vector<float> z[2] = { x, x };
    stereo.traiter (z, 2, r);

    EXPECT_EQ (z[0], y);
    double ecart = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
        ecart = std::max (ecart, (double) std::abs (z[1][i] - z[0][i]));
    EXPECT_GT (ecart, 1e-4);
    EXPECT_LT (ecart, 0.1);
}

TEST (TrancheChemin, SilenceDonneZero)
{
    Chaine chaine (48000.0, 2);
    std::vector<float> x[2] = { std::vector<float> (4800, 0.0f), std::vector<float> (4800, 0.0f) };
    chaine.traiter (x, 2, colores());
    for (int c = 0; c < 2; ++c)
        for (float v : x[c])
            ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (chaine.tranche->energieCouleur, 0.0);
    EXPECT_EQ (chaine.tranche->energieSignal, 0.0);
}

// Samples that are not finite are taken as 0: the chain goes on exactly as
// one that was given zeros there, and a second later sounds as one that never
// saw them.
TEST (TrancheChemin, EchantillonsNonFinis)
{
    const double fs = 48000.0;
    const int n = (int) (2.5 * fs);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto x = musique (fs, n, 6);
    auto r = colores();
    r.autoGain = true;

    auto abime = x, zeros = x;
    const int trou = (int) (0.5 * fs);
    for (int i = trou; i < trou + 512; ++i)
    {
        abime[(size_t) i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : -inf);
        zeros[(size_t) i] = 0.0f;
    }

    Chaine a (fs, 1), b (fs, 1), c (fs, 1);
    const auto ya = a.traiter (abime, r);
    const auto yb = b.traiter (zeros, r);
    const auto yc = c.traiter (x, r);
    EXPECT_TRUE (toutFini (ya));
    EXPECT_EQ (ya, yb);
    EXPECT_TRUE (std::isfinite (a.tranche->energieSignal));

    const int apres = trou + 512 + (int) fs;
    const double ecart = 20.0 * std::log10 (efficace (ya, apres, n) / efficace (yc, apres, n));
    EXPECT_NEAR (ecart, 0.0, 0.1);
    std::vector<float> difference ((size_t) n);
    for (int i = apres; i < n; ++i)
        difference[(size_t) i] = ya[(size_t) i] - yc[(size_t) i];
    EXPECT_LT (efficace (difference, apres, n), 0.01 * efficace (yc, apres, n));
}

// A huge but finite input cannot overflow the filters into infinities: the
// chain takes inputs up to 1e8 and limits larger ones to that.
TEST (TrancheChemin, EntreeEnorme)
{
    const double fs = 48000.0;
    struct Cas { const char* nom; Reglages reglages; };
    auto fort = colores();
    fort.gainMicro = 80.0f;
    fort.gainGrave = 16.0f;
    fort.gainMedium = 18.0f;
    fort.gainAigu = 16.0f;
    fort.sortie = 10.0f;
    fort.autoGain = false;
    auto sansEq = fort;
    sansEq.eq = false;
    const Cas cas[] = { { "colores", colores() }, { "fort", fort }, { "sansEq", sansEq }, { "contourne", contourne() } };

    for (const auto& k : cas)
        for (const int forme : { 0, 1, 2 })
        {
            auto x = musique (fs, 24000, 7);
            for (int i = 4800; i < 4800 + 2400; ++i)
                x[(size_t) i] = forme == 0 ? (i == 4800 ? 1e38f : x[(size_t) i])
                                           : (forme == 1 ? 1e38f : (i % 2 == 0 ? 3e38f : -3e38f));
            Chaine chaine (fs, 2);
            std::vector<float> y[2] = { x, x };
            // Engaged or bypassed, then switched every block so that ramps run
            // while the huge samples pass.
            for (int i = 0; i < 24000; i += 480)
            {
                auto r = k.reglages;
                if (i >= 4800 && i < 9600 && (i / 480) % 2 == 1)
                    r.actif = ! r.actif;
                float* p[2] = { y[0].data() + i, y[1].data() + i };
                chaine.tranche->traiter (p, 2, 480, r);
            }
            EXPECT_TRUE (toutFini (y[0])) << k.nom << " " << forme;
            EXPECT_TRUE (toutFini (y[1])) << k.nom << " " << forme;
            EXPECT_TRUE (std::isfinite (chaine.tranche->energieCouleur)) << k.nom << " " << forme;
        }

    // Bypassed, a constant of 1e9 comes out at the limit.
    Chaine chaine (fs, 1);
    const auto y = chaine.traiter (std::vector<float> (2048, 1e9f), contourne());
    EXPECT_EQ (y.back(), Tranche::entreeMax);
}

// The polarity moves through 0 along a 30 ms raised cosine, never jumping.
TEST (TrancheChemin, PolariteSansSaut)
{
    const double fs = 48000.0;
    Chaine chaine (fs, 1);
    auto r = reglagesNeutres();
    const double amplitude = 0.2, frequence = 200.0;
    auto x = sinus (frequence, amplitude, fs, 9600);
    std::vector<float> a (x.begin(), x.begin() + 4800), b (x.begin() + 4800, x.end());
    a = chaine.traiter (a, r);
    r.phase = true;
    b = chaine.traiter (b, r);

    // The step of the sine itself, plus what a raised cosine over 1440
    // samples adds at most to a signal of that amplitude (2 A pi / 2 / 1440).
    const double pasSinus = amplitude * 2.0 * pi * frequence / fs;
    const double pasRampe = 2.0 * amplitude * pi / (2.0 * 1440.0);
    EXPECT_LT (plusGrandPas (b, 0, 2400), 1.1 * (pasSinus + pasRampe));
    // Once over, the output is that of the same chain with polarity normal,
    // inverted.
    Chaine normale (fs, 1);
    const auto y = normale.traiter (x, reglagesNeutres());
    for (int i = 1440; i < 4800; ++i)
        ASSERT_EQ (b[(size_t) i], -y[(size_t) (4800 + i)]) << i;
}
