#include "bench/TempsProcesseur.h"
#include "tranche/Tranche.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Cost of one stereo chain per second of audio, against the usual way of
// building an oversampled saturator: the framework's polyphase IIR
// oversampling at the same factor, up and down, around std::tanh per sample.
// Both run in every iteration on the same signal, in blocks of 512 taken in
// turn, timed in the thread's own processor time so that other load on the
// machine counts as little as possible.
// Counters: tempsReel (seconds of audio per second of computing) for the
// chain and for the reference, and rapport = reference time / chain time
// (above 1: the chain is cheaper).
namespace
{
constexpr int tailleBloc = 512;

std::vector<float> signalEssai (double frequence, int n, int canal)
{
    std::vector<float> s ((size_t) n);
    juce::Random alea (1234 + canal);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / frequence)
                                 + 0.05 * (alea.nextFloat() * 2.0f - 1.0f));
    return s;
}

// Runs both on the same second of audio, block by block in turn, so that
// both see the same conditions; adds their processor times.
template <typename TraitementA, typename TraitementB>
void chronometrer (const std::vector<float> (&entree)[2], std::vector<float> (&travailA)[2], std::vector<float> (&travailB)[2],
                   TraitementA&& a, TraitementB&& b, double& tempsA, double& tempsB)
{
    for (int c = 0; c < 2; ++c)
    {
        travailA[c] = entree[c];
        travailB[c] = entree[c];
    }
    const int n = (int) entree[0].size();
    for (int i = 0; i < n; i += tailleBloc)
    {
        const int m = std::min (tailleBloc, n - i);
        float* canauxA[2] = { travailA[0].data() + i, travailA[1].data() + i };
        float* canauxB[2] = { travailB[0].data() + i, travailB[1].data() + i };
        const double t0 = tempsProcesseur();
        a (canauxA, m);
        const double t1 = tempsProcesseur();
        b (canauxB, m);
        const double t2 = tempsProcesseur();
        tempsA += t1 - t0;
        tempsB += t2 - t1;
    }
    benchmark::DoNotOptimize (travailA[0].data());
    benchmark::DoNotOptimize (travailB[0].data());
    benchmark::ClobberMemory();
}
} // namespace

static void Tranche_StereoUneSeconde (benchmark::State& etat)
{
    const double frequence = (double) etat.range (0);
    const int n = (int) frequence;

    Tranche tranche;
    tranche.preparer (frequence, tailleBloc, 2, 0);
    Reglages reglages;
    reglages.micro = true;
    reglages.gainGrave = 4.0f;
    reglages.gainMedium = -3.0f;
    reglages.gainAigu = 2.0f;
    reglages.passeHaut = 1;

    const auto etagesReference = (size_t) std::lround (std::log2 (tranche.facteur));
    juce::dsp::Oversampling<float> reference (2, etagesReference,
                                              juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    reference.initProcessing (tailleBloc);

    const std::vector<float> entree[2] = { signalEssai (frequence, n, 0), signalEssai (frequence, n, 1) };
    std::vector<float> travailA[2], travailB[2];
    double tempsTranche = 0.0, tempsReference = 0.0;

    for (auto _ : etat)
    {
        double t = 0.0;
        chronometrer (entree, travailA, travailB, [&] (float* const* canaux, int m)
        {
            tranche.traiter (canaux, 2, m, reglages);
            tranche.energieCouleur = tranche.energieSignal = 0.0;
        },
        [&] (float* const* canaux, int m)
        {
            const juce::dsp::AudioBlock<const float> bloc (canaux, 2, (size_t) m);
            auto haut = reference.processSamplesUp (bloc);
            for (size_t c = 0; c < haut.getNumChannels(); ++c)
            {
                float* s = haut.getChannelPointer (c);
                for (size_t i = 0; i < haut.getNumSamples(); ++i)
                    s[i] = std::tanh (s[i]);
            }
            juce::dsp::AudioBlock<float> sortie (canaux, 2, (size_t) m);
            reference.processSamplesDown (sortie);
        }, t, tempsReference);
        tempsTranche += t;
        etat.SetIterationTime (t);
    }

    const double iterations = (double) etat.iterations();
    etat.counters["facteur"] = tranche.facteur;
    etat.counters["tempsReel"] = iterations / tempsTranche;
    etat.counters["tempsReelReference"] = iterations / tempsReference;
    etat.counters["rapport"] = tempsReference / tempsTranche;
}

BENCHMARK (Tranche_StereoUneSeconde)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (5)->ReportAggregatesOnly (true);
