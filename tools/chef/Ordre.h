#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace morvane::chef
{
// One command of the leader tool, typed on its standard input or given on
// its command line.
struct Ordre
{
    enum class Genre { membres, parametres, regler, normalise, aide, quitter };

    Genre genre = Genre::aide;
    int numero = 0;
    juce::String parametre;
    double valeur = 0.0;
};

// The command of a line ("regler 1 gainMicro 50", "normalise 2 sortie 0,5",
// "parametres 1", "membres", "aide", "quitter"); none when not understood.
std::optional<Ordre> lireOrdre (const juce::StringArray& mots);
std::optional<Ordre> lireOrdre (const juce::String& ligne);

// The message a "regler" or "normalise" command sends.
juce::var messageRegler (const Ordre& ordre);

// The list of commands, for "aide".
juce::String texteAide();
} // namespace morvane::chef
