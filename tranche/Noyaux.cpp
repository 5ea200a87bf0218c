#include "tranche/Noyaux.h"

namespace
{
constexpr Noyaux base { interpolationBase, decimationBase,
                        { preampliMonoBase, preampliStereoBase },
                        { energiesMonoBase, energiesStereoBase },
                        { deuxFoisMonoBase, deuxFoisStereoBase },
                        puissancesDixBase, logarithmesDecimauxBase };
constexpr Noyaux avx2 { interpolationAvx2, decimationAvx2,
                        { preampliMonoAvx2, preampliStereoAvx2 },
                        { energiesMonoAvx2, energiesStereoAvx2 },
                        { deuxFoisMonoAvx2, deuxFoisStereoAvx2 },
                        puissancesDixAvx2, logarithmesDecimauxAvx2 };
constexpr Noyaux avx512 { interpolationAvx512, decimationAvx512,
                          { preampliMonoAvx512, preampliStereoAvx512 },
                          { energiesMonoAvx512, energiesStereoAvx512 },
                          { deuxFoisMonoAvx512, deuxFoisStereoAvx512 },
                          puissancesDixAvx512, logarithmesDecimauxAvx512 };

// The processor's features as the compiler's run-time library reads them
// (they count only where the system saves the wider registers).
bool processeurA (JeuInstructions jeu)
{
    __builtin_cpu_init();
    switch (jeu)
    {
        case JeuInstructions::base: return true;
        case JeuInstructions::avx2: return __builtin_cpu_supports ("avx2");
        case JeuInstructions::avx512:
            return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("avx512f")
                   && __builtin_cpu_supports ("avx512vl");
    }
    return false;
}

const Noyaux* noyauxDe (JeuInstructions jeu)
{
    return jeu == JeuInstructions::avx512 ? &avx512 : (jeu == JeuInstructions::avx2 ? &avx2 : &base);
}

JeuInstructions meilleurJeu()
{
    return processeurA (JeuInstructions::avx512) ? JeuInstructions::avx512
                                                 : (processeurA (JeuInstructions::avx2) ? JeuInstructions::avx2 : JeuInstructions::base);
}

JeuInstructions jeuChoisi = meilleurJeu();
const Noyaux* choisis = noyauxDe (jeuChoisi);
} // namespace

const Noyaux& noyaux()
{
    return *choisis;
}

bool jeuDisponible (JeuInstructions jeu)
{
    return processeurA (jeu);
}

JeuInstructions jeuEnUsage()
{
    return jeuChoisi;
}

const char* nomJeu (JeuInstructions jeu)
{
    return jeu == JeuInstructions::avx512 ? "avx512" : (jeu == JeuInstructions::avx2 ? "avx2" : "base");
}

bool choisirJeu (JeuInstructions jeu)
{
    if (! jeuDisponible (jeu))
        return false;
    jeuChoisi = jeu;
    choisis = noyauxDe (jeu);
    return true;
}
