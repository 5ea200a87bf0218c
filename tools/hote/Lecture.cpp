/*
 * Keeps a plug-in processing at the pace of real time: run() fills a block with the looped signal
 * or leaves it silent, processes it, then sleeps until the samples handled so far are due.
 */
#include "tools/hote/Lecture.h"

Lecture::Lecture (juce::AudioPluginInstance& p, const juce::AudioBuffer<float>& s, int tailleBloc)
    : juce::Thread ("wyx-hote audio"), plugin (p), signal (s),
      bloc (juce::jmax (s.getNumChannels(), p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), tailleBloc)
{
}

Lecture::~Lecture()
{
    // The thread uses members of this class, so it has to end before they are destroyed.
    stopThread (2000);
}

void Lecture::demarrer()
{
    startThread (juce::Thread::Priority::highest);
}

void Lecture::run()
{
    const double depart = juce::Time::getMillisecondCounterHiRes();
    const auto frequence = plugin.getSampleRate();
    juce::int64 joues = 0;
    while (! threadShouldExit())
    {
        bloc.clear();
        if (enLecture && signal.getNumSamples() > 0)
            for (int i = 0; i < bloc.getNumSamples();)
            {
                // A block may wrap around: with 1000 samples and blocks of 512, the second takes
                // 488, then 24 from the start.
                const int n = juce::jmin (bloc.getNumSamples() - i, signal.getNumSamples() - position);
                for (int c = 0; c < signal.getNumChannels(); ++c)
                    bloc.copyFrom (c, i, signal, c, position, n);
                i += n;
                position = (position + n) % signal.getNumSamples();
            }

        midi.clear();
        plugin.processBlock (bloc, midi);
        joues += bloc.getNumSamples();

        // Measured from the thread's start, so that rounding in the wait does not add up.
        const double reste = depart + 1000.0 * (double) joues / frequence - juce::Time::getMillisecondCounterHiRes();
        if (reste >= 1.0)
            wait ((int) reste);
    }
}
