/*
 * Checks the frame around the sound rather than the sound itself: what preparer derives from the
 * rate, the channel count and a forced factor, and what traiter must leave untouched. Each case
 * builds a fresh Tranche, calls it and reads its public fields directly. Order matters: before
 * preparer, traiter leaves the buffer as it was; afterwards compteur advances by the samples
 * processed, and that count decides where a block is cut into pieces.
 */
#include "tranche/Tranche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One row holds the rate asked for and what preparer must make of it. frequenceRetenue differs
// from frequence just where the rate is refused.
struct CasFrequence
{
    double frequence;
    double frequenceRetenue;
    int facteur;
    int nbEtages;
    int latence;
};

class FrequencePreparee : public testing::TestWithParam<CasFrequence> {};

const double infini = std::numeric_limits<double>::infinity();
// NaN fails every ordered comparison, so a range check that merely rejects values too low or too
// high would let it through.
const double pasUnNombre = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST_P (FrequencePreparee, FacteurEtagesEtLatence)
{
    const auto cas = GetParam();
    auto t = std::make_unique<Tranche>();
    t->preparer (cas.frequence, 512, 2, 0);

    EXPECT_TRUE (t->estPrepare);
    EXPECT_EQ (t->frequence, cas.frequenceRetenue);
    EXPECT_EQ (t->facteur, cas.facteur);
    EXPECT_EQ (t->nbEtages, cas.nbEtages);
    EXPECT_EQ ((int) t->etages.size(), cas.nbEtages);
    EXPECT_EQ (t->latence, cas.latence);
    // The second channel's dry line holds exactly latence samples, which keeps the dry path in
    // step with the processed one.
    EXPECT_EQ ((int) t->ligneSec[1].size(), cas.latence);
}

// A rate no host gives (not finite, not positive, below 8 kHz, above 768 kHz)
// is taken as 48 kHz, so that it can neither size anything without bound nor
// put a filter beyond its Nyquist frequency.
std::string nomFrequence (const testing::TestParamInfo<CasFrequence>& info)
{
    const double f = info.param.frequence;
    if (std::isnan (f))
        return "NaN";
    if (std::isinf (f))
        return f > 0 ? "PlusInfini" : "MoinsInfini";
    // Non-finite values have returned by now; casting one to an integer would be undefined.
    // GoogleTest wants unique names without signs or points, so -44100.0 becomes "Moins44100". The
    // fraction is dropped, so two rates differing only there would clash.
    return (f < 0 ? "Moins" : "") + std::to_string ((long long) std::abs (f));
}

// Rows sit on both sides of each threshold: factor 16 up to 50000 Hz, 8 up to 100000, 4 above.
// 8000 and 768000 are themselves accepted. The stage count is the base-2 logarithm of the factor,
// so 16 goes with 4.
INSTANTIATE_TEST_SUITE_P (Tranche, FrequencePreparee, testing::Values (
    CasFrequence { 0.0, 48000.0, 16, 4, 104 },
    CasFrequence { -44100.0, 48000.0, 16, 4, 104 },
    CasFrequence { infini, 48000.0, 16, 4, 104 },
    CasFrequence { -infini, 48000.0, 16, 4, 104 },
    CasFrequence { pasUnNombre, 48000.0, 16, 4, 104 },
    CasFrequence { 1000.0, 48000.0, 16, 4, 104 },
    CasFrequence { 7999.0, 48000.0, 16, 4, 104 },
    CasFrequence { 8000.0, 8000.0, 16, 4, 104 },
    CasFrequence { 44100.0, 44100.0, 16, 4, 104 },
    CasFrequence { 50000.0, 50000.0, 16, 4, 104 },
    CasFrequence { 50001.0, 50001.0, 8, 3, 102 },
    CasFrequence { 96000.0, 96000.0, 8, 3, 102 },
    CasFrequence { 100000.0, 100000.0, 8, 3, 102 },
    CasFrequence { 100001.0, 100001.0, 4, 2, 99 },
    CasFrequence { 192000.0, 192000.0, 4, 2, 99 },
    CasFrequence { 768000.0, 768000.0, 4, 2, 99 },
    CasFrequence { 768001.0, 48000.0, 16, 4, 104 },
    CasFrequence { 1e9, 48000.0, 16, 4, 104 }), nomFrequence);

TEST (Tranche, DelaisInternes)
{
    struct Cas { double frequence; int alignement, clair, parite; };
    // One rate for each of the factors 16, 8 and 4.
    for (const auto cas : { Cas { 48000.0, 6, 29, 1 }, Cas { 96000.0, 2, 26, 0 }, Cas { 192000.0, 0, 19, 1 } })
    {
        Tranche t;
        t.preparer (cas.frequence, 512, 1, 0);
        EXPECT_EQ (t.retardAlignement, cas.alignement);
        EXPECT_EQ (t.retardClair, cas.clair);
        EXPECT_EQ (t.retardParite, cas.parite);
        // A delay of 0 still gets a line of one element, as at 192000 Hz, so the size alone does
        // not tell the delay.
        EXPECT_EQ (t.ligneAlignement[0].size(), (size_t) std::max (cas.alignement, 1));
        // Index 1 is read although one channel was prepared: the second channel's line is sized
        // regardless.
        EXPECT_EQ (t.ligneParite[1].size(), (size_t) std::max (cas.parite, 1));
    }
}

TEST (Tranche, FacteurForce)
{
    struct Cas { int force; int facteur, nbEtages, latence; };
    // At 44100 Hz the rate alone gives 16, so forcing 4 is the row that shows an override. 8 and
    // -4 fall back to 16.
    for (const auto cas : { Cas { 4, 4, 2, 99 }, Cas { 8, 16, 4, 104 }, Cas { 16, 16, 4, 104 }, Cas { -4, 16, 4, 104 } })
    {
        Tranche t;
        t.preparer (44100.0, 4096, 1, cas.force);
        EXPECT_EQ (t.facteur, cas.facteur) << cas.force;
        EXPECT_EQ (t.nbEtages, cas.nbEtages) << cas.force;
        EXPECT_EQ (t.latence, cas.latence) << cas.force;
    }
}

TEST (Tranche, NombreDeCanaux)
{
    // The count is brought into 1..2 rather than refused. The first pair names the type for the
    // whole list.
    for (const auto& [demande, prepare] : { std::pair { 0, 1 }, { -3, 1 }, { 1, 1 }, { 2, 2 }, { 3, 2 } })
    {
        Tranche t;
        t.preparer (48000.0, 512, demande, 0);
        EXPECT_EQ (t.nbCanaux, prepare) << demande;
    }
}

TEST (Tranche, Construction)
{
    Tranche t;
    EXPECT_FALSE (t.estPrepare);
    EXPECT_EQ (t.frequence, 48000.0);
    EXPECT_EQ (t.nbCanaux, 2);
    EXPECT_EQ (t.facteur, 16);
    EXPECT_EQ (t.nbEtages, 4);
    // The factor and stages already match 48 kHz, but the latency is 1 here and 104 after
    // preparer, so it must be read after preparation.
    EXPECT_EQ (t.latence, 1);
    EXPECT_TRUE (t.etages.empty());
    EXPECT_TRUE (t.premierAppel);
    EXPECT_EQ (t.tempsLissage, 0.012);
    EXPECT_EQ (t.rampeBascule.position, 1.0);
    EXPECT_EQ (t.selectionCible.freqGrave, 2);
    EXPECT_EQ (t.coefCouleur, 1.0);
    EXPECT_EQ (t.svfPasseBas1.a1, 1.0);
    EXPECT_EQ (t.preFiltre.b0, 1.0);
}

TEST (Tranche, SansPreparationRienNeChange)
{
    Tranche t;
    // A nonzero constant tells a buffer left alone from one that was silenced.
    std::vector<float> a (100, 0.25f);
    float* canaux[2] = { a.data(), nullptr };
    t.traiter (canaux, 1, 100, Reglages {});
    for (float x : a)
        EXPECT_EQ (x, 0.25f);
}

TEST (Tranche, AppelsSansEffet)
{
    Tranche t;
    t.preparer (48000.0, 512, 2, 0);
    std::vector<float> a (64, 0.5f);
    float* canaux[2] = { a.data(), a.data() };
    float* vide[2] = { nullptr, nullptr };

    t.traiter (canaux, 2, 0, Reglages {});
    t.traiter (canaux, 2, -5, Reglages {});
    t.traiter (nullptr, 2, 64, Reglages {});
    t.traiter (vide, 2, 64, Reglages {});
    // Calls that process nothing must neither shift the 32-sample boundaries nor use up the
    // first-call state.
    EXPECT_EQ (t.compteur, 0);
    EXPECT_TRUE (t.premierAppel);
    for (float x : a)
        EXPECT_EQ (x, 0.5f);
}

TEST (Tranche, SecondCanalNonPrepareIntact)
{
    Tranche t;
    t.preparer (48000.0, 512, 1, 0);
    std::vector<float> a (256, 0.1f), b (256, 0.3f);
    float* canaux[2] = { a.data(), b.data() };
    // Two channels are passed but one was prepared: the prepared count is the limit.
    t.traiter (canaux, 2, 256, Reglages {});
    for (float x : b)
        EXPECT_EQ (x, 0.3f);
}

TEST (Tranche, LongueurDesTroncons)
{
    // A block of 100 from a count of 0 is cut 32, 32, 32, 4; the next block
    // starts with 28.
    struct Cas { std::int64_t compteur; int restants; int longueur; };
    // The length is the lesser of the samples left and the distance to the next multiple of 32.
    // From 33 that distance is 31, but 5 are left, so 5; from 100 it is 28.
    for (const auto cas : { Cas { 0, 100, 32 }, Cas { 32, 68, 32 }, Cas { 64, 36, 32 }, Cas { 96, 4, 4 },
                            Cas { 100, 100, 28 }, Cas { 31, 1000, 1 }, Cas { 33, 5, 5 }, Cas { 1LL << 40, 7, 7 } })
        EXPECT_EQ (longueurTroncon (cas.compteur, cas.restants), cas.longueur) << cas.compteur;

    Tranche t;
    t.preparer (48000.0, 512, 1, 0);
    std::vector<float> a (100, 0.0f);
    float* canaux[2] = { a.data(), nullptr };
    t.traiter (canaux, 1, 100, Reglages {});
    EXPECT_EQ (t.compteur, 100);
}
