#include "tranche/Noyaux.h"
#include "tranche/calcul/IdentiteProcesseur.h"

#include <gtest/gtest.h>

#include <optional>

// The kernels chosen by timing are a set the processor has, wider than the
// baseline when it has one, and they are the ones in use.
TEST (TrancheNoyaux, LeChoixParLaMesurePrendUnJeuDuProcesseur)
{
    const JeuInstructions enUsage = jeuEnUsage();
    const JeuInstructions choisi = choisirJeuParLaMesure();
    EXPECT_TRUE (jeuDisponible (choisi));
    EXPECT_EQ (jeuEnUsage(), choisi);
    if (jeuDisponible (JeuInstructions::avx2))
    {
        EXPECT_NE (choisi, JeuInstructions::base);
    }
    EXPECT_TRUE (choisirJeu (enUsage));
}

// The plug-in's choice is the set known for this processor when there is
// one, without timing anything; else a set it has, found by timing.
TEST (TrancheNoyaux, LeChoixPrendLeJeuConnuDuProcesseur)
{
    const JeuInstructions enUsage = jeuEnUsage();
    const std::optional<JeuInstructions> connu = jeuConnu (identiteProcesseur());
    const JeuInstructions choisi = choisirJeuLePlusRapide();
    if (connu)
    {
        EXPECT_EQ (choisi, *connu);
    }
    EXPECT_TRUE (jeuDisponible (choisi));
    EXPECT_EQ (jeuEnUsage(), choisi);
    EXPECT_TRUE (choisirJeu (enUsage));
}
