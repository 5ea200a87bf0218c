#pragma once

#include "editor/ConsoleEditor.h"
#include "editor/widgets/Ecran.h"
#include "processor/ConsoleProcessor.h"

#include <cmath>
#include <functional>
#include <memory>

// A processor played like a host plays it, an editor on it, and the display
// under test in the editor's display slot, at the editor's display size.
// `tic` plays one timer period of audio (or none) and runs the editor's
// refresh step, as the 33 ms timer does.
struct BancEcran
{
    static constexpr double frequence = 48000.0;
    static constexpr int tailleBloc = 528;
    static constexpr int blocsParTic = 3;   // 1584 samples: 33 ms at 48 kHz

    // Counts the display's repaint requests without painting anything.
    struct CompteurRepeintes : juce::CachedComponentImage
    {
        int* compte;
        explicit CompteurRepeintes (int* c) : compte (c) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++*compte; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++*compte; return false; }
        void releaseResources() override {}
    };

    ConsoleProcessor p;
    ConsoleEditor editeur { p };
    ConsoleEditor::Ecran* ecran = nullptr;
    std::function<float (long)> signal = [] (long) { return 0.0f; };
    long echantillon = 0;
    int repeintes = 0;

    BancEcran()
    {
        preparer (frequence);
        editeur.ecran = std::make_unique<ConsoleEditor::Ecran> (p);
        ecran = editeur.ecran.get();
        ecran->setBounds (0, 0, 388, 528);
        ecran->setVisible (true);
    }

    void preparer (double fs)
    {
        p.setRateAndBufferSizeDetails (fs, tailleBloc);
        p.prepareToPlay (fs, tailleBloc);
    }

    void compterRepeintes()
    {
        ecran->setCachedComponentImage (new CompteurRepeintes (&repeintes));
        repeintes = 0;
    }

    // n samples of `signal` on both channels, in blocks of tailleBloc.
    void jouer (int n)
    {
        juce::AudioBuffer<float> bloc (2, tailleBloc);
        juce::MidiBuffer midi;
        for (int fait = 0; fait < n; fait += tailleBloc)
        {
            const int m = std::min (tailleBloc, n - fait);
            bloc.setSize (2, m, false, false, true);
            for (int i = 0; i < m; ++i)
            {
                const float x = signal (echantillon++);
                bloc.setSample (0, i, x);
                bloc.setSample (1, i, x);
            }
            p.processBlock (bloc, midi);
        }
    }

    void tic (bool avecSon = true)
    {
        if (avecSon)
            jouer (blocsParTic * tailleBloc);
        editeur.rafraichirEcran();
    }

    void tics (int n, bool avecSon = true)
    {
        for (int i = 0; i < n; ++i)
            tic (avecSon);
    }

    // A sine of this amplitude and frequency from the current sample on.
    void sinus (double amplitude, double f)
    {
        signal = [amplitude, f] (long n) {
            return (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * f * (double) n / frequence));
        };
    }

    void regler (const char* identifiant, float valeurBrute)
    {
        auto* parametre = p.parametres.getParameter (identifiant);
        parametre->setValueNotifyingHost (parametre->convertTo0to1 (valeurBrute));
    }

    // The amplitude of a sine whose RMS level is this many dBFS.
    static double amplitudeRms (double dbfs)
    {
        return std::sqrt (2.0) * std::pow (10.0, dbfs / 20.0);
    }
};
