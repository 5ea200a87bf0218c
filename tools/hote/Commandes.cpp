/*
 * Collects standard input on its own thread, started by the constructor, and posts each non-empty
 * line to the message thread. A shared flag, cleared by the destructor, stops lines still queued
 * from reaching surCommande.
 */
#include "tools/hote/Commandes.h"

#include "tools/chef/EntreeStandard.h"

Commandes::Commandes (std::function<void (const juce::String&)> f)
    : juce::Thread ("wyx-hote commandes"), surCommande (std::move (f))
{
    startThread();
}

Commandes::~Commandes()
{
    *vivant = false;
    stopThread (1000);
}

void Commandes::run()
{
    std::string enCours;
    while (! threadShouldExit())
    {
        if (morvane::chef::entreeStandard::attendre (100) == 0)
            continue;

        char lu[512];
        const auto n = morvane::chef::entreeStandard::lire (lu, sizeof (lu));
        if (n <= 0)
            return;

        enCours.append (lu, (size_t) n);
        // One read can bring several lines or part of one: "a\nb" posts "a" and keeps "b" for the
        // next read.
        for (auto fin = enCours.find ('\n'); fin != std::string::npos; fin = enCours.find ('\n'))
        {
            const auto ligne = juce::String::fromUTF8 (enCours.data(), (int) fin).trim();
            enCours.erase (0, fin + 1);
            if (ligne.isNotEmpty())
                juce::MessageManager::callAsync ([this, vivant = vivant, ligne] {
                    // The callback holds its own share of the flag, so it can be read after the
                    // object is gone.
                    if (*vivant)
                        surCommande (ligne);
                });
        }
    }
}
