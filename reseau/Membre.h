#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace morvane::reseau
{
// The plug-in's side of the instance network: a thread that finds the
// coordinating program on the loopback ports and keeps one link to it.
class Membre : public juce::Thread
{
public:
    Membre (const juce::String& pluginNom, const juce::String& roleNom, const juce::String& versionNom);
    ~Membre() override;

    void run() override;

    void envoyer (const juce::var& message);
    void changerPiste (const juce::String& nom);

    std::function<juce::var()> lireParametres;
    std::function<void (const juce::String&, float)> reglerNormalise;
    std::function<void (const juce::String&, float)> reglerBrut;
    std::function<void (const juce::var&)> surMessage;
    juce::String logiciel;
    juce::String plugin;
    juce::String role;
    juce::String version;
    juce::String id;
    std::mutex verrou;
    juce::String piste;
    std::atomic<bool> connecte { false };
};
} // namespace morvane::reseau
