#include "bench/LectureHote.h"
#include "bench/TempsProcesseur.h"
#include "editor/ConsoleEditor.h"
#include "editor/widgets/Ecran.h"
#include "processor/ConsoleProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// What the open display costs the message thread while the host plays: the
// refresh step of one 33 ms timer tick (two 4096-point transforms and the
// model), the same with a control turning at every tick (the curve redrawn
// from the chain's response), and one paint of the whole display.
// Between ticks the processor plays 33 ms of a 1 kHz sine with noise at
// 48 kHz, untimed. Times are the thread's own processor time.
// Counters: ms per tick or per paint; partCoeur = that time over the 33 ms
// period (the share of one core if it happens at every tick); rapportFft =
// that time over two bare transforms of the same size measured in the same
// run.
namespace
{
constexpr double periodeTic = 0.033;

struct Lecture
{
    // The framework's GUI side, for as long as the reading lasts.
    juce::ScopedJuceInitialiser_GUI cadre;
    ConsoleProcessor p;
    LectureHote son { p };
    std::unique_ptr<ConsoleEditor> editeur;

    juce::dsp::FFT fft { ConsoleEditor::Ecran::ordreFft };
    std::vector<float> tampon = std::vector<float> (2 * ConsoleEditor::Ecran::tailleFft);
    double tempsFft = 0.0;

    Lecture()
    {
        editeur = std::make_unique<ConsoleEditor> (p);
        editeur->ecran = std::make_unique<ConsoleEditor::Ecran> (p);
        editeur->ecran->setBounds (0, 0, 388, 528);
        editeur->ecran->setVisible (true);
    }

    void jouer() { son.jouer(); }

    // Two bare transforms of the display's size, for the reference.
    void mesurerFft()
    {
        for (size_t i = 0; i < (size_t) ConsoleEditor::Ecran::tailleFft; ++i)
            tampon[i] = son.bloc.getSample (0, (int) (i % LectureHote::echantillonsParTic));
        const double t0 = tempsProcesseur();
        for (int k = 0; k < 2; ++k)
            fft.performFrequencyOnlyForwardTransform (tampon.data(), true);
        tempsFft += tempsProcesseur() - t0;
        benchmark::DoNotOptimize (tampon.data());
    }

    void compter (benchmark::State& etat, double temps)
    {
        const double iterations = (double) etat.iterations();
        etat.counters["ms"] = 1000.0 * temps / iterations;
        etat.counters["partCoeur"] = temps / iterations / periodeTic;
        etat.counters["rapportFft"] = temps / tempsFft;
    }
};

void rafraichir (benchmark::State& etat, bool reglageTourne)
{
    Lecture l;
    auto* gain = l.p.parametres.getParameter ("gainMedium");
    double temps = 0.0;
    int tic = 0;
    for (auto _ : etat)
    {
        l.jouer();
        if (reglageTourne)
            gain->setValueNotifyingHost ((float) (++tic % 37) / 36.0f);
        const double t0 = tempsProcesseur();
        l.editeur->rafraichirEcran();
        const double t = tempsProcesseur() - t0;
        temps += t;
        etat.SetIterationTime (t);
        l.mesurerFft();
    }
    l.compter (etat, temps);
}
} // namespace

static void Ecran_RafraichirUnTic (benchmark::State& etat)
{
    rafraichir (etat, false);
}

static void Ecran_RafraichirUnTicReglageQuiTourne (benchmark::State& etat)
{
    rafraichir (etat, true);
}

static void Ecran_Peindre (benchmark::State& etat)
{
    Lecture l;
    auto& ecran = *l.editeur->ecran;
    juce::Image image (juce::Image::ARGB, 388, 528, true);
    // Needles up and fonts loaded before timing.
    for (int i = 0; i < 30; ++i)
    {
        l.jouer();
        l.editeur->rafraichirEcran();
        juce::Graphics g (image);
        ecran.paintEntireComponent (g, true);
    }
    double temps = 0.0;
    for (auto _ : etat)
    {
        l.jouer();
        l.editeur->rafraichirEcran();
        juce::Graphics g (image);
        const double t0 = tempsProcesseur();
        ecran.paintEntireComponent (g, true);
        const double t = tempsProcesseur() - t0;
        temps += t;
        etat.SetIterationTime (t);
        l.mesurerFft();
    }
    l.compter (etat, temps);
}

BENCHMARK (Ecran_RafraichirUnTic)->UseManualTime()->Unit (benchmark::kMillisecond)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (Ecran_RafraichirUnTicReglageQuiTourne)->UseManualTime()->Unit (benchmark::kMillisecond)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (Ecran_Peindre)->UseManualTime()->Unit (benchmark::kMillisecond)->Repetitions (3)->ReportAggregatesOnly (true);
