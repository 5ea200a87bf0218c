#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <random>

// Generated tracks for the automatic setting: a kick-and-bass loop, a
// voice-like harmonic signal and a bright cymbal-like noise.
namespace autoreglage_signaux
{
constexpr double deuxPi = 6.283185307179586;

// 120 BPM: a kick falling from 150 to 50 Hz on every beat, a 55 Hz bass on
// the eighth notes; the same in both channels.
inline juce::AudioBuffer<float> boucleKickBasse (int canaux, double fs, double duree)
{
    juce::AudioBuffer<float> b (canaux, (int) std::lround (duree * fs));
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        const double t = i / fs;
        const double tk = std::fmod (t, 0.5);
        const double phaseKick = deuxPi * (50.0 * tk + 100.0 * 0.03 * (1.0 - std::exp (-tk / 0.03)));
        const double kick = 0.8 * std::exp (-tk / 0.09) * std::sin (phaseKick);
        const double tb = std::fmod (t, 0.25);
        double basse = 0.0;
        for (int h = 1; h <= 6; ++h)
            basse += std::sin (deuxPi * 55.0 * h * t) / h;
        basse *= 0.18 * (tb < 0.2 ? 1.0 : 0.0) * (1.0 - std::exp (-tb / 0.004));
        for (int c = 0; c < canaux; ++c)
            b.setSample (c, i, (float) (kick + basse));
    }
    return b;
}

// A sung vowel: 180 Hz with a 5 Hz vibrato, 30 harmonics shaped by three
// formants, syllables at 3 Hz; the same in both channels.
inline juce::AudioBuffer<float> voixHarmonique (int canaux, double fs, double duree)
{
    juce::AudioBuffer<float> b (canaux, (int) std::lround (duree * fs));
    double phase = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        const double t = i / fs;
        const double f0 = 180.0 * (1.0 + 0.02 * std::sin (deuxPi * 5.0 * t));
        phase += deuxPi * f0 / fs;
        double x = 0.0;
        for (int h = 1; h <= 30; ++h)
        {
            const double f = h * 180.0;
            const auto formant = [f] (double centre, double largeur) { return std::exp (-0.5 * std::pow ((f - centre) / largeur, 2.0)); };
            const double a = 0.15 + formant (700.0, 150.0) + 0.6 * formant (1200.0, 200.0) + 0.35 * formant (2600.0, 300.0);
            x += a * std::sin (h * phase) / std::sqrt ((double) h);
        }
        const double syllabe = 0.6 + 0.4 * std::sin (deuxPi * 3.0 * t);
        for (int c = 0; c < canaux; ++c)
            b.setSample (c, i, (float) (0.12 * syllabe * x));
    }
    return b;
}

// Bright noise (twice differentiated white noise), struck every half second
// and ringing 300 ms; each channel its own noise.
inline juce::AudioBuffer<float> cymbale (int canaux, double fs, double duree)
{
    juce::AudioBuffer<float> b (canaux, (int) std::lround (duree * fs));
    std::mt19937 gen (1234u);
    for (int c = 0; c < canaux; ++c)
    {
        double x1 = 0.0, x2 = 0.0;
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const double x = (double) gen() / 4294967296.0 * 2.0 - 1.0;
            const double brillant = x - 2.0 * x1 + x2;
            x2 = x1;
            x1 = x;
            const double tc = std::fmod (i / fs, 0.5);
            b.setSample (c, i, (float) (0.15 * brillant * std::exp (-tc / 0.3)));
        }
    }
    return b;
}
} // namespace autoreglage_signaux
