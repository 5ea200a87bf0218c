#include "autoreglage/Calcul.h"
#include "tests/commun/SignauxAutoreglage.h"

#include <benchmark/benchmark.h>

#include <chrono>

// The whole analysis of a 6 s stereo capture of a voice, as a request hands
// it over: measurement, classification, rules, the MIC test and the gain
// search with their offline renders, the text. "rapport" is the time of one
// analysis over the capture's duration.
namespace
{
constexpr double dureeCapture = 6.0;

void analyseComplete (benchmark::State& etat)
{
    const double fs = (double) etat.range (0);
    const auto capture = autoreglage_signaux::voixHarmonique (2, fs, dureeCapture);
    double secondes = 0.0;
    for (auto _ : etat)
    {
        const auto debut = std::chrono::steady_clock::now();
        auto r = morvane::autoreglage::construireResultat (capture, fs, "Lead Vox");
        benchmark::DoNotOptimize (r);
        secondes += std::chrono::duration<double> (std::chrono::steady_clock::now() - debut).count();
    }
    etat.counters["rapport"] = benchmark::Counter (secondes / dureeCapture, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK (analyseComplete)->Arg (44100)->Arg (48000)->Unit (benchmark::kMillisecond)->UseRealTime();
