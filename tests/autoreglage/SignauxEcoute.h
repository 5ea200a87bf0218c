/*
 * Generates sines and band-limited noise as single channels, which suite joins end to end and
 * tampon stacks into one multichannel buffer. Lengths are counts of samples; the rate only places
 * the frequencies. The noise depends on its seed alone, so a test can repeat it with the same
 * standard library.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>
#include <vector>

// Generated test signals for the track measurement, one channel at a time.
namespace ecoute_signaux
{
inline std::vector<float> sinus (int n, double fs, double f, double amplitude, double phase = 0.0)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (amplitude * std::sin (2.0 * M_PI * f * i / fs + phase));
    return x;
}

// White noise through two second-order band-pass sections (fBas … fHaut),
// scaled to the given RMS level in dBFS.
inline std::vector<float> bruitBande (int n, double fs, double fBas, double fHaut, double niveauDb, unsigned graine)
{
    std::mt19937 gen (graine);
    std::normal_distribution<double> g (0.0, 1.0);
    std::vector<double> y ((size_t) n);
    for (auto& v : y)
        v = g (gen);

    // The turns are told apart by comparing with fBas, so the two corner frequencies must differ.
    for (double fc : { fBas, fHaut })
    {
        // High-pass at fBas, then low-pass at fHaut (Butterworth biquads).
        const bool passeHaut = fc == fBas;
        // This is sin(w) / (2Q) with the Butterworth Q of 1/√2.
        const double w = 2.0 * M_PI * fc / fs, c = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0);
        const double a0 = 1.0 + alpha;
        const double b0 = (passeHaut ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
        const double b1 = (passeHaut ? -(1.0 + c) : (1.0 - c)) / a0;
        const double a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
        // Running the same section twice gives 24 dB per octave, with the corner 6 dB down instead
        // of 3.
        for (int passe = 0; passe < 2; ++passe)
        {
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            for (auto& v : y)
            {
                const double s = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
                x2 = x1; x1 = v; y2 = y1; y1 = s;
                v = s;
            }
        }
    }

    double e = 0.0;
    for (double v : y)
        e += v * v;
    // The level is set after filtering, which removes energy: −20 dBFS gives an RMS of 0.1 over
    // the n samples.
    const double gain = std::pow (10.0, niveauDb / 20.0) / std::sqrt (e / n);
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (y[(size_t) i] * gain);
    return x;
}

inline std::vector<float> suite (std::initializer_list<std::vector<float>> morceaux)
{
    std::vector<float> x;
    for (const auto& m : morceaux)
        x.insert (x.end(), m.begin(), m.end());
    return x;
}

inline juce::AudioBuffer<float> tampon (std::initializer_list<std::vector<float>> canaux)
{
    // The first channel sets the length, so the list must not be empty and the other channels must
    // hold at least as many samples.
    const int n = (int) canaux.begin()->size();
    juce::AudioBuffer<float> b ((int) canaux.size(), n);
    int c = 0;
    for (const auto& x : canaux)
        b.copyFrom (c++, 0, x.data(), n);
    return b;
}

inline double dbVersAmplitude (double db)
{
    // −20 dB gives 0.1, and 0 dB gives 1.
    return std::pow (10.0, db / 20.0);
}
} // namespace ecoute_signaux
