/*
 * Times ecouterTampon on a synthetic stereo capture at 48 and 44.1 kHz; the signal is built before
 * the timed loop, so its cost stays out of the measurement.
 */
#include "autoreglage/EcouterTampon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace morvane::autoreglage;

namespace
{
    constexpr double dureeCapture = 6.0;

    // Six seconds of stereo: a few partials over noise, different per channel.
    juce::AudioBuffer<float> capture (double fs)
    {
        const int n = (int) std::lround (dureeCapture * fs);
        juce::AudioBuffer<float> b (2, n);
        // The fixed seed repeats the same noise at each call; one generator serves both channels
        // in turn, so their noise differs.
        std::mt19937 gen (5);
        std::normal_distribution<float> bruit (0.0f, 0.05f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, (float) (0.3 * std::sin (2.0 * M_PI * (110.0 + 3.0 * c) * i / fs)
                                            + 0.1 * std::sin (2.0 * M_PI * 2500.0 * i / fs)) + bruit (gen));
        return b;
    }

    // Seconds of audio measured per second of computing: the real-time factor.
    void mesurer (benchmark::State& state, double fs)
    {
        const auto b = capture (fs);
        for (auto _ : state)
        {
            auto bilan = ecouterTampon (b, fs);
            benchmark::DoNotOptimize (bilan);
        }
        // kIsRate divides the total audio by the measured time: 10 iterations taking 2 s give 60 /
        // 2 = 30.
        state.counters["tempsReel"] = benchmark::Counter (dureeCapture * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate);
    }
}

BENCHMARK_CAPTURE (mesurer, stereo48000, 48000.0)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (mesurer, stereo44100, 44100.0)->Unit (benchmark::kMillisecond);
