#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

// What the chain's fingerprint tests share: the hash of the bytes they
// render and the input of their scenes.
namespace essaiEmpreinte
{
// A 64-bit hash of bytes (FNV-1a).
struct Empreinte
{
    std::uint64_t h = 1469598103934665603ull;

    void ajouter (const void* octets, std::size_t n)
    {
        const auto* p = static_cast<const unsigned char*> (octets);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
};

// A host rate, and the oversampling factor forced on the chain (0: chosen by
// the rate).
struct Cadence
{
    double frequence;
    int facteurForce;
};

// The input of a scene: a 55 Hz triangle and white noise, both made with
// exact arithmetic only (no library function whose last bit could depend on
// the processor), scaled by `niveau`; `hostile` puts non-finite and huge
// samples in it.
inline std::vector<float> signalScene (double fs, int n, int canal, double niveau, bool hostile)
{
    std::vector<float> x ((size_t) n);
    std::uint32_t alea = 12345u + 777u * (std::uint32_t) canal;
    const double pas = (55.0 + 3.0 * canal) / fs;
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        alea = alea * 1664525u + 1013904223u;
        const double bruit = (double) (alea >> 8) / 8388608.0 - 1.0;
        const double triangle = 4.0 * std::abs (phase - 0.5) - 1.0;
        phase += pas;
        if (phase >= 1.0)
            phase -= 1.0;
        x[(size_t) i] = (float) (niveau * (0.6 * triangle + 0.15 * bruit));
    }
    if (hostile)
    {
        const float pics[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 3.0e9f, -2.0e8f, 1.0e-40f };
        for (int k = 0; k < 6; ++k)
            x[(size_t) ((k + 1) * n / 9)] = pics[k];
    }
    return x;
}

// Checks fingerprints recorded as [scene][rate][channel count - 1] against
// `rendre` (scene, rate, channel count, block size, with the values): each
// one rendered in the first block size with the values, and the output alone
// the same in every other block size. On a difference, prints the whole
// table as it now renders, named `nomTable`, to be recorded anew when the
// sound is meant to change.
template <std::size_t S, std::size_t R, std::size_t B, typename Scene, typename Rendu>
void verifierEmpreintes (const char* nomTable, const std::uint64_t (&attendues)[S][R][2], const std::vector<Scene>& scenes,
                         const Cadence (&cadences)[R], const int (&blocs)[B], Rendu&& rendre)
{
    ASSERT_EQ (scenes.size(), S);

    bool toutEgal = true;
    std::string releve = "constexpr std::uint64_t " + std::string (nomTable) + "[" + std::to_string (S) + "]["
                         + std::to_string (R) + "][2] = {\n";
    for (std::size_t s = 0; s < S; ++s)
    {
        const std::string nom = scenes[s].nom;
        releve += "    // " + nom + "\n    {\n";
        for (std::size_t r = 0; r < R; ++r)
        {
            std::uint64_t references[2];
            for (int nc = 1; nc <= 2; ++nc)
            {
                const auto lieu = [&] (int bloc)
                {
                    return nom + " at " + std::to_string (cadences[r].frequence) + " Hz (forced factor "
                           + std::to_string (cadences[r].facteurForce) + "), " + std::to_string (nc)
                           + " channel(s), blocks of " + std::to_string (bloc);
                };
                references[nc - 1] = rendre (scenes[s], cadences[r], nc, blocs[0], true);
                const bool egal = references[nc - 1] == attendues[s][r][nc - 1];
                EXPECT_TRUE (egal) << lieu (blocs[0]);
                toutEgal = toutEgal && egal;

                const auto sortie = rendre (scenes[s], cadences[r], nc, blocs[0], false);
                for (int bloc : blocs)
                {
                    if (bloc == blocs[0])
                        continue;
                    EXPECT_EQ (rendre (scenes[s], cadences[r], nc, bloc, false), sortie) << lieu (bloc);
                }
            }
            char texte[64];
            std::snprintf (texte, sizeof texte, "        { 0x%016llxull, 0x%016llxull },\n",
                           (unsigned long long) references[0], (unsigned long long) references[1]);
            releve += texte;
        }
        releve += "    },\n";
    }
    releve += "};\n";
    if (! toutEgal)
        std::printf ("Fingerprints of the chain as it now renders (blocks of %d):\n%s", blocs[0], releve.c_str());
}
} // namespace essaiEmpreinte
