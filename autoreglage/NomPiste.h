#pragma once

#include "autoreglage/Bilan.h"
#include "autoreglage/ClassePiste.h"
#include "autoreglage/Proposition.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>

namespace morvane::autoreglage
{
using ListeMots = std::initializer_list<const char*>;

// Bytes A–Z become a–z; every other byte (UTF-8 sequences included) stays.
std::string minusculesAscii (std::string texte);
bool contientUnDe (const std::string& texte, ListeMots mots);
bool commenceParUnDe (const std::string& texte, ListeMots mots);
bool nomContientUnDe (const juce::String& texte, ListeMots mots);
// "rim" at the start of the name or after a byte that is not an ASCII letter.
bool rimEnDebutDeMot (const std::string& nom);

// A bus, group, sum or output name.
bool estBus (const std::string& nom);
// The class the name's words give, in a fixed order of word lists.
ClassePiste classerPiste (const std::string& nom);
// The name's class, checked against the measured spectrum for the classes
// that need a low end or a top end.
ClassePiste corrigerClasse (const std::string& nom, const Bilan& bilan);

// True when the track name decides the category, which it then writes to
// `out.categorie`; false leaves it untouched.
bool reconnaitreNom (const juce::String& nomPiste, const Bilan& bilan, Proposition& out);
} // namespace morvane::autoreglage
