#include "processor/ConsoleProcessor.h"

void ConsoleProcessor::preparerReseau (morvane::reseau::Membre& m, juce::AudioProcessorValueTreeState&)
{
    m.logiciel = juce::PluginHostType().getHostDescription();
    m.lireParametres = [this] { return lireParametresReseau(); };
    m.reglerNormalise = [this] (const juce::String& id, float v) { reglerNormalise (id, v); };
    m.reglerBrut = [this] (const juce::String& id, float v) { reglerBrut (id, v); };
    if (! m.isThreadRunning())
        m.startThread (juce::Thread::Priority::low);
}

juce::var ConsoleProcessor::lireParametresReseau() const
{
    return juce::var (juce::Array<juce::var>());
}

void ConsoleProcessor::reglerNormalise (const juce::String&, float) {}

void ConsoleProcessor::reglerBrut (const juce::String&, float) {}
