#include "bench/TempsProcesseur.h"
#include "processor/ConsoleProcessor.h"
#include "tools/hote/HoteVst3.h"
#include "tranche/Tranche.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Cost of one stereo chain per second of audio, against the usual way of
// building an oversampled saturator: the framework's polyphase IIR
// oversampling at the same factor, up and down, around std::tanh per sample.
// Both run in every iteration on the same signal, in turns of at least 512
// samples of host blocks (of 512 samples unless said otherwise), timed in
// the thread's own processor time so that other load on the machine counts
// as little as possible.
// Counters: tempsReel (seconds of audio per second of computing) for the
// chain and for the reference, and rapport = reference time / chain time
// (above 1: the chain is cheaper).
//   Tranche_StereoUneSeconde/<rate>: the chain at each oversampling factor.
//   Tranche_Blocs/<block size>: the same at 48 kHz for other host block
//     sizes, so that the cost of each call and piece shows.
//   Tranche_ProcessBlock/<rate>: the plug-in's whole processBlock (meters,
//     rings, capture for the automatic setting) against the chain alone;
//     partTranche is the chain's share of the whole.
//   Tranche_Vst3/<rate>: the same through the built Wyx.vst3, hosted.
namespace
{

std::vector<float> signalEssai (double frequence, int n, int canal)
{
    std::vector<float> s ((size_t) n);
    juce::Random alea (1234 + canal);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / frequence)
                                 + 0.05 * (alea.nextFloat() * 2.0f - 1.0f));
    return s;
}

// Runs both on the same second of audio, in turns of the host's blocks
// covering at least `parTour` samples, so that both see the same conditions
// and the clock's own cost (a system call) stays small beside the turn's,
// even for blocks of one sample; adds their processor times.
template <typename TraitementA, typename TraitementB>
void chronometrer (const std::vector<float> (&entree)[2], int tailleBloc, std::vector<float> (&travailA)[2],
                   std::vector<float> (&travailB)[2], TraitementA&& a, TraitementB&& b, double& tempsA, double& tempsB)
{
    constexpr int parTour = 512;
    for (int c = 0; c < 2; ++c)
    {
        travailA[c] = entree[c];
        travailB[c] = entree[c];
    }
    const int n = (int) entree[0].size();
    const int tour = std::max (parTour / tailleBloc, 1) * tailleBloc;
    const auto blocs = [&] (std::vector<float> (&travail)[2], int debut, auto&& traitement)
    {
        for (int i = debut; i < std::min (debut + tour, n); i += tailleBloc)
        {
            float* canaux[2] = { travail[0].data() + i, travail[1].data() + i };
            traitement (canaux, std::min (tailleBloc, n - i));
        }
    };
    for (int debut = 0; debut < n; debut += tour)
    {
        const double t0 = tempsProcesseur();
        blocs (travailA, debut, a);
        const double t1 = tempsProcesseur();
        blocs (travailB, debut, b);
        const double t2 = tempsProcesseur();
        tempsA += t1 - t0;
        tempsB += t2 - t1;
    }
    benchmark::DoNotOptimize (travailA[0].data());
    benchmark::DoNotOptimize (travailB[0].data());
    benchmark::ClobberMemory();
}

Reglages reglagesEssai()
{
    Reglages reglages;
    reglages.micro = true;
    reglages.gainGrave = 4.0f;
    reglages.gainMedium = -3.0f;
    reglages.gainAigu = 2.0f;
    reglages.passeHaut = 1;
    return reglages;
}

// The chain against the reference at this rate and host block size.
void mesurerContreReference (benchmark::State& etat, double frequence, int tailleBloc)
{
    const int n = (int) frequence;

    Tranche tranche;
    tranche.preparer (frequence, tailleBloc, 2, 0);
    const Reglages reglages = reglagesEssai();

    const auto etagesReference = (size_t) std::lround (std::log2 (tranche.facteur));
    juce::dsp::Oversampling<float> reference (2, etagesReference,
                                              juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    reference.initProcessing ((size_t) tailleBloc);

    const std::vector<float> entree[2] = { signalEssai (frequence, n, 0), signalEssai (frequence, n, 1) };
    std::vector<float> travailA[2], travailB[2];
    double tempsTranche = 0.0, tempsReference = 0.0;

    for (auto _ : etat)
    {
        double t = 0.0;
        chronometrer (entree, tailleBloc, travailA, travailB, [&] (float* const* canaux, int m)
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
// A whole processBlock with the plug-in's default settings against the
// chain alone given the same settings, both stereo in blocks of 512;
// `traiterBloc` runs the buffer through the plug-in.
template <typename TraiterBloc>
void mesurerContreTranche (benchmark::State& etat, double frequence, const Reglages& reglages, TraiterBloc&& traiterBloc)
{
    const int n = (int) frequence;
    constexpr int tailleBloc = 512;
    Tranche tranche;
    tranche.preparer (frequence, tailleBloc, 2, 0);

    const std::vector<float> entree[2] = { signalEssai (frequence, n, 0), signalEssai (frequence, n, 1) };
    std::vector<float> travailA[2], travailB[2];
    double tempsProcessBlock = 0.0, tempsTranche = 0.0;

    for (auto _ : etat)
    {
        double t = 0.0;
        chronometrer (entree, tailleBloc, travailA, travailB, [&] (float* const* canaux, int m)
        {
            juce::AudioBuffer<float> tampon (canaux, 2, m);
            traiterBloc (tampon);
        },
        [&] (float* const* canaux, int m)
        {
            tranche.traiter (canaux, 2, m, reglages);
            tranche.energieCouleur = tranche.energieSignal = 0.0;
        }, t, tempsTranche);
        tempsProcessBlock += t;
        etat.SetIterationTime (t);
    }

    const double iterations = (double) etat.iterations();
    etat.counters["tempsReel"] = iterations / tempsProcessBlock;
    etat.counters["tempsReelTranche"] = iterations / tempsTranche;
    etat.counters["partTranche"] = tempsTranche / tempsProcessBlock;
}
} // namespace

static void Tranche_StereoUneSeconde (benchmark::State& etat)
{
    mesurerContreReference (etat, (double) etat.range (0), 512);
}

static void Tranche_Blocs (benchmark::State& etat)
{
    mesurerContreReference (etat, 48000.0, (int) etat.range (0));
}

// The plug-in's processor, built from the same code as the benchmark.
static void Tranche_ProcessBlock (benchmark::State& etat)
{
    const double frequence = (double) etat.range (0);
    ConsoleProcessor processeur;
    processeur.prepareToPlay (frequence, 512);
    juce::MidiBuffer midi;
    mesurerContreTranche (etat, frequence, processeur.lireReglages(),
                          [&] (juce::AudioBuffer<float>& tampon) { processeur.processBlock (tampon, midi); });
}

// The built Wyx.vst3 as shipped, loaded through the framework's VST3 hosting
// as a host loads it: what a host pays for it, the wrapper included.
static void Tranche_Vst3 (benchmark::State& etat)
{
    const double frequence = (double) etat.range (0);
    const juce::ScopedJuceInitialiser_GUI cadriciel;
    juce::String erreur;
    const auto hote = HoteVst3::charger (WYX_VST3_CHEMIN, frequence, 512, erreur);
    if (hote == nullptr || ! hote->preparer (frequence, 512, 2))
    {
        etat.SkipWithError (("cannot load " WYX_VST3_CHEMIN ": " + erreur).toRawUTF8());
        return;
    }
    const Reglages reglages = ConsoleProcessor().lireReglages();
    juce::MidiBuffer midi;
    mesurerContreTranche (etat, frequence, reglages,
                          [&] (juce::AudioBuffer<float>& tampon) { hote->instance->processBlock (tampon, midi); });
}

BENCHMARK (Tranche_StereoUneSeconde)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (Tranche_Blocs)
    ->Arg (1)->Arg (16)->Arg (32)->Arg (64)->Arg (512)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (Tranche_ProcessBlock)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (Tranche_Vst3)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (3)->ReportAggregatesOnly (true);
