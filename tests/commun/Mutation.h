#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Seeded random inputs for the readers of outside data: each draw is a
// sample of the seeds, mutated by a few random edits (bytes flipped, cut,
// repeated, spliced, or tokens that have broken parsers before).
namespace aide
{
// Number of inputs per fuzz test: WYX_FUZZ_ESSAIS, else a short run.
int nombreEssais();

// The seed of a fuzz test, moved by WYX_FUZZ_GERME (0 when unset) to draw
// another series of inputs.
juce::int64 germe (juce::int64 base);

class Mutation
{
public:
    Mutation (std::vector<std::string> graines, juce::int64 germe);

    std::string suivant();
    juce::Random& hasard() { return aleatoire; }

private:
    void modifier (std::string& s);

    std::vector<std::string> graines;
    juce::Random aleatoire;
};
} // namespace aide
