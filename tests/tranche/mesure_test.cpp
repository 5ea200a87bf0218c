/*
 * Measures the chain's gain at a set of frequencies and requires it to match, within 0.5 dB, the
 * curve that reponseCourbeDb computes for the same settings. casReglages builds the named
 * settings, the parameterised test runs once for each, and mesurer plays the tones through a fresh
 * Chaine. The curve comes from a separate Tranche that is prepared but processes no audio.
 */
#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>

using namespace essaiTranche;

namespace
{
// The magnitude response measured through the whole chain at low drive (LINE
// 0 dB, auto gain off): a sum of small sines on whole-hertz frequencies from
// 20 Hz to 20 kHz, one second analysed after the filters have settled, each
// tone's amplitude read from its exact bin.
struct Reponse
{
    std::vector<int> frequences;
    std::vector<double> gainsDb;
};


// The frequencies are spaced evenly on a logarithmic scale and rounded to whole hertz: k = 0 gives
// 20, k = 10 gives 200 and k = 30 gives 20000. A repeated value would play one tone twice and
// double its reading, so it is dropped.
Reponse mesurer (const Reglages& r)
{
    Reponse rep;
    for (int k = 0; k < 31; ++k)
    {
        const int f = (int) std::lround (20.0 * std::pow (1000.0, k / 30.0));
        if (rep.frequences.empty() || f != rep.frequences.back())
            rep.frequences.push_back (f);
    }

    // Over one second every whole-hertz tone completes whole cycles, so the other tones cancel out
    // of each sum.
    const int attente = (int) fs, duree = (int) fs;
    // Even if all 31 tones peaked together they would reach only 0.155; the random phases make
    // that unlikely, and the fixed seed keeps runs repeatable.
    const double amplitude = 0.005;
    std::mt19937 alea (7);
    std::uniform_real_distribution<double> phases (0.0, 2.0 * pi);
    std::vector<float> x ((size_t) (attente + duree), 0.0f);
    std::vector<double> ph;
    for (int f : rep.frequences)
    {
        ph.push_back (phases (alea));
        for (size_t i = 0; i < x.size(); ++i)
            x[i] += (float) (amplitude * std::sin (2.0 * pi * f * (double) i / fs + ph.back()));
    }

    Chaine chaine (fs, 1);
    const auto y = chaine.traiter (x, r);

    for (int f : rep.frequences)
    {
        std::complex<double> somme = 0.0;
        for (int i = attente; i < attente + duree; ++i)
            somme += (double) y[(size_t) i] * std::polar (1.0, -2.0 * pi * f * (double) i / fs);
        // A real sine of amplitude A gives a sum of magnitude A * duree / 2, hence the factor 2. A
        // tone that comes out at 0.01 reads 20 log10 (0.01 / 0.005), about 6 dB.
        rep.gainsDb.push_back (20.0 * std::log10 (2.0 * std::abs (somme) / duree / amplitude));
    }
    return rep;
}

struct CasReglage
{
    std::string nom;
    Reglages reglages;
};

std::vector<CasReglage> casReglages()
{
    std::vector<CasReglage> cas;
    // Each case starts again from the neutral settings, so changes do not build up. The names
    // become test names, which must be unique and hold no sign characters, hence Plus and Moins.
    const auto ajouter = [&] (std::string nom, auto modifier)
    {
        auto r = reglagesNeutres();
        modifier (r);
        cas.push_back ({ std::move (nom), r });
    };

    ajouter ("Plat", [] (Reglages&) {});
    // Gain and high-pass are set while the equaliser is off, so the case shows whether chain and
    // curve treat them alike.
    ajouter ("EqHors", [] (Reglages& r) { r.eq = false; r.gainGrave = 16.0f; r.passeHaut = 4; });
    for (int i = 1; i <= 4; ++i)
        ajouter ("PasseHaut" + std::to_string (i), [i] (Reglages& r) { r.passeHaut = i; });
    for (int i = 0; i < 4; ++i)
        for (const float g : { -16.0f, 16.0f })
            ajouter ("Grave" + std::to_string (i) + (g > 0 ? "Plus" : "Moins"), [i, g] (Reglages& r) { r.freqGrave = i; r.gainGrave = g; });
    for (int i = 0; i < 6; ++i)
        for (const float g : { -18.0f, 18.0f })
            ajouter ("Medium" + std::to_string (i) + (g > 0 ? "Plus" : "Moins"), [i, g] (Reglages& r) { r.freqMedium = i; r.gainMedium = g; });
    for (const float g : { -16.0f, 16.0f })
        ajouter (std::string ("Aigu") + (g > 0 ? "Plus" : "Moins"), [g] (Reglages& r) { r.gainAigu = g; });
    return cas;
}

class ReponseMesuree : public testing::TestWithParam<CasReglage> {};
} // namespace

TEST_P (ReponseMesuree, SuitLaCourbe)
{
    const auto& r = GetParam().reglages;
    const auto mesure = mesurer (r);
    Tranche reference;
    reference.preparer (fs, 512, 1, 0);
    for (size_t k = 0; k < mesure.frequences.size(); ++k)
    {
        const int f = mesure.frequences[k];
        EXPECT_NEAR (mesure.gainsDb[k], reference.reponseCourbeDb (r, f), 0.5) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Tranche, ReponseMesuree, testing::ValuesIn (casReglages()),
                          [] (const testing::TestParamInfo<CasReglage>& cas) { return cas.param.nom; });
