#pragma once

#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

// Helpers shared by the chain's tests: a prepared chain driven over whole
// signals in blocks of a chosen size.
namespace essaiTranche
{
// The rate most of the tests run at.
inline constexpr double fs = 48000.0;


// Settings of a transparent chain: line input at 0 dB, equaliser flat, auto
// gain off.
inline Reglages reglagesNeutres()
{
    Reglages r;
    r.autoGain = false;
    return r;
}

// Settings that colour the sound: MIC input at `gainMicro` dB, the high-pass
// at switch position `passeHaut`, and the LOW, MID and HIGH gains in dB.
inline Reglages reglagesColores (float gainMicro, int passeHaut, float grave, float medium, float aigu)
{
    Reglages r;
    r.micro = true;
    r.gainMicro = gainMicro;
    r.passeHaut = passeHaut;
    std::tie (r.gainGrave, r.gainMedium, r.gainAigu) = std::tie (grave, medium, aigu);
    return r;
}

inline std::vector<float> sinus (double frequence, double amplitude, double fs, int n, double phase = 0.0)
{
    std::vector<float> s ((size_t) n);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = (float) (amplitude * std::sin (2.0 * pi * frequence * i / fs + phase));
    return s;
}

struct Chaine
{
    Chaine (double frequence, int canaux, int facteurForce = 0)
    {
        tranche->preparer (frequence, 512, canaux, facteurForce);
    }

    // Processes the channels in place, in blocks of `bloc` samples.
    void traiter (std::vector<float>* canaux, int nbCanaux, const Reglages& r, int bloc = 512)
    {
        const int n = (int) canaux[0].size();
        for (int i = 0; i < n; i += bloc)
        {
            float* pointeurs[2] = { canaux[0].data() + i, nbCanaux > 1 ? canaux[1].data() + i : nullptr };
            tranche->traiter (pointeurs, nbCanaux, std::min (bloc, n - i), r);
        }
    }

    // Mono convenience: returns the processed copy.
    std::vector<float> traiter (std::vector<float> signal, const Reglages& r, int bloc = 512)
    {
        traiter (&signal, 1, r, bloc);
        return signal;
    }

    std::unique_ptr<Tranche> tranche = std::make_unique<Tranche>();
};

// Root mean square of s over [debut, fin).
inline double efficace (const std::vector<float>& s, int debut, int fin)
{
    double somme = 0.0;
    for (int i = debut; i < fin; ++i)
        somme += (double) s[(size_t) i] * s[(size_t) i];
    return std::sqrt (somme / std::max (fin - debut, 1));
}

inline double plusGrandPas (const std::vector<float>& s, int debut, int fin)
{
    double pas = 0.0;
    for (int i = std::max (debut, 1); i < fin; ++i)
        pas = std::max (pas, (double) std::abs (s[(size_t) i] - s[(size_t) i - 1]));
    return pas;
}

inline bool toutFini (const std::vector<float>& s)
{
    return std::all_of (s.begin(), s.end(), [] (float x) { return std::isfinite (x); });
}
} // namespace essaiTranche
