#include "tranche/Noyaux.h"

namespace
{
constexpr Noyaux base { sommesSymetriquesBase, { preampliMonoBase, preampliStereoBase }, { energiesMonoBase, energiesStereoBase } };
constexpr Noyaux avx2 { sommesSymetriquesAvx2, { preampliMonoAvx2, preampliStereoAvx2 }, { energiesMonoAvx2, energiesStereoAvx2 } };

// The processor's features as the compiler's run-time library reads them
// (AVX2 counts only where the system saves the 256-bit registers).
bool processeurAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

const Noyaux* choisis = processeurAvx2() ? &avx2 : &base;
} // namespace

const Noyaux& noyaux()
{
    return *choisis;
}

bool jeuDisponible (JeuInstructions jeu)
{
    return jeu == JeuInstructions::base || processeurAvx2();
}

JeuInstructions jeuEnUsage()
{
    return choisis == &avx2 ? JeuInstructions::avx2 : JeuInstructions::base;
}

bool choisirJeu (JeuInstructions jeu)
{
    if (! jeuDisponible (jeu))
        return false;
    choisis = jeu == JeuInstructions::avx2 ? &avx2 : &base;
    return true;
}
