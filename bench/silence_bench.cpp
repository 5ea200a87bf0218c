#include "bench/Phases.h"
#include "tranche/Tranche.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// Tranche_Silence/<rate>: what a silent track costs beside a playing one,
// for silence of +0 and of -0 (what a polarity flip or a gain of -1
// upstream makes of it). Stereo chains with the plug-in's default settings:
// one plays a second of music over and over; each of the others has played,
// then been silent, of its zero, long enough for every state to die away,
// and goes on getting that silence. Each second goes in a phase of its own
// (bench/Phases.h), the playing one's in turns with each silent one's.
// Counters: tempsReel, tempsReelSilence and tempsReelSilenceNegative,
// seconds of audio per second of processor time, playing and silent;
// rapport and rapportNegatif, the silent track's time over the playing
// one's; secondesAvantRepos and secondesAvantReposNegatif, the seconds of
// silence it took the silent track to come to rest; horloge,
// horlogeSilence and horlogeSilenceNegative, the clocks after each phase.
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
    const auto silenceDe = [n] (float zero) { return std::vector<float> ((size_t) n, zero); };
    const std::vector<float> silence[2] = { silenceDe (0.0f), silenceDe (0.0f) };
    const std::vector<float> silenceNegative[2] = { silenceDe (-0.0f), silenceDe (-0.0f) };

    Tranche joue, muette, muetteNegative;
    for (auto* t : { &joue, &muette, &muetteNegative })
        t->preparer (frequence, tailleBloc, 2, 0);

    // Each silent track played a second, then fell silent until it rests:
    // the seconds of silence that took.
    DeuxPhases phases, phasesNegatives;
    const auto seconde = [&] (Tranche& tranche, const std::vector<float> (&entree)[2])
    {
        phase (entree, tailleBloc, phases.travailB, [&] (float* const* canaux, int m) { traiterBloc (tranche, canaux, m); });
    };
    const auto jusquAuRepos = [&] (Tranche& tranche, const std::vector<float> (&muet)[2])
    {
        seconde (tranche, son);
        int secondes = 0;
        for (; secondes < 60 && tranche.echantillonsAuRepos == 0; ++secondes)
            seconde (tranche, muet);
        return secondes;
    };
    const int avantRepos = jusquAuRepos (muette, silence), avantReposNegatif = jusquAuRepos (muetteNegative, silenceNegative);
    if (muette.echantillonsAuRepos == 0 || muetteNegative.echantillonsAuRepos == 0)
    {
        etat.SkipWithError ("a silent chain does not come to rest within a minute");
        return;
    }

    const auto jouer = [&] (float* const* canaux, int m) { traiterBloc (joue, canaux, m); };
    for (auto _ : etat)
    {
        etat.SetIterationTime (
            phases.mesurer (son, silence, tailleBloc, jouer, [&] (float* const* canaux, int m) { traiterBloc (muette, canaux, m); }));
        phasesNegatives.mesurer (son, silenceNegative, tailleBloc, jouer,
                                 [&] (float* const* canaux, int m) { traiterBloc (muetteNegative, canaux, m); });
    }

    etat.counters["rapport"] = phases.b.temps / phases.a.temps;
    etat.counters["rapportNegatif"] = phasesNegatives.b.temps / phasesNegatives.a.temps;
    etat.counters["secondesAvantRepos"] = avantRepos;
    etat.counters["secondesAvantReposNegatif"] = avantReposNegatif;
    phases.compteurs (etat, "Silence");
    phasesNegatives.compteursB (etat, "SilenceNegative");
}

BENCHMARK (Tranche_Silence)
    ->Arg (48000)->Arg (96000)->Arg (192000)
    ->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Repetitions (3)->ReportAggregatesOnly (true);
