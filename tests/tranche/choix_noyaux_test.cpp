#include "tranche/Noyaux.h"

#include <gtest/gtest.h>

// The kernels chosen by timing are a set the processor has, wider than the
// baseline when it has one, and they are the ones in use.
TEST (TrancheNoyaux, LeChoixParLaMesurePrendUnJeuDuProcesseur)
{
    const JeuInstructions enUsage = jeuEnUsage();
    const JeuInstructions choisi = choisirJeuLePlusRapide();
    EXPECT_TRUE (jeuDisponible (choisi));
    EXPECT_EQ (jeuEnUsage(), choisi);
    if (jeuDisponible (JeuInstructions::avx2))
    {
        EXPECT_NE (choisi, JeuInstructions::base);
    }
    EXPECT_TRUE (choisirJeu (enUsage));
}
