#include "tranche/calcul/JeuxInstructions.h"

#include <atomic>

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
constexpr Noyaux avx2_128 { interpolationAvx2, decimationAvx2,
                            { preampliMonoAvx2, preampliStereoAvx2_128 },
                            { energiesMonoAvx2, energiesStereoAvx2 },
                            { deuxFoisMonoAvx2, deuxFoisStereoAvx2 },
                            puissancesDixAvx2, logarithmesDecimauxAvx2 };
constexpr Noyaux avx512 { interpolationAvx512, decimationAvx512,
                          { preampliMonoAvx512, preampliStereoAvx512 },
                          { energiesMonoAvx512, energiesStereoAvx512 },
                          { deuxFoisMonoAvx512, deuxFoisStereoAvx512 },
                          puissancesDixAvx512, logarithmesDecimauxAvx512 };
constexpr Noyaux avx512_256 { interpolationAvx512_256, decimationAvx512_256,
                              { preampliMonoAvx512_256, preampliStereoAvx512_256 },
                              { energiesMonoAvx512_256, energiesStereoAvx512_256 },
                              { deuxFoisMonoAvx512_256, deuxFoisStereoAvx512_256 },
                              puissancesDixAvx512_256, logarithmesDecimauxAvx512_256 };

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

const Noyaux* noyauxDe (JeuInstructions jeu)
{
    switch (jeu)
    {
        case JeuInstructions::base: return &base;
        case JeuInstructions::avx2: return &avx2;
        case JeuInstructions::avx2_128: return &avx2_128;
        case JeuInstructions::avx512: return &avx512;
        case JeuInstructions::avx512_256: return &avx512_256;
    }
    return &base;
}

JeuInstructions meilleurJeu()
{
    return processeurA (JeuInstructions::avx512) ? JeuInstructions::avx512
                                                 : (processeurA (JeuInstructions::avx2) ? JeuInstructions::avx2 : JeuInstructions::base);
}

// Written off the audio thread only, and only with sets that give the same
// bits, so that a strip that reads them while they change stays right.
std::atomic<JeuInstructions> jeuChoisi { meilleurJeu() };
std::atomic<const Noyaux*> choisis { noyauxDe (jeuChoisi) };
} // namespace

const Noyaux& noyaux()
{
    return *choisis.load (std::memory_order_relaxed);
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
    jeuChoisi = jeu;
    choisis.store (noyauxDe (jeu), std::memory_order_relaxed);
    return true;
}
