#pragma once

#include "bench/Horloge.h"
#include "tranche/Noyaux.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The strip's benchmarks measure two ways of processing audio in phases of
// their own that take turns (bench/tranche_bench.cpp, bench/silence_bench.cpp).

// What one phase took: the thread's processor time, and the clock in GHz
// that it left the core at.
struct Phase
{
    double temps = 0.0;
    double horloge = 0.0;
};

// One timed phase: the whole second through `traitement` in the host's
// blocks, timed as one, after at least 5 ms of scalar work so that it starts
// at the clock scalar code runs at, whatever ran before it; then the clock
// probe.
template <typename Traitement>
Phase phase (const std::vector<float> (&entree)[2], int tailleBloc, std::vector<float> (&travail)[2], Traitement&& traitement)
{
    for (int c = 0; c < 2; ++c)
        travail[c] = entree[c];
    const int n = (int) entree[0].size();
    travailScalaire (0.005);
    const double t0 = tempsProcesseur();
    for (int i = 0; i < n; i += tailleBloc)
    {
        float* canaux[2] = { travail[0].data() + i, travail[1].data() + i };
        traitement (canaux, std::min (tailleBloc, n - i));
    }
    const double t1 = tempsProcesseur();
    const double horloge = sonderHorloge();
    benchmark::DoNotOptimize (travail[0].data());
    benchmark::ClobberMemory();
    return { t1 - t0, horloge };
}

// Two ways of processing the same second of audio, measured in separate
// phases that take turns, B first at every other iteration, so that neither
// runs at a clock the other left (AVX-512 code slows some cores down for
// about a millisecond after it); the sums of their phases.
struct DeuxPhases
{
    Phase a, b;
    int nombre = 0;
    std::vector<float> travailA[2], travailB[2];

    // Runs both once, on the same second or each on its own; returns A's
    // time.
    template <typename TraitementA, typename TraitementB>
    double mesurer (const std::vector<float> (&entree)[2], int tailleBloc, TraitementA&& traiterA, TraitementB&& traiterB)
    {
        return mesurer (entree, entree, tailleBloc, traiterA, traiterB);
    }

    template <typename TraitementA, typename TraitementB>
    double mesurer (const std::vector<float> (&entreeA)[2], const std::vector<float> (&entreeB)[2], int tailleBloc,
                    TraitementA&& traiterA, TraitementB&& traiterB)
    {
        return mesurer (entreeA, entreeB, tailleBloc, tailleBloc, traiterA, traiterB);
    }

    // The same with host blocks of their own size for A and for B.
    template <typename TraitementA, typename TraitementB>
    double mesurer (const std::vector<float> (&entreeA)[2], const std::vector<float> (&entreeB)[2], int tailleBlocA,
                    int tailleBlocB, TraitementA&& traiterA, TraitementB&& traiterB)
    {
        Phase pa, pb;
        if (nombre % 2 == 0)
        {
            pa = phase (entreeA, tailleBlocA, travailA, traiterA);
            pb = phase (entreeB, tailleBlocB, travailB, traiterB);
        }
        else
        {
            pb = phase (entreeB, tailleBlocB, travailB, traiterB);
            pa = phase (entreeA, tailleBlocA, travailA, traiterA);
        }
        a.temps += pa.temps;
        a.horloge += pa.horloge;
        b.temps += pb.temps;
        b.horloge += pb.horloge;
        ++nombre;
        return pa.temps;
    }

    // A's and B's real-time factors (seconds of audio per second of
    // processor time, one second per iteration) and the mean clocks of
    // their phases as counters: tempsReel and horloge for A, the same
    // followed by `nomB` for B.
    void compteurs (benchmark::State& etat, const std::string& nomB) const
    {
        etat.counters["tempsReel"] = (double) etat.iterations() / a.temps;
        etat.counters["horloge"] = a.horloge / nombre;
        compteursB (etat, nomB);
    }

    // B's alone, for a second way measured against the same A.
    void compteursB (benchmark::State& etat, const std::string& nomB) const
    {
        etat.counters["tempsReel" + nomB] = (double) etat.iterations() / b.temps;
        etat.counters["horloge" + nomB] = b.horloge / nombre;
    }
};

// The kernels the strip uses: those the plug-in times and chooses, or those
// of WYX_NOYAUX when it names a set the processor has ("base", "avx2",
// "avx2-128", "avx512", "avx512-256"); the benchmark's label names them.
inline void choisirNoyaux (benchmark::State& etat)
{
    const char* nom = std::getenv ("WYX_NOYAUX");
    if (nom == nullptr)
        choisirJeuUneFois();
    else
        for (const auto jeu : tousLesJeux)
            if (std::strcmp (nom, nomJeu (jeu)) == 0 && ! choisirJeu (jeu))
                etat.SkipWithError ("the processor lacks the kernels WYX_NOYAUX names");
    etat.SetLabel (std::string ("kernels ") + nomJeu (jeuEnUsage()));
}
