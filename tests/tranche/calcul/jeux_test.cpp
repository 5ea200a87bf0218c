#include "tranche/calcul/IdentiteProcesseur.h"
#include "tranche/calcul/JeuxInstructions.h"
#include "tranche/calcul/LePlusRapide.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace
{
bool tousDisponibles (JeuInstructions) { return true; }
bool sansAvx512 (JeuInstructions jeu) { return jeu != JeuInstructions::avx512 && jeu != JeuInstructions::avx512_256; }
} // namespace

// Only the processors measured have a known set: the same family of another
// maker, or another model of the same family, is timed; and a known
// processor whose AVX-512 the system hides is timed too.
TEST (TrancheNoyaux, LesProcesseursMesuresOntLeurJeu)
{
    const struct
    {
        IdentiteProcesseur processeur;
        bool (*disponible) (JeuInstructions);
        std::optional<JeuInstructions> attendu;
    } cas[] = {
        { { "AuthenticAMD", 26, 2 }, tousDisponibles, JeuInstructions::avx512 }, // EPYC 9005, Zen 5
        { { "AuthenticAMD", 26, 2 }, sansAvx512, std::nullopt },
        { { "AuthenticAMD", 26, 68 }, tousDisponibles, std::nullopt },           // Ryzen 9000, Zen 5
        { { "AuthenticAMD", 25, 17 }, tousDisponibles, std::nullopt },           // EPYC 9004, Zen 4
        { { "GenuineIntel", 6, 85 }, tousDisponibles, std::nullopt },            // Xeon, Skylake-SP
        { { "GenuineIntel", 26, 2 }, tousDisponibles, std::nullopt },
        { { "", 0, 0 }, tousDisponibles, std::nullopt },
    };
    for (const auto& c : cas)
        EXPECT_EQ (jeuConnu (c.processeur, c.disponible), c.attendu)
            << c.processeur.fabricant << " family " << c.processeur.famille << " model " << c.processeur.modele;
}

// Rounds of turns, each starting one candidate further, and the least time
// of each: the fastest wins even when all its measurements but one were
// lengthened by other work, by more than the candidates differ.
TEST (TrancheNoyaux, LePlusRapideGardeLeMoindreTempsDeChacun)
{
    const double propres[] = { 5.0, 3.0, 4.0 };
    std::vector<std::size_t> ordre;
    const auto mesurer = [&] (std::size_t k)
    {
        ordre.push_back (k);
        const std::size_t rang = ordre.size();
        if (k == 1)
            return propres[k] + (rang == 9 ? 0.0 : 4.0);
        return propres[k] + (rang % 3 == 0 ? 1.5 : 0.0);
    };
    EXPECT_EQ (lePlusRapide (3, 4, mesurer), 1u);
    EXPECT_EQ (ordre, (std::vector<std::size_t> { 0, 1, 2, 1, 2, 0, 2, 0, 1, 0, 1, 2 }));
}
