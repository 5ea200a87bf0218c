#include "bench/Phases.h"
#include "bench/Processeur.h"
#include "bench/TempsProcesseur.h"
#include "processor/ConsoleProcessor.h"
#include "tools/hote/HoteVst3.h"
#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Cost of one stereo chain per second of audio, against the usual way of
// building an oversampled saturator: the framework's polyphase IIR
// oversampling at the same factor, up and down, around std::tanh per sample.
// Both run in every iteration on the same signal in host blocks (of 512
// samples unless said otherwise), each in a phase of its own after 5 ms of
// scalar work, in turns, the reference first every other time, timed in the
// thread's own processor time so that other load on the machine counts as
// little as possible.
// Counters: tempsReel (seconds of audio per second of computing) for the
// chain and for the reference, rapport = reference time / chain time
// (above 1: the chain is cheaper), and horloge and horlogeReference, the
// core's clock in GHz right after each phase. The label names the chain's
// kernels, those the plug-in would time and choose (WYX_NOYAUX=base, avx2,
// avx2-128, avx512 or avx512-256 forces a set); the processor's name heads
// the report.
//   Tranche_StereoUneSeconde/<rate>: the chain at each oversampling factor.
//   Tranche_Blocs/<block size>: the same at 48 kHz for other host block
//     sizes, so that the cost of each call and piece shows.
//   Tranche_BlocsContre512/<block size>: the chain in such blocks against
//     itself in blocks of 512 (parSample512, see below).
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

// The processor's name at the head of the report.
const bool processeurNomme = (benchmark::AddCustomContext ("processor", descriptionProcesseur()), true);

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

// The chain's processing of a block, as the benchmarks time it: the
// energies it adds up for the display are let go each time.
auto traitementTranche (Tranche& tranche, const Reglages& reglages)
{
    return [&tranche, &reglages] (float* const* canaux, int m)
    {
        tranche.traiter (canaux, 2, m, reglages);
        tranche.energieCouleur = tranche.energieSignal = 0.0;
    };
}

// The chain against the reference at this rate and host block size.
void mesurerContreReference (benchmark::State& etat, double frequence, int tailleBloc)
{
    choisirNoyaux (etat);
    const int n = (int) frequence;

    Tranche tranche;
    tranche.preparer (frequence, tailleBloc, 2, 0);
    const Reglages reglages = reglagesEssai();

    const auto etagesReference = (size_t) std::lround (std::log2 (tranche.facteur));
    juce::dsp::Oversampling<float> reference (2, etagesReference,
                                              juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    reference.initProcessing ((size_t) tailleBloc);

    const std::vector<float> entree[2] = { signalEssai (frequence, n, 0), signalEssai (frequence, n, 1) };
    DeuxPhases phases;

    for (auto _ : etat)
    {
        etat.SetIterationTime (phases.mesurer (entree, tailleBloc, traitementTranche (tranche, reglages),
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
        }));
    }

    etat.counters["facteur"] = tranche.facteur;
    etat.counters["rapport"] = phases.b.temps / phases.a.temps;
    phases.compteurs (etat, "Reference");
}
// A whole processBlock with the plug-in's default settings against the
// chain alone given the same settings, both stereo in blocks of 512;
// `traiterBloc` runs the buffer through the plug-in.
template <typename TraiterBloc>
void mesurerContreTranche (benchmark::State& etat, double frequence, const Reglages& reglages, TraiterBloc&& traiterBloc)
{
    choisirNoyaux (etat);
    const int n = (int) frequence;
    constexpr int tailleBloc = 512;
    Tranche tranche;
    tranche.preparer (frequence, tailleBloc, 2, 0);

    const std::vector<float> entree[2] = { signalEssai (frequence, n, 0), signalEssai (frequence, n, 1) };
    DeuxPhases phases;

    for (auto _ : etat)
    {
        etat.SetIterationTime (phases.mesurer (entree, tailleBloc, [&] (float* const* canaux, int m)
        {
            juce::AudioBuffer<float> tampon (canaux, 2, m);
            traiterBloc (tampon);
        },
        traitementTranche (tranche, reglages)));
    }

    etat.counters["partTranche"] = phases.b.temps / phases.a.temps;
    phases.compteurs (etat, "Tranche");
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

// The chain in host blocks of the given size against the same chain in
// blocks of 512, both at 48 kHz, in phases that take turns, so that the
// ratio does not depend on how fast the machine happened to be when each
// was measured: parSample512 is what a sample costs in the small blocks
// over what it costs in blocks of 512.
static void Tranche_BlocsContre512 (benchmark::State& etat)
{
    choisirNoyaux (etat);
    constexpr double frequence = 48000.0;
    constexpr int tailleGrande = 512;
    const int tailleBloc = (int) etat.range (0);
    const int n = (int) frequence;
    const Reglages reglages = reglagesEssai();
    Tranche petits, grands;
    petits.preparer (frequence, tailleBloc, 2, 0);
    grands.preparer (frequence, tailleGrande, 2, 0);

    const std::vector<float> entree[2] = { signalEssai (frequence, n, 0), signalEssai (frequence, n, 1) };
    DeuxPhases phases;
    for (auto _ : etat)
        etat.SetIterationTime (phases.mesurer (entree, entree, tailleBloc, tailleGrande, traitementTranche (petits, reglages),
                                               traitementTranche (grands, reglages)));

    etat.counters["parSample512"] = phases.a.temps / phases.b.temps;
    phases.compteurs (etat, "512");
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
BENCHMARK (Tranche_BlocsContre512)
    ->Arg (1)->Arg (16)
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
