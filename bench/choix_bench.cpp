#include "tranche/Noyaux.h"

#include <benchmark/benchmark.h>

#include <string>

// Tranche_ChoixNoyaux/0: the plug-in's choice of the strip's kernels as its
// first preparation in a process makes it, once: the set known for the
// processor, or else the fastest by timing; /1: the choice by timing alone,
// whatever the processor. The label names the set chosen, Time and CPU what
// the choice took. Run alone, in a fresh process each time, it is one start
// of a host:
//   taskset -c 7 build/bench/wyx-bench --benchmark_filter=Tranche_ChoixNoyaux/0
// The set in use before it is put back after it.
static void Tranche_ChoixNoyaux (benchmark::State& etat)
{
    const JeuInstructions enUsage = jeuEnUsage();
    JeuInstructions choisi = enUsage;
    for (auto _ : etat)
        choisi = etat.range (0) == 0 ? choisirJeuLePlusRapide() : choisirJeuParLaMesure();
    choisirJeu (enUsage);
    etat.SetLabel (std::string ("kernels ") + nomJeu (choisi));
}
BENCHMARK (Tranche_ChoixNoyaux)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
