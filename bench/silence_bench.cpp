#include "bench/TempsProcesseur.h"
#include "tranche/Tranche.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// Tranche_Silence/<rate>: what a silent track costs beside a playing one.
// Two stereo chains with the plug-in's default settings: one plays a second
// of music over and over, the other has played, then been silent long
// enough for every state to die away, and goes on getting silence. Both run
// in turns of 512 samples, one after the other, timed in the thread's own
// processor time. Counters: tempsReel and tempsReelSilence, seconds of audio
// per second of processor time, playing and silent; rapport, the silent
// track's time over the playing one's; secondesAvantRepos, the seconds of
// silence it took the silent track to come to rest.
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

// `nombre` samples of `entree` from `debut` on, copied into `travail` and
// through the chain there in host blocks.
void traiterTour (Tranche& tranche, const std::vector<float> (&entree)[2], std::vector<float> (&travail)[2], int debut, int nombre)
{
    const Reglages reglages;
    for (int i = debut; i < debut + nombre; i += tailleBloc)
    {
        const int m = std::min (tailleBloc, debut + nombre - i);
        for (int c = 0; c < 2; ++c)
            std::copy (entree[c].begin() + i, entree[c].begin() + i + m, travail[c].begin() + i);
        float* canaux[2] = { travail[0].data() + i, travail[1].data() + i };
        tranche.traiter (canaux, 2, m, reglages);
        tranche.energieCouleur = tranche.energieSignal = 0.0;
    }
}
} // namespace

static void Tranche_Silence (benchmark::State& etat)
{
    const double frequence = (double) etat.range (0);
    const int n = (int) frequence;
    const std::vector<float> son[2] = { musique (frequence, 0), musique (frequence, 1) };
    const std::vector<float> silence[2] = { std::vector<float> ((size_t) n, 0.0f), std::vector<float> ((size_t) n, 0.0f) };
    std::vector<float> travail[2] = { son[0], son[1] };

    Tranche joue, muette;
    for (auto* t : { &joue, &muette })
        t->preparer (frequence, tailleBloc, 2, 0);

    // The silent track played a second, then fell silent until it rests.
    traiterTour (muette, son, travail, 0, n);
    int avantRepos = 0;
    for (; avantRepos < 60 && muette.echantillonsAuRepos == 0; ++avantRepos)
        traiterTour (muette, silence, travail, 0, n);
    if (muette.echantillonsAuRepos == 0)
    {
        etat.SkipWithError ("the silent chain does not come to rest within a minute");
        return;
    }

    double tempsJoue = 0.0, tempsMuette = 0.0;
    for (auto _ : etat)
    {
        double joueIci = 0.0;
        for (int debut = 0; debut < n; debut += tailleBloc)
        {
            const int nombre = std::min (tailleBloc, n - debut);
            const double t0 = tempsProcesseur();
            traiterTour (joue, son, travail, debut, nombre);
            const double t1 = tempsProcesseur();
            traiterTour (muette, silence, travail, debut, nombre);
            const double t2 = tempsProcesseur();
            joueIci += t1 - t0;
            tempsMuette += t2 - t1;
        }
        benchmark::DoNotOptimize (travail[0].data());
        benchmark::ClobberMemory();
        tempsJoue += joueIci;
        etat.SetIterationTime (joueIci);
    }

    const double iterations = (double) etat.iterations();
    etat.counters["tempsReel"] = iterations / tempsJoue;
    etat.counters["tempsReelSilence"] = iterations / tempsMuette;
    etat.counters["rapport"] = tempsMuette / tempsJoue;
    etat.counters["secondesAvantRepos"] = avantRepos;
}

BENCHMARK (Tranche_Silence)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (3)->ReportAggregatesOnly (true);
