#pragma once

#include <juce_core/juce_core.h>

// Reads a host state file (what `sauver` writes: the hosting's binary-wrapped
// XML, each VST3 state in it in the framework's base-64 text) and checks it
// before the hosting sees it, since the framework's readers trust what they
// read: a size prefix beyond the encoded bytes, nesting without bound or a
// file of any size. False with the reason in erreur when the file cannot be
// read or is not such a file.
bool lireFichierEtat (const juce::File& fichier, juce::MemoryBlock& etat, juce::String& erreur);
