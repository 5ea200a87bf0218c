/*
 * Keeps the class usable on Windows: it states why it is not ready, and its queries return
 * nothing.
 */
#if defined (_WIN32)

#include "tests/commun/EspaceReseau.h"

EspaceReseau::EspaceReseau (int, int) : raison ("Windows has no network namespaces (they are tried on Linux)") {}

EspaceReseau::~EspaceReseau() = default;

std::vector<PriseTcp> EspaceReseau::prises() const { return {}; }

juce::int64 EspaceReseau::compteur (const char*, const char*) const { return 0; }

#endif
