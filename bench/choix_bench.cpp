#include "tranche/Noyaux.h"

#include <benchmark/benchmark.h>

#include <string>

// Tranche_ChoixNoyaux: the plug-in's choice of the strip's kernels as its
// first preparation in a process makes it, once; the label names the set it
// chose, Time and CPU what it took. Run alone, in a fresh process each time,
// it is one start of a host:
//   taskset -c 7 build/bench/wyx-bench --benchmark_filter=Tranche_ChoixNoyaux
// The set in use before it is put back after it.
static void Tranche_ChoixNoyaux (benchmark::State& etat)
{
    const JeuInstructions enUsage = jeuEnUsage();
    JeuInstructions choisi = enUsage;
    for (auto _ : etat)
        choisi = choisirJeuLePlusRapide();
    choisirJeu (enUsage);
    etat.SetLabel (std::string ("kernels ") + nomJeu (choisi));
}
BENCHMARK (Tranche_ChoixNoyaux)->Iterations (1)->Unit (benchmark::kMillisecond);
