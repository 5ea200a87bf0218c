#include "tests/tranche/Empreintes.h"
#include "tests/tranche/Outils.h"
#include "tranche/Tranche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Silence through the chain, bit for bit: scenes whose input stops (zeros of
// either sign, or both mixed) long enough for every state of the chain to
// die away, settings that move while it is silent, and sound that comes
// back on the first sample of a piece or in its middle, or in the middle of
// a host block, at several rates, in one and two channels; their
// fingerprints were recorded from the chain computing every piece in full.
namespace
{
using essaiEmpreinte::Cadence;
using essaiEmpreinte::Empreinte;
using essaiEmpreinte::signalScene;
using essaiEmpreinte::verifierEmpreintes;

// What the chain gets: the scene's signal, or zeros: +0, -0 (what a
// polarity flip or a gain of -1 upstream makes of a host's silence), -0 on
// the first channel and +0 on the second, or each sample's zero with the
// sign of the signal it stands for, which changes from sample to sample.
enum class Entree
{
    son,
    zeros,
    zerosNegatifs,
    zerosMeles,
    zerosChangeants,
};

// From `debut` seconds on, moved back to the start of its 32-sample piece and
// then `decalage` samples on, the chain gets these settings and this input.
// The host's blocks are cut there, but where the moment begins `dansUnBloc`,
// with the settings of the moment before it.
struct Moment
{
    double debut;
    int decalage;
    Reglages reglages;
    Entree entree;
    bool dansUnBloc = false;
};

struct SceneSilence
{
    const char* nom;
    std::vector<Moment> moments;    // the first one at 0
    double duree;                   // seconds
    double niveau = 1.0;
};

int debutMoment (const Moment& m, double fs)
{
    return (int) (m.debut * fs) / 32 * 32 + m.decalage;
}

// Where moment k of a scene of n samples ends.
int finMoment (const SceneSilence& scene, size_t k, double fs, int n)
{
    return k + 1 < scene.moments.size() ? debutMoment (scene.moments[k + 1], fs) : n;
}

std::vector<SceneSilence> scenesSilence()
{
    const Reglages defaut;
    Reglages colores = essaiTranche::reglagesColores (50.0f, 2, 5.0f, -7.0f, 3.0f);
    colores.freqGrave = 1;
    colores.freqMedium = 4;

    // Every switch, knob and frequency moved.
    Reglages autres = colores;
    autres.micro = false;
    autres.gainLigne = 6.0f;
    autres.passeHaut = 0;
    autres.freqGrave = 3;
    autres.gainGrave = -9.0f;
    autres.freqMedium = 1;
    autres.gainAigu = -6.0f;
    autres.eq = false;
    autres.autoGain = false;
    autres.phase = true;
    autres.sortie = -4.0f;

    Reglages sansAutoGain = defaut;
    sansAutoGain.autoGain = false;
    // What the processor gives the chain while the host bypasses the plug-in.
    Reglages contourne = defaut;
    contourne.actif = false;
    contourne.eq = false;

    Reglages fort = colores;
    fort.gainMicro = 80.0f;

    constexpr auto son = Entree::son, zeros = Entree::zeros, zerosNegatifs = Entree::zerosNegatifs, zerosMeles = Entree::zerosMeles,
                   zerosChangeants = Entree::zerosChangeants;
    return {
        { "retourApresUnLongSilence", { { 0.0, 0, defaut, son }, { 0.25, 0, defaut, zeros }, { 3.0, 13, defaut, son } }, 3.1,
          0.1 },
        { "reglagesDansLeSilence",
          { { 0.0, 0, colores, son }, { 0.25, 0, colores, zeros }, { 2.95, 0, autres, zeros }, { 2.97, 0, autres, son },
            { 3.02, 5, autres, zeros } },
          3.1, 0.01 },
        // The auto gain switched off and on while the loudness dies away,
        // then the host's bypass, sound through it, and back.
        { "autoGainEtContournement",
          { { 0.0, 0, defaut, son }, { 0.25, 0, defaut, zeros }, { 1.0, 0, sansAutoGain, zeros }, { 2.0, 0, defaut, zeros },
            { 2.9, 0, contourne, zeros }, { 2.95, 7, contourne, son }, { 3.0, 3, contourne, zeros }, { 3.05, 0, defaut, zeros } },
          3.1, 0.1 },
        { "silenceDesLeDebut",
          { { 0.0, 0, colores, zeros }, { 0.03, 0, autres, zeros }, { 0.05, 0, autres, son }, { 0.1, 13, autres, zeros } },
          0.15 },
        { "sonMinuscule", { { 0.0, 0, fort, son }, { 0.1, 0, fort, zeros }, { 0.6, 5, fort, son } }, 0.7, 3.0e-29 },
        // Negative zeros between +0's.
        { "zerosNegatifs",
          { { 0.0, 0, defaut, zerosNegatifs }, { 0.02, 0, defaut, zeros }, { 0.04, 5, defaut, zerosNegatifs }, { 0.05, 0, defaut, zeros },
            { 0.08, 13, defaut, son } },
          0.1 },
        // Silences of -0 and of both zeros mixed, with no silence of +0 alone:
        // long ones that come to rest, the settings moving there and the
        // sound coming back in the middle of a host block, and short ones,
        // at rest from the start or too short to come to rest.
        { "longSilenceNegatif",
          { { 0.0, 0, defaut, son }, { 0.25, 0, defaut, zerosNegatifs }, { 3.0, 13, defaut, son, true } }, 3.1, 0.1 },
        { "longSilenceMele",
          { { 0.0, 0, colores, son }, { 0.25, 0, colores, zerosMeles }, { 1.5, 3, colores, zerosChangeants, true },
            { 2.95, 0, autres, zerosChangeants }, { 2.97, 0, autres, son }, { 3.02, 5, autres, zerosMeles, true },
            { 3.05, 11, autres, son, true } },
          3.1, 0.01 },
        { "courtsSilencesNegatifs",
          { { 0.0, 0, colores, zerosNegatifs }, { 0.02, 0, autres, zerosChangeants }, { 0.04, 0, autres, zerosMeles },
            { 0.05, 0, autres, son }, { 0.1, 13, autres, zerosNegatifs, true }, { 0.11, 7, autres, son, true },
            { 0.12, 21, autres, zerosChangeants, true }, { 0.13, 3, contourne, zerosMeles }, { 0.14, 9, contourne, son, true } },
          0.15 },
    };
}

constexpr Cadence cadencesSilence[] = { { 44100.0, 0 }, { 48000.0, 0 }, { 48000.0, 4 }, { 96000.0, 0 }, { 192000.0, 0 } };
constexpr int blocsSilence[] = { 512, 37, 7, 1 };

// The zero that a silence of this kind puts in place of sample x of a
// channel.
float zeroDuSilence (Entree silence, int canal, float x)
{
    switch (silence)
    {
        case Entree::zerosNegatifs: return -0.0f;
        case Entree::zerosMeles: return canal == 0 ? -0.0f : 0.0f;
        case Entree::zerosChangeants: return std::copysign (0.0f, x);
        default: return 0.0f;
    }
}

// The input of one channel of a scene of n samples: its signal, with its
// silences.
std::vector<float> entreeScene (const SceneSilence& scene, double fs, int n, int canal)
{
    auto x = signalScene (fs, n, canal, scene.niveau, false);
    for (size_t k = 0; k < scene.moments.size(); ++k)
        if (scene.moments[k].entree != Entree::son)
            for (int i = debutMoment (scene.moments[k], fs); i < finMoment (scene, k, fs, n); ++i)
                x[(size_t) i] = zeroDuSilence (scene.moments[k].entree, canal, x[(size_t) i]);
    return x;
}

// Calls traiterBloc (first sample, length, settings) for each block of a
// scene of n samples: blocks of `bloc`, cut where a moment begins but for
// those that begin in a block.
template <typename Traitement>
void parcourirScene (const SceneSilence& scene, double fs, int n, int bloc, Traitement&& traiterBloc)
{
    size_t moment = 0;
    for (int debut = 0; debut < n;)
    {
        while (finMoment (scene, moment, fs, n) <= debut)
            ++moment;
        size_t dernier = moment;
        while (dernier + 1 < scene.moments.size() && scene.moments[dernier + 1].dansUnBloc)
            ++dernier;
        const int m = std::min (bloc, finMoment (scene, dernier, fs, n) - debut);
        traiterBloc (debut, m, scene.moments[moment].reglages);
        debut += m;
    }
}

// A scene rendered: the fingerprint of its output, and the host samples
// that went through the shortcut.
struct RenduSilence
{
    std::uint64_t empreinte;
    std::int64_t auRepos;
};

// Renders a scene in blocks of `bloc`: the fingerprint of its output, with,
// when `avecValeurs`, the correction and applied gain after every block and
// the energies at the end (all of them depend on where the blocks end).
RenduSilence rendreSilence (const SceneSilence& scene, const Cadence& cadence, int nbCanaux, int bloc, bool avecValeurs)
{
    const double fs = cadence.frequence;
    const int n = (int) (scene.duree * fs);
    Tranche tranche;
    tranche.preparer (fs, 512, nbCanaux, cadence.facteurForce);

    std::vector<float> canaux[2];
    for (int c = 0; c < nbCanaux; ++c)
        canaux[c] = entreeScene (scene, fs, n, c);

    Empreinte valeurs;
    parcourirScene (scene, fs, n, bloc, [&] (int debut, int m, const Reglages& reglages)
    {
        float* pointeurs[2] = { canaux[0].data() + debut, nbCanaux > 1 ? canaux[1].data() + debut : nullptr };
        tranche.traiter (pointeurs, nbCanaux, m, reglages);
        for (double v : { tranche.correction, tranche.gainApplique })
            valeurs.ajouter (&v, sizeof v);
    });

    Empreinte e;
    for (int c = 0; c < nbCanaux; ++c)
        e.ajouter (canaux[c].data(), canaux[c].size() * sizeof (float));
    if (avecValeurs)
    {
        e.ajouter (&valeurs.h, sizeof valeurs.h);
        for (double v : { tranche.energieCouleur, tranche.energieSignal })
            e.ajouter (&v, sizeof v);
    }
    return { e.h, tranche.echantillonsAuRepos };
}

// The fingerprint of a scene, which reaches the chain's rest: its silence
// there goes through the shortcut for at least 10 ms.
std::uint64_t empreinteSilence (const SceneSilence& scene, const Cadence& cadence, int nbCanaux, int bloc, bool avecValeurs)
{
    const auto rendu = rendreSilence (scene, cadence, nbCanaux, bloc, avecValeurs);
    EXPECT_GE (rendu.auRepos, (std::int64_t) (0.01 * cadence.frequence))
        << scene.nom << " at " << cadence.frequence << " Hz, " << nbCanaux << " channel(s), blocks of " << bloc;
    return rendu.empreinte;
}

// Recorded from the chain: [scene][rate][channel count - 1].
constexpr std::uint64_t attenduesSilence[9][5][2] = {
    // retourApresUnLongSilence
    {
        { 0xd0fe8be4a6f5ed5bull, 0x0903eea3b4d4f4b1ull },
        { 0x7cfedc02c76f9f2bull, 0xce9cebe00858b9a9ull },
        { 0xd631b7b670cdd21cull, 0x15fa3f56b9d6d6d9ull },
        { 0xb20bb70d5ef80d8bull, 0xab0ac33b9378fd34ull },
        { 0x90a5915306e66b59ull, 0x0d4409d727933e0full },
    },
    // reglagesDansLeSilence
    {
        { 0xe9da66f58b3ed041ull, 0xe6ad646e2fcb4d12ull },
        { 0x487988ab33c63f68ull, 0xc08256a8b8ae3acdull },
        { 0x994811ac699cba53ull, 0x64754fa5b8988ee0ull },
        { 0x9fc7163b9808ae1aull, 0x83e32a40f7847bdeull },
        { 0xac6f711d14c0ee59ull, 0x7b84057dc4593a9dull },
    },
    // autoGainEtContournement
    {
        { 0xfd13fea453cdf5abull, 0xac42906204c3478bull },
        { 0xbeea5fdac45b80c2ull, 0xc78e2119356e36ccull },
        { 0x85e6a5604e0891b7ull, 0xeead386725fe07e7ull },
        { 0x243c29483876c010ull, 0x950c954475153450ull },
        { 0xa49df417a1adfd75ull, 0x6c9bb7eaed45beccull },
    },
    // silenceDesLeDebut
    {
        { 0xf21ed6a89145dbf1ull, 0x180329239c53c751ull },
        { 0xe75fbf1cd9034266ull, 0xfc37b70ac7ea0f8aull },
        { 0xac317864b66813b6ull, 0xd1512065934c234aull },
        { 0xdf94833e7519f92bull, 0xdec953196846c00dull },
        { 0xb11f7deafa5c49f7ull, 0xa0a7ff135a1f4123ull },
    },
    // sonMinuscule
    {
        { 0x9736994e970aba9full, 0x43face78ae488d0aull },
        { 0xfb1b56e35cbe990full, 0xb483c4dc28bffaf2ull },
        { 0x9beda16821789729ull, 0xa63602ade7688161ull },
        { 0x71e4fdef90776818ull, 0x9afb03978a10689full },
        { 0x52bb1661e7fe5fffull, 0x1749356d46d85365ull },
    },
    // zerosNegatifs
    {
        { 0xc327926e3da25c5eull, 0xd1ec73d24e3aa47cull },
        { 0x36fe30fd05f4d420ull, 0x4b5fe53f7346e26dull },
        { 0x5b61caa540ab5f27ull, 0xf5bf0f91382f80fcull },
        { 0x5af0018a67feec53ull, 0x3e14cb7ea9193628ull },
        { 0x871c5e9811e04325ull, 0x87a7c655e159c800ull },
    },
    // longSilenceNegatif
    {
        { 0x1e80df7b368e6b4bull, 0xcea178dbb908b774ull },
        { 0x57ed06f7f59f48dfull, 0x1c09f26e7920ae57ull },
        { 0xd07cbb5838fc59ceull, 0x86a1c0b5b9b83998ull },
        { 0xe3b60004d9344e50ull, 0x3fea175bc65342deull },
        { 0xb18ed6a43fd477e4ull, 0xc477e71c37e05664ull },
    },
    // longSilenceMele
    {
        { 0x319be90f46ebb1b6ull, 0xdddfab931671349full },
        { 0xb70febd55bb14354ull, 0xe5688d03a5ac58b1ull },
        { 0x436c7b382bb2344bull, 0xb42489e264cce188ull },
        { 0x66fbf91fac2ea1fcull, 0x342797a6e3cbdbafull },
        { 0xd48a2f6905183287ull, 0x3b234ee499591599ull },
    },
    // courtsSilencesNegatifs
    {
        { 0xc4a7005d508ba572ull, 0x8e2b151692ff7d6dull },
        { 0xe7027e15a1f37634ull, 0x8d9bb587d4c08550ull },
        { 0x41d5c5fa465a3958ull, 0x8a0e7a1ee93447a4ull },
        { 0x081b47af18b9623aull, 0x0395d45eeed8540dull },
        { 0xa1d01666176afcc1ull, 0xcd73ad4a16f83ba2ull },
    },
};
} // namespace

TEST (TrancheSilence, SortieIdentiqueBitABit)
{
    verifierEmpreintes ("attenduesSilence", attenduesSilence, scenesSilence(), cadencesSilence, blocsSilence, empreinteSilence);
}

// Silence of either zero, or of both mixed, comes to rest with +0's: a long
// silence of each kind, the sound coming back in the middle of a host block,
// goes through the shortcut for as many samples as one of +0, and gives the
// same output, values and energies.
TEST (TrancheSilence, ZerosDeToutSigneAuReposCommeLesPositifs)
{
    const Reglages defaut;
    for (const auto& cadence : cadencesSilence)
        for (int nc = 1; nc <= 2; ++nc)
        {
            const auto rendu = [&] (Entree silence)
            {
                const SceneSilence scene { "longSilence",
                                           { { 0.0, 0, defaut, Entree::son }, { 0.25, 0, defaut, silence },
                                             { 3.0, 13, defaut, Entree::son, true } },
                                           3.1, 0.1 };
                return rendreSilence (scene, cadence, nc, 512, true);
            };
            const auto positifs = rendu (Entree::zeros);
            EXPECT_GE (positifs.auRepos, (std::int64_t) (0.01 * cadence.frequence));
            const std::pair<Entree, const char*> silences[] = { { Entree::zerosNegatifs, "-0" },
                                                                { Entree::zerosMeles, "-0 and +0" },
                                                                { Entree::zerosChangeants, "zeros of changing signs" } };
            for (const auto& [silence, nom] : silences)
            {
                const auto r = rendu (silence);
                const auto lieu = std::string (nom) + " at " + std::to_string (cadence.frequence) + " Hz (forced factor "
                                  + std::to_string (cadence.facteurForce) + "), " + std::to_string (nc) + " channel(s)";
                EXPECT_EQ (r.auRepos, positifs.auRepos) << lieu;
                EXPECT_EQ (r.empreinte, positifs.empreinte) << lieu;
            }
        }
}

namespace
{
// Two records of doubles hold the same bits.
template <typename T>
bool memesDoubles (const T& a, const T& b)
{
    static_assert (sizeof (T) % sizeof (double) == 0);
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

bool memesFlottants (const float* a, const float* b, size_t n)
{
    return std::memcmp (a, b, n * sizeof (float)) == 0;
}

// The first state in which two chains differ, or nothing: every filter and
// smoothed value, the auto gain, the controls and ramps, the delay lines and
// their positions, the stages' kept inputs and the running count.
std::string ecartEtats (const Tranche& a, const Tranche& b)
{
    for (int c = 0; c < 2; ++c)
    {
        if (! memesDoubles (a.etatsPreampli[c], b.etatsPreampli[c]))
            return "preamplifier, channel " + std::to_string (c);
        if (! memesDoubles (a.etatsBancs[0][c], b.etatsBancs[0][c]) || ! memesDoubles (a.etatsBancs[1][c], b.etatsBancs[1][c]))
            return "equaliser banks, channel " + std::to_string (c);
        if (! memesDoubles (a.etatsReference[c], b.etatsReference[c]))
            return "reference equaliser, channel " + std::to_string (c);
        const std::vector<float>* lignes[][2] = { { &a.ligneSec[c], &b.ligneSec[c] }, { &a.ligneAlignement[c], &b.ligneAlignement[c] },
                                                 { &a.ligneClaire[c], &b.ligneClaire[c] }, { &a.ligneParite[c], &b.ligneParite[c] } };
        for (const auto& l : lignes)
            if (! memesFlottants (l[0]->data(), l[1]->data(), l[0]->size()))
                return "delay lines, channel " + std::to_string (c);
        for (size_t j = 0; j < a.etages.size(); ++j)
        {
            const auto& e = a.etages[j].etats[c];
            const auto& f = b.etages[j].etats[c];
            const auto n = (size_t) a.etages[j].n;
            if (! memesFlottants (e.historiqueInterpolation(), f.historiqueInterpolation(), 2 * n + 1)
                || ! memesFlottants (e.historiqueDecimation(), f.historiqueDecimation(), 2 * n + 1)
                || ! memesFlottants (e.historiqueCentre(), f.historiqueCentre(), n + 1))
                return "stage " + std::to_string (j) + ", channel " + std::to_string (c);
        }
    }
    if (! memesDoubles (a.etatsPonderation, b.etatsPonderation))
        return "loudness weighting";
    const double autoGainA[] = { a.energieReference, a.energieSortie, a.correctionBrute, a.correction, a.gainApplique,
                                 a.energieCouleur, a.energieSignal };
    const double autoGainB[] = { b.energieReference, b.energieSortie, b.correctionBrute, b.correction, b.gainApplique,
                                 b.energieCouleur, b.energieSignal };
    if (! memesDoubles (autoGainA, autoGainB))
        return "auto gain or energies";
    const Rampe rampesA[] = { a.rampeActif, a.rampeEq, a.rampeActifOuEq, a.rampeBascule, a.rampeMicro, a.rampeAutoGain, a.rampePhase };
    const Rampe rampesB[] = { b.rampeActif, b.rampeEq, b.rampeActifOuEq, b.rampeBascule, b.rampeMicro, b.rampeAutoGain, b.rampePhase };
    if (! memesDoubles (a.courants, b.courants) || ! memesDoubles (rampesA, rampesB) || a.fondu != b.fondu || a.bancActif != b.bancActif)
        return "controls and ramps";
    const int positionsA[] = { a.posSec, a.posAlignement, a.posClaire, a.posParite };
    const int positionsB[] = { b.posSec, b.posAlignement, b.posClaire, b.posParite };
    if (! std::equal (std::begin (positionsA), std::end (positionsA), std::begin (positionsB)) || a.compteur != b.compteur)
        return "positions and count";
    return {};
}
} // namespace

// The shortcut leaves the chain as computing everything does: the same
// output and the same bits in every state after every block, blocks of 37
// ending anywhere in the pieces, for each scene at each rate.
TEST (TrancheSilence, EtatsCommeLeCalculComplet)
{
    for (const auto& scene : scenesSilence())
        for (const auto& cadence : cadencesSilence)
            for (int nc = 1; nc <= 2; ++nc)
            {
                const double fs = cadence.frequence;
                const int n = (int) (scene.duree * fs);
                Tranche complet, court;
                complet.courtCircuitSilence = false;
                for (auto* t : { &complet, &court })
                    t->preparer (fs, 512, nc, cadence.facteurForce);
                std::vector<float> x[2], y[2];
                for (int c = 0; c < nc; ++c)
                    x[c] = y[c] = entreeScene (scene, fs, n, c);

                std::string ecart;
                parcourirScene (scene, fs, n, 37, [&] (int debut, int m, const Reglages& reglages)
                {
                    float* p[2] = { x[0].data() + debut, nc > 1 ? x[1].data() + debut : nullptr };
                    float* q[2] = { y[0].data() + debut, nc > 1 ? y[1].data() + debut : nullptr };
                    complet.traiter (p, nc, m, reglages);
                    court.traiter (q, nc, m, reglages);
                    if (ecart.empty())
                        ecart = ecartEtats (complet, court);
                    if (ecart.empty() && std::memcmp (p[0], q[0], sizeof (float) * (size_t) m) != 0)
                        ecart = "output";
                    if (ecart.empty() && nc > 1 && std::memcmp (p[1], q[1], sizeof (float) * (size_t) m) != 0)
                        ecart = "output";
                    if (! ecart.empty() && ecart.find (" at ") == std::string::npos)
                        ecart += " at sample " + std::to_string (debut + m);
                });
                EXPECT_TRUE (ecart.empty()) << scene.nom << " at " << fs << " Hz, " << nc << " channel(s): " << ecart;
                EXPECT_EQ (complet.echantillonsAuRepos, 0);
                EXPECT_GT (court.echantillonsAuRepos, 0);
            }
}
