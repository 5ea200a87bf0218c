#include "bench/LectureHote.h"
#include "bench/TempsProcesseur.h"
#include "editor/ConsoleEditor.h"
#include "processor/ConsoleProcessor.h"
#include "tests/editor/EditeurEspion.h"

#include <benchmark/benchmark.h>

// The editor's cost on the message thread: one full paint of the window
// into a 720 x 800 picture, as the host's first paint or a theme switch
// asks; one tick of its 33 ms timer at rest; and the open editor while the
// host plays, that is one tick followed by the paint of what that tick
// asked to repaint. Counters: ms per paint or per tick; rapport = that time
// / time of one gradient fill of the same picture (the machine's own
// reference, measured in the same run); partCoeur = share of one core that
// a second of ticks takes (1000 / 33 ticks; for the tick at rest the Time
// column is that of a series of 1000 ticks). Times are the thread's own
// processor time.
namespace
{
constexpr int ticsParSerie = 1000;
constexpr double periodeTic = 0.033;

const juce::ScopedJuceInitialiser_GUI& cadriciel()
{
    static const juce::ScopedJuceInitialiser_GUI framework;
    return framework;
}

// One gradient fill of the whole window's picture, the reference.
double tempsDegrade (juce::Image& image)
{
    const double t0 = tempsProcesseur();
    {
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.0f, 0.0f, juce::Colours::white,
                                                 (float) ConsoleEditor::largeur, (float) ConsoleEditor::hauteur, false));
        g.fillAll();
    }
    return tempsProcesseur() - t0;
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
        reference += tempsDegrade (image);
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
    etat.counters["partCoeur"] = parTic / periodeTic;
}

// The areas asked for since the last paint, painted the way a window does:
// the whole editor with its children, clipped to their union.
void peindreZonesRepeintes (EditeurEspion& e, juce::Image& fenetre)
{
    juce::RectangleList<int> zones;
    for (const auto& zone : e.zonesRepeintes)
        zones.add (zone);
    e.zonesRepeintes.clear();
    if (zones.isEmpty())
        return;

    juce::Graphics g (fenetre);
    g.reduceClipRegion (zones);
    e.paintEntireComponent (g, true);
}

// The editor on a window while the host plays 33 ms between two ticks
// (untimed): one tick, then the paint of the areas it marked dirty (the
// display at every tick while audio comes in). Extra counters: msTic and
// msPeinture, the two parts of ms; pixels, the mean area painted per tick.
void Editeur_OuvertPendantLaLecture (benchmark::State& etat)
{
    cadriciel();
    ConsoleProcessor p;
    p.membre.stopThread (3000);
    LectureHote son (p);
    EditeurEspion e (p);
    e.stopTimer();
    e.appliquerTheme (etat.range (0) != 0);
    juce::Image fenetre (juce::Image::ARGB, ConsoleEditor::largeur, ConsoleEditor::hauteur, true);
    juce::Image image (juce::Image::ARGB, ConsoleEditor::largeur, ConsoleEditor::hauteur, false);
    {
        juce::Graphics g (fenetre);
        e.paintEntireComponent (g, true);
    }

    // Needles up, spectra risen and fonts loaded before timing.
    for (int i = 0; i < 30; ++i)
    {
        son.jouer();
        e.timerCallback();
        peindreZonesRepeintes (e, fenetre);
    }

    double tics = 0.0, peintures = 0.0, reference = 0.0, pixels = 0.0;
    for (auto _ : etat)
    {
        son.jouer();
        const double t0 = tempsProcesseur();
        e.timerCallback();
        const double t1 = tempsProcesseur();
        for (const auto& zone : e.zonesRepeintes)
            pixels += (double) zone.getWidth() * zone.getHeight();
        peindreZonesRepeintes (e, fenetre);
        const double t2 = tempsProcesseur();
        tics += t1 - t0;
        peintures += t2 - t1;
        etat.SetIterationTime (t2 - t0);
        benchmark::DoNotOptimize (fenetre.getPixelAt (500, 300));
        reference += tempsDegrade (image);
    }

    const double n = (double) etat.iterations();
    etat.counters["msTic"] = 1000.0 * tics / n;
    etat.counters["msPeinture"] = 1000.0 * peintures / n;
    etat.counters["ms"] = 1000.0 * (tics + peintures) / n;
    etat.counters["partCoeur"] = (tics + peintures) / n / periodeTic;
    etat.counters["rapport"] = (tics + peintures) / reference;
    etat.counters["pixels"] = pixels / n;
    e.appliquerTheme (false);
}
} // namespace

BENCHMARK (Editeur_PeintureComplete)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (Editeur_TicDeMinuterie)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (Editeur_OuvertPendantLaLecture)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond);
