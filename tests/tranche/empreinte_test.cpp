#include "tests/tranche/Empreintes.h"
#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The chain's output, bit for bit, against fingerprints recorded from it: a
// 64-bit hash of the bytes of every output float and of the values the chain
// offers its users, over a table of scenes, rates and channel counts, the
// same for every host block size, with the kernels chosen for the processor;
// and each set of kernels against the baseline one. Any change that is meant
// to leave the sound as it is must keep them; a change of sound records them
// anew (the failure prints the whole table as it now stands).
namespace
{
using essaiEmpreinte::Cadence;
using essaiEmpreinte::Empreinte;
using essaiEmpreinte::signalScene;
using essaiEmpreinte::verifierEmpreintes;

struct Scene
{
    const char* nom;
    Reglages avant, apres;  // the settings of the first half, of the second
    double niveau = 1.0;
    bool hostile = false;
};

Reglages reglages (void (*regler) (Reglages&))
{
    Reglages r;
    regler (r);
    return r;
}

std::vector<Scene> scenes()
{
    const Reglages defaut;
    const Reglages extreme = reglages ([] (Reglages& r)
    {
        r.gainLigne = 20.0f;
        r.passeHaut = 4;
        r.freqGrave = 0;
        r.gainGrave = 16.0f;
        r.freqMedium = 5;
        r.gainMedium = -18.0f;
        r.gainAigu = 16.0f;
        r.sortie = 10.0f;
    });
    const Reglages microFort = reglages ([] (Reglages& r)
    {
        r.micro = true;
        r.gainMicro = 80.0f;
        r.autoGain = false;
        r.phase = true;
        r.freqMedium = 0;
        r.gainMedium = 18.0f;
        r.gainAigu = -16.0f;
    });
    const Reglages microDoux = reglages ([] (Reglages& r)
    {
        r.micro = true;
        r.gainMicro = 20.0f;
        r.eq = false;
        r.passeHaut = 1;
        r.sortie = -30.0f;
    });
    const Reglages ligneBas = reglages ([] (Reglages& r)
    {
        r.gainLigne = -10.0f;
        r.passeHaut = 2;
        r.freqGrave = 3;
        r.gainGrave = -16.0f;
        r.freqMedium = 3;
        r.gainMedium = 7.0f;
        r.gainAigu = 3.0f;
        r.autoGain = false;
    });
    const Reglages contourne = reglages ([] (Reglages& r)
    {
        r.actif = false;
        r.eq = false;
        r.sortie = -3.5f;
    });

    // Every switch, knob and frequency moved at once halfway.
    Reglages toutChange = ligneBas;
    toutChange.micro = true;
    toutChange.gainMicro = 55.0f;
    toutChange.passeHaut = 3;
    toutChange.freqGrave = 1;
    toutChange.gainGrave = 9.0f;
    toutChange.freqMedium = 1;
    toutChange.gainMedium = -5.0f;
    toutChange.autoGain = true;
    toutChange.phase = true;
    toutChange.sortie = 4.5f;

    Reglages sansEq = ligneBas;
    sansEq.eq = false;
    Reglages sansAutoGain = extreme;
    sansAutoGain.autoGain = false;

    return {
        { "defaut", defaut, defaut },
        { "extreme", extreme, extreme },
        { "microFort", microFort, microFort, 2.5 },
        { "microDoux", microDoux, microDoux },
        { "toutChange", ligneBas, toutChange },
        { "contournement", defaut, contourne },
        { "retourDuContournement", contourne, microFort },
        { "eqCoupe", ligneBas, sansEq },
        { "autoGainCoupe", extreme, sansAutoGain },
        { "hostile", extreme, microFort, 1.0, true },
        { "minuscule", microFort, extreme, 3.0e-29 },
    };
}

constexpr Cadence cadences[] = {
    { 44100.0, 0 }, { 48000.0, 0 }, { 48000.0, 4 }, { 88200.0, 0 }, { 96000.0, 0 }, { 176400.0, 0 }, { 192000.0, 0 },
};
constexpr int blocs[] = { 512, 64, 16, 1, 7, 37 };

// Renders a scene of 0.2 s in blocks of `bloc` (cut where the settings
// change) and returns the fingerprint of its output, with the values the
// chain offers when `avecValeurs` (their sums are grouped by pieces, which
// the host's blocks cut, so that their last bits depend on the block size).
std::uint64_t empreinte (const Scene& scene, const Cadence& cadence, int nbCanaux, int bloc, bool avecValeurs)
{
    const int n = (int) (0.2 * cadence.frequence);
    const int moitie = n / 2;
    Tranche tranche;
    tranche.preparer (cadence.frequence, 512, nbCanaux, cadence.facteurForce);

    std::vector<float> canaux[2];
    for (int c = 0; c < nbCanaux; ++c)
        canaux[c] = signalScene (cadence.frequence, n, c, scene.niveau, scene.hostile);

    for (int debut = 0; debut < n;)
    {
        const int fin = debut < moitie ? moitie : n;
        const int m = std::min (bloc, fin - debut);
        float* pointeurs[2] = { canaux[0].data() + debut, nbCanaux > 1 ? canaux[1].data() + debut : nullptr };
        tranche.traiter (pointeurs, nbCanaux, m, debut < moitie ? scene.avant : scene.apres);
        debut += m;
    }

    Empreinte e;
    for (int c = 0; c < nbCanaux; ++c)
        e.ajouter (canaux[c].data(), canaux[c].size() * sizeof (float));
    if (avecValeurs)
        for (double v : { tranche.energieCouleur, tranche.energieSignal, tranche.correction, tranche.gainApplique })
            e.ajouter (&v, sizeof v);
    return e.h;
}

// Recorded from the chain: [scene][rate][channel count - 1].
constexpr std::uint64_t attendues[11][7][2] = {
    // defaut
    {
        { 0x8fba345bf95fac20ull, 0x66d81d20142d044aull },
        { 0x3a63ddf18a4ab44bull, 0xe31be086fbc0ba29ull },
        { 0x5809a4119334cc8aull, 0x8a43f022ace2b4bcull },
        { 0x94e3b7e23cffebc2ull, 0x90c54b9408b5dfd6ull },
        { 0x6d32a410ebf446afull, 0xd6e3b4fa22bf897cull },
        { 0x5c46d3b44de820c6ull, 0xefc15b72d41ed3deull },
        { 0x2fced6a2eb7dfaefull, 0x988c7a129615a6eeull },
    },
    // extreme
    {
        { 0xa53257584d103d82ull, 0x13699b97d170b28cull },
        { 0x043af923d273b2b1ull, 0x20d90bab5c0f1ec7ull },
        { 0xe1045d9bb0c7b7cfull, 0x19396af6f70b1bfaull },
        { 0x079716065b9b161full, 0x360af375b7b02b47ull },
        { 0xa59367585558398aull, 0x12ac310bb3d34f6bull },
        { 0x46a88159a39bbf3bull, 0xaa57f428d906ae9bull },
        { 0xac7e56d218db92caull, 0xf1da074e95afe522ull },
    },
    // microFort
    {
        { 0x008d19028871836dull, 0xb02c457f86362dd0ull },
        { 0x7ebd0a7c68eb76c9ull, 0x02b761c516fcb057ull },
        { 0x43b26efa9599b536ull, 0xc08dab807c1ce7c4ull },
        { 0x25be85f8104dba45ull, 0x70a7cc6d106851e9ull },
        { 0xc2256f795d40e1abull, 0x64baf6a3f0b3cd5cull },
        { 0xc782454776c0cfb9ull, 0x7226428831932256ull },
        { 0xdd13e5bb0828f1daull, 0xc48af7a1f233d6f6ull },
    },
    // microDoux
    {
        { 0x5805f6bc2ec1e405ull, 0x4a2e3a45b3d495f5ull },
        { 0x518ce5f5eaa666a6ull, 0x2d77fb84f82a0f92ull },
        { 0x4723a0d8b69d10f1ull, 0x02135f3585381873ull },
        { 0xfed50d9a3a37c460ull, 0xc91470dc0c03af98ull },
        { 0x7b5323966d4c0ed4ull, 0x6079220be55341eeull },
        { 0xd5d7f832179544b5ull, 0x3f4c73e5edf1a54dull },
        { 0xbf0861f7b1521f3dull, 0x715605f8f64fd2a9ull },
    },
    // toutChange
    {
        { 0x6677b4e89f016ca5ull, 0x63725ef9520eb53aull },
        { 0xefc37bf6719a038bull, 0x0638f2a4f977768cull },
        { 0x11077691d8cd0553ull, 0x242eb5ced30a0853ull },
        { 0xa2849d9e275d7983ull, 0x81cdfa708ca6015eull },
        { 0xcb4541a1425383e6ull, 0xb9a4c5f5b1c53f73ull },
        { 0x680dc637c25fdae0ull, 0xe94b4a9f429f068eull },
        { 0xe339098adcbe973dull, 0xcebcfbf5e77431f8ull },
    },
    // contournement
    {
        { 0xea0f93b56b9b0e4full, 0x42eae31a63ebc6f8ull },
        { 0x0ed10026cb96f237ull, 0x8ffddcfdf9d880e3ull },
        { 0xd135c0b1a67753caull, 0xe54592b736c8a367ull },
        { 0xd50def3674eba17bull, 0xcc641e49325b25f2ull },
        { 0xe9750c17573cb78bull, 0xa92bdc711758478dull },
        { 0xb23282fe81911ac3ull, 0x783431a9dbbeae2bull },
        { 0xc73ab8c446d0ead7ull, 0xc3693181d88a088dull },
    },
    // retourDuContournement
    {
        { 0x795144ff4b98c268ull, 0x44e4e5fdff8b1993ull },
        { 0xa892f9094cfd6dacull, 0x26d8a5ff64219045ull },
        { 0x6efcf0f11b3014aaull, 0x2c1d5857b8e35031ull },
        { 0x4d63d370f388bcccull, 0xf69781e41a7441e2ull },
        { 0x2a49c65e79831482ull, 0x43c293d628d4dd66ull },
        { 0xe916bdcaa07ac8b6ull, 0x9a4d4ccaad8c6a05ull },
        { 0x1b8454a48bedb519ull, 0x9e21af6474430d7eull },
    },
    // eqCoupe
    {
        { 0x1a6ac1dc71486f8bull, 0x1154cfe64d835d4dull },
        { 0x6eda592705193157ull, 0x48879323d70db540ull },
        { 0x3b346f351786ddfeull, 0x764c47f1ba86d8ebull },
        { 0x277e432814b3fd08ull, 0x450fe7263ba53d70ull },
        { 0x57d1bb734064ae54ull, 0x3dc8053900ab39bcull },
        { 0x0741ce1f394a5508ull, 0x279ff8779c2336e5ull },
        { 0x75cd86abba180aacull, 0x477e8d5cfd508a06ull },
    },
    // autoGainCoupe
    {
        { 0x4fb86aebbfededdfull, 0xa37f43ccfedef3d1ull },
        { 0xe6a4f0b4722f10cbull, 0x08eb0a14533dd079ull },
        { 0x5c9069c177103ce5ull, 0x8dd7201d5fa7297full },
        { 0x4b73e38c793da6e9ull, 0x7f86c3b8a83ae5ecull },
        { 0x464354d331e55437ull, 0x6f221466a82edd5dull },
        { 0x7fe70c67ef43f410ull, 0xaca9f1bd780781deull },
        { 0x930247658603ba70ull, 0x0b402a4909bd6720ull },
    },
    // hostile
    {
        { 0xffeadda4a620f265ull, 0x2918c09258270931ull },
        { 0xa8c7c1aedbee3aa8ull, 0x522948e50ad7c5ffull },
        { 0x98256bab8a953c64ull, 0x67cd6d5c3f5f5d4bull },
        { 0x0515f0afb1f91797ull, 0xf2baaeb9c10455f4ull },
        { 0xe23bc683a8063d3eull, 0xdb4087b7114f2407ull },
        { 0xdae5f859f99582c5ull, 0x1b0b8a2ada7e96e4ull },
        { 0x01b9095856d04c52ull, 0x044bc8f12c236af5ull },
    },
    // minuscule
    {
        { 0x5079b28ecabb5507ull, 0xa3dd20930fec979dull },
        { 0xf96caa7f742c3b6aull, 0x038d13da89b0b879ull },
        { 0x15bd51a9b3794d9bull, 0xca78caf1d447e3b9ull },
        { 0x07034c3720433061ull, 0x1e8a0d1914629a1eull },
        { 0xfbe9c4430cd855efull, 0x8ad53119295bb098ull },
        { 0x036808c27e9b3e06ull, 0x9c59994a6cdfaa10ull },
        { 0x97ebb7c82863002aull, 0xc0cd59ad77a4a32dull },
    },
};
} // namespace

// The chain calls no function of the C library whose last bit could differ
// between processors or systems (tranche/calcul/Transcendantes.h): the same
// fingerprints hold everywhere.
TEST (TrancheEmpreinte, SortieIdentiqueBitABit)
{
    verifierEmpreintes ("attendues", attendues, scenes(), cadences, blocs, empreinte);
}

// Every set of kernels the processor can run gives the bits of the baseline
// kernels, for every scene, rate, channel count and block size.
TEST (TrancheEmpreinte, ChaqueJeuDInstructionsDonneLesMemesBits)
{
    const JeuInstructions enUsage = jeuEnUsage();
    int essayes = 0;
    for (const auto jeu : tousLesJeux)
    {
        if (jeu == JeuInstructions::base || ! jeuDisponible (jeu))
            continue;
        ++essayes;
        for (const auto& scene : scenes())
            for (const auto& cadence : cadences)
                for (int nc = 1; nc <= 2; ++nc)
                    for (int bloc : blocs)
                    {
                        ASSERT_TRUE (choisirJeu (JeuInstructions::base));
                        const auto base = empreinte (scene, cadence, nc, bloc, true);
                        ASSERT_TRUE (choisirJeu (jeu));
                        EXPECT_EQ (empreinte (scene, cadence, nc, bloc, true), base)
                            << "kernels " << nomJeu (jeu) << ", " << scene.nom << " at " << cadence.frequence
                            << " Hz (forced factor " << cadence.facteurForce << "), " << nc
                            << " channel(s), blocks of " << bloc;
                    }
    }
    EXPECT_TRUE (choisirJeu (enUsage));
    if (essayes == 0)
        GTEST_SKIP() << "this processor has only the baseline kernels";
}
