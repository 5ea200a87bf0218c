#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace morvane::autoreglage
{
// A proposal of the automatic setting: plain values to apply, in order, with
// the explanation text, or an error text and nothing else.
struct Resultat
{
    std::vector<std::pair<juce::String, float>> valeurs;
    juce::String texte;
    juce::String erreur;
};
} // namespace morvane::autoreglage
