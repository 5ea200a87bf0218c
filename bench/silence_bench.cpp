#include "bench/Phases.h"
#include "tranche/Tranche.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// Tranche_Silence/<rate>: what a silent track costs beside a playing one.
// Two stereo chains with the plug-in's default settings: one plays a second
// of music over and over, the other has played, then been silent long
// enough for every state to die away, and goes on getting silence. Each
// second goes in a phase of its own (bench/Phases.h), the two in turns.
// Counters: tempsReel and tempsReelSilence, seconds of audio per second of
// processor time, playing and silent; rapport, the silent track's time over
// the playing one's; secondesAvantRepos, the seconds of silence it took the
// silent track to come to rest; horloge and horlogeSilence, the clocks after
// each phase.
namespace
{
constexpr int tailleBloc = 512;

// A second of stereo music: a low note, a high one and some noise.
std::vector<float> musique (double frequence, int canal)
{
    const int n = (int) frequence;
    std::vector<float> s ((size_t) n);
    std::mt19937 alea (7u + (unsigned) canal);
    std::uniform_real_distribution<float> bruit (-0.05f, 0.05f);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = (float) (0.3 * std::sin (2.0 * pi * (98.0 + canal) * i / frequence)
                                 + 0.1 * std::sin (2.0 * pi * 1760.0 * i / frequence))
                        + bruit (alea);
    return s;
}

// One host block through a chain with the default settings.
void traiterBloc (Tranche& tranche, float* const* canaux, int m)
{
    tranche.traiter (canaux, 2, m, Reglages {});
    tranche.energieCouleur = tranche.energieSignal = 0.0;
}
} // namespace

static void Tranche_Silence (benchmark::State& etat)
{
    choisirNoyaux (etat);
    const double frequence = (double) etat.range (0);
    const int n = (int) frequence;
    const std::vector<float> son[2] = { musique (frequence, 0), musique (frequence, 1) };
    const std::vector<float> silence[2] = { std::vector<float> ((size_t) n, 0.0f), std::vector<float> ((size_t) n, 0.0f) };

    Tranche joue, muette;
    for (auto* t : { &joue, &muette })
        t->preparer (frequence, tailleBloc, 2, 0);

    // The silent track played a second, then fell silent until it rests.
    DeuxPhases phases;
    const auto seconde = [&] (Tranche& tranche, const std::vector<float> (&entree)[2])
    {
        phase (entree, tailleBloc, phases.travailB, [&] (float* const* canaux, int m) { traiterBloc (tranche, canaux, m); });
    };
    seconde (muette, son);
    int avantRepos = 0;
    for (; avantRepos < 60 && muette.echantillonsAuRepos == 0; ++avantRepos)
        seconde (muette, silence);
    if (muette.echantillonsAuRepos == 0)
    {
        etat.SkipWithError ("the silent chain does not come to rest within a minute");
        return;
    }

    for (auto _ : etat)
        etat.SetIterationTime (phases.mesurer (son, silence, tailleBloc,
                                               [&] (float* const* canaux, int m) { traiterBloc (joue, canaux, m); },
                                               [&] (float* const* canaux, int m) { traiterBloc (muette, canaux, m); }));

    etat.counters["rapport"] = phases.b.temps / phases.a.temps;
    etat.counters["secondesAvantRepos"] = avantRepos;
    phases.compteurs (etat, "Silence");
}

BENCHMARK (Tranche_Silence)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (3)->ReportAggregatesOnly (true);
