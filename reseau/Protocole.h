#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <initializer_list>
#include <utility>

// The conversation between the instances (members) and the coordinating
// program (leader): frames, JSON message objects and the port range.
namespace morvane::reseau
{
// First word of every frame (the bytes "VROM" on the wire).
constexpr juce::uint32 nombreMagique = 0x4D4F5256;

// Largest payload a receiver accepts; the longest real message is a few kB.
constexpr std::size_t plafondMembre = 64 * 1024;
constexpr std::size_t plafondChef = 1024 * 1024;

// Deepest nesting of brackets a received message may have; "bonjour" has 3.
constexpr int profondeurJsonMax = 16;

constexpr int portParDefaut = 47860;
constexpr int nbPorts = 6;

// A new object with one property per pair, in the given order.
juce::var construireObjet (std::initializer_list<std::pair<const char*, juce::var>> proprietes);

// The single-line JSON text of a value as UTF-8 bytes, without a final NUL.
juce::MemoryBlock ecrireJson (const juce::var& valeur);

// The same text as a string.
juce::String texteJson (const juce::var& valeur);

// A received payload read as a JSON object; void for anything else
// (invalid UTF-8, a NUL, nesting beyond profondeurJsonMax, a number the
// parser cannot hold, a top level that is not an object).
juce::var lireJson (const juce::MemoryBlock& charge);

// "type" of a received message as text; empty when it is not an object.
juce::String typeMessage (const juce::var& message);

// Base port of the range: MORVANE_PORT_ESSAI read once per process.
int portBase();

// The base port for a text of MORVANE_PORT_ESSAI (null for none): read like
// atoi, without overflow; 1024 or less gives portParDefaut.
int portDepuisTexte (const char* texte);

// Port rang (0..5) of the range, or 0 when it lies beyond 65535.
int portEssai (int base, int rang);
} // namespace morvane::reseau
