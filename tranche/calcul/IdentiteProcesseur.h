#pragma once

#include <string>

// The processor as CPUID names it: its maker ("GenuineIntel",
// "AuthenticAMD") and its family and model numbers with their extended
// parts, as the makers list them (family 6 model 85 for Intel's Skylake-SP,
// family 26 model 2 for AMD's Zen 5 EPYC).
struct IdentiteProcesseur
{
    std::string fabricant;
    unsigned int famille = 0;
    unsigned int modele = 0;
};

IdentiteProcesseur identiteProcesseur();
