/*
 * Runs one Tranche through 64 successive pieces per configuration and, for each piece, starts the
 * kernels of every available set from the same input and state as the baseline's. The test writes
 * the ramps and the top-rate samples straight into the Tranche, lancer restores the input and runs
 * one set, and Preamplifie captures the result for comparison. The baseline runs last in each
 * comparison, so its states are the ones the next piece starts from.
 */
#include "tests/commun/BruitUniforme.h"
#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The preamplifier's kernels of every set the processor has against the
// baseline's, bit for bit: the top-rate samples, the states and the colour
// of each host sample they leave, over runs of pieces of every length with
// the drive, the input transformer's constant and the strip's weight
// gliding, at each oversampling factor, for one channel and two, the input
// now and then huge or tiny.
namespace
{
using NoyauPreampli = void (*) (Tranche&, int);

// What the preamplifier leaves of a piece.
struct Preamplifie
{
    std::vector<float> haut[2];
    EtatPreampli etats[2];
    double couleurs[2][32] = {};

    // Copies are needed because the next run overwrites the same buffers. The top-rate part holds
    // n * facteur samples, while all 32 colours are taken, so a change beyond n shows too.
    Preamplifie (const Tranche& t, const float* const (&canaux)[2], int nc, int n)
    {
        for (int c = 0; c < nc; ++c)
        {
            haut[c].assign (canaux[c], canaux[c] + n * t.facteur);
            etats[c] = t.etatsPreampli[c];
            std::memcpy (couleurs[c], t.couleurs[c], sizeof couleurs[c]);
        }
    }

    // States and colours are compared as bytes, the samples as floats. With one channel, the
    // second `haut` is empty and its colours zero on both sides.
    bool pareil (const Preamplifie& p) const
    {
        for (int c = 0; c < 2; ++c)
            if (haut[c] != p.haut[c] || std::memcmp (&etats[c], &p.etats[c], sizeof etats[c]) != 0
                || std::memcmp (couleurs[c], p.couleurs[c], sizeof couleurs[c]) != 0)
                return false;
        return true;
    }
};
} // namespace

TEST (TranchePreampliNoyaux, ChaqueJeuDonneLesBitsDeLaBase)
{
    const JeuInstructions enUsage = jeuEnUsage();
    int essayes = 0;
    for (const double frequence : { 48000.0, 96000.0, 192000.0 })
        for (int nc = 1; nc <= 2; ++nc)
        {
            Tranche t;
            t.preparer (frequence, 512, nc, 0);
            const int F = t.facteur;
            // The buffer alternates with the number of stages: 3 gives index 1 and 4 gives index
            // 0. Both channels share it, the second starting 32 * F samples in, room for the
            // longest piece.
            const int superieur = (t.nbEtages - 2) % 2;
            float* const canaux[2] = { t.tampons[(size_t) superieur].data(), t.tampons[(size_t) superieur].data() + 32 * F };
            const float* const lus[2] = { canaux[0], canaux[1] };

            double drive = 0.5, micro = 1.0, actif = 1.0;
            t.gainEntree[0] = drive;
            for (int troncon = 0, graine = 1; troncon < 64; ++troncon)
            {
                // 13 has no factor in common with 32, so the lengths run 1, 14, 27, 8 and so on,
                // and 64 pieces cover each length from 1 to 32 twice.
                const int n = 1 + (troncon * 13) % 32;
                for (int j = 1; j <= n; ++j)
                {
                    // The three ramps have periods of 3, 8 and 16 pieces, so rising, falling and
                    // clamped stretches meet in different combinations.
                    drive = std::min (drive * (troncon % 3 == 0 ? 1.05 : 0.98), 4.0);
                    micro = troncon % 8 < 4 ? std::min (micro + 0.01, 2.0) : std::max (micro - 0.02, 1.0);
                    actif = troncon % 16 < 12 ? std::min (actif + 0.03, 1.0) : std::max (actif - 0.05, 0.0);
                    t.gainEntree[j] = drive;
                    t.facteurMicro[j] = micro;
                    t.poidsActif[j] = actif;
                }
                // Pieces 5, 16, 27 and so on are huge, and 7, 18, 29 and so on tiny; the states
                // they leave carry over into ordinary pieces.
                const float niveau = troncon % 11 == 5 ? 1.0e8f : (troncon % 11 == 7 ? 1.0e-35f : 2.0f);
                for (int c = 0; c < nc; ++c)
                {
                    const auto x = bruitUniforme (n * F, (unsigned) graine++);
                    for (int i = 0; i < n * F; ++i)
                        canaux[c][i] = niveau * x[(size_t) i];
                }

                // The kernels work in place, so input and starting states are saved to give each
                // run the same start.
                const std::vector<float> entree[2] = { std::vector<float> (canaux[0], canaux[0] + n * F),
                                                       std::vector<float> (canaux[1], canaux[1] + n * F) };
                const EtatPreampli depart[2] = { t.etatsPreampli[0], t.etatsPreampli[1] };
                const auto lancer = [&] (JeuInstructions jeu)
                {
                    for (int c = 0; c < 2; ++c)
                    {
                        std::copy (entree[c].begin(), entree[c].end(), canaux[c]);
                        t.etatsPreampli[c] = depart[c];
                    }
                    EXPECT_TRUE (choisirJeu (jeu));
                    // The set must be chosen before noyaux() is called, and nc - 1 picks the
                    // one-channel or two-channel kernel.
                    noyaux().preampli[nc - 1] (t, n);
                    return Preamplifie (t, lus, nc, n);
                };
                for (const auto jeu : tousLesJeux)
                {
                    if (jeu == JeuInstructions::base || ! jeuDisponible (jeu))
                        continue;
                    ++essayes;
                    const auto obtenu = lancer (jeu);
                    ASSERT_TRUE (obtenu.pareil (lancer (JeuInstructions::base)))
                        << "kernels " << nomJeu (jeu) << " at " << frequence << " Hz, " << nc << " channel(s), piece "
                        << troncon << " of " << n;
                }
                // Entry 0 holds the gain at the end of the previous piece, so the drive glides on
                // without a jump.
                t.gainEntree[0] = t.gainEntree[n];
            }
        }
    EXPECT_TRUE (choisirJeu (enUsage));
    if (essayes == 0)
        GTEST_SKIP() << "this processor has only the baseline kernels";
}
