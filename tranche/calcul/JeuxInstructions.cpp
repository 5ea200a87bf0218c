#include "tranche/calcul/JeuxInstructions.h"

namespace
{
// The processor's features as the compiler's run-time library reads them
// (they count only where the system saves the wider registers).
bool processeurA (JeuInstructions jeu)
{
    __builtin_cpu_init();
    switch (jeu)
    {
        case JeuInstructions::base: return true;
        case JeuInstructions::avx2:
        case JeuInstructions::avx2_128:
            return __builtin_cpu_supports ("avx2");
        case JeuInstructions::avx512:
        case JeuInstructions::avx512_256:
            return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("avx512f")
                   && __builtin_cpu_supports ("avx512vl");
    }
    return false;
}

JeuInstructions meilleurJeu()
{
    return processeurA (JeuInstructions::avx512) ? JeuInstructions::avx512
                                                 : (processeurA (JeuInstructions::avx2) ? JeuInstructions::avx2 : JeuInstructions::base);
}
} // namespace

// Written off the audio thread only, and only with sets that give the same
// bits, so that a strip that reads it while it changes stays right.
std::atomic<JeuInstructions> jeux::choisi { meilleurJeu() };

bool jeuDisponible (JeuInstructions jeu)
{
    return processeurA (jeu);
}

const char* nomJeu (JeuInstructions jeu)
{
    switch (jeu)
    {
        case JeuInstructions::base: return "base";
        case JeuInstructions::avx2: return "avx2";
        case JeuInstructions::avx2_128: return "avx2-128";
        case JeuInstructions::avx512: return "avx512";
        case JeuInstructions::avx512_256: return "avx512-256";
    }
    return "base";
}

bool choisirJeu (JeuInstructions jeu)
{
    if (! jeuDisponible (jeu))
        return false;
    jeux::choisi.store (jeu, std::memory_order_relaxed);
    return true;
}
