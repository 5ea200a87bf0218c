#include "reseau/Membre.h"

namespace morvane::reseau
{
Membre::Membre (const juce::String& pluginNom, const juce::String& roleNom, const juce::String& versionNom)
    : juce::Thread ("Reseau Morvane"),
      plugin (pluginNom),
      role (roleNom),
      version (versionNom),
      id (juce::Uuid().toDashedString().removeCharacters ("-").toLowerCase())
{
}

Membre::~Membre()
{
    signalThreadShouldExit();
    notify();
    stopThread (3000);
}

void Membre::run()
{
    while (! threadShouldExit())
        wait (2000);
}

void Membre::envoyer (const juce::var&)
{
}

void Membre::changerPiste (const juce::String& nom)
{
    const std::lock_guard<std::mutex> garde (verrou);
    piste = nom;
}
} // namespace morvane::reseau
