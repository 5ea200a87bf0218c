#include "editor/ConsoleEditor.h"
#include "processor/ConsoleProcessor.h"

#include <benchmark/benchmark.h>

#include <ctime>

// The editor's cost on the message thread: one full paint of the window
// into a 720 x 800 picture, as the host's first paint or a theme switch
// asks, and one tick of its 33 ms timer at rest. Counters: ms per paint or
// per tick; for the paint, rapport = paint time / time of one gradient fill
// of the same picture (the machine's own reference, measured in the same
// run); for the tick, partCoeur = share of one core that a second of ticks
// takes (1000 / 33 ticks; the Time column is that of a series of 1000
// ticks). Times are the thread's own processor time, so
// that other load on the machine counts as little as possible.
namespace
{
constexpr int ticsParSerie = 1000;

const juce::ScopedJuceInitialiser_GUI& cadriciel()
{
    static const juce::ScopedJuceInitialiser_GUI framework;
    return framework;
}

double tempsProcesseur()
{
    timespec t;
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}

void Editeur_PeintureComplete (benchmark::State& etat)
{
    cadriciel();
    ConsoleProcessor p;
    ConsoleEditor e (p);
    e.appliquerTheme (etat.range (0) != 0);
    juce::Image image (juce::Image::ARGB, ConsoleEditor::largeur, ConsoleEditor::hauteur, true);

    double peinture = 0.0, reference = 0.0;
    for (auto _ : etat)
    {
        const double t0 = tempsProcesseur();
        {
            juce::Graphics g (image);
            e.paintEntireComponent (g, false);
        }
        const double t = tempsProcesseur() - t0;
        const double t1 = tempsProcesseur();
        {
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.0f, 0.0f, juce::Colours::white,
                                                     (float) ConsoleEditor::largeur, (float) ConsoleEditor::hauteur, false));
            g.fillAll();
        }
        reference += tempsProcesseur() - t1;
        peinture += t;
        etat.SetIterationTime (t);
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }

    const double n = (double) etat.iterations();
    etat.counters["ms"] = 1000.0 * peinture / n;
    etat.counters["rapport"] = peinture / reference;
    e.appliquerTheme (false);
}

void Editeur_TicDeMinuterie (benchmark::State& etat)
{
    cadriciel();
    ConsoleProcessor p;
    p.membre.stopThread (3000);
    ConsoleEditor e (p);
    e.stopTimer();

    double secondes = 0.0;
    for (auto _ : etat)
    {
        // In series, so that reading the clock costs little against them.
        const double t0 = tempsProcesseur();
        for (int i = 0; i < ticsParSerie; ++i)
            e.timerCallback();
        const double t = tempsProcesseur() - t0;
        secondes += t;
        etat.SetIterationTime (t);
    }

    const double parTic = secondes / ((double) etat.iterations() * ticsParSerie);
    etat.counters["ms"] = 1000.0 * parTic;
    etat.counters["partCoeur"] = parTic * 1000.0 / 33.0;
}
} // namespace

BENCHMARK (Editeur_PeintureComplete)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (Editeur_TicDeMinuterie)->UseManualTime()->Unit (benchmark::kMillisecond);
