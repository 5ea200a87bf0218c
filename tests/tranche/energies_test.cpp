#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The auto gain's weighted energies through each kernel the processor has
// (the pipelined ones and the one-sample-at-a-time ones) against the
// baseline's, bit for bit: the energies of every host sample and the filter
// states they leave, for pieces of every length from 1 to 32, starting from
// the states, coefficients and weights a chain has at each piece while it
// plays a signal under a table of settings.
namespace
{
using NoyauEnergies = void (*) (Tranche&, int, double*, double*);

struct CasEnergies
{
    const char* nom;
    double frequence;
    int canaux;
    Reglages avant, apres;  // the settings of the first half, of the second
    double niveau;
    bool hostile;           // non-finite and huge samples in the input
};

// What a kernel gives for the chain's current piece from the given states.
struct EnergiesDuTroncon
{
    double reference[32] = {}, traite[32] = {};
    EtatBanc etats[2];
    double ponderation[2][2][4][2] = {};
};

EnergiesDuTroncon energiesDuNoyau (NoyauEnergies noyau, Tranche& t, int n, const EtatBanc (&etats)[2],
                                   const double (&ponderation)[2][2][4][2])
{
    std::memcpy (t.etatsReference, etats, sizeof etats);
    std::memcpy (t.etatsPonderation, ponderation, sizeof ponderation);
    EnergiesDuTroncon e;
    noyau (t, n, e.reference, e.traite);
    std::memcpy (e.etats, t.etatsReference, sizeof e.etats);
    std::memcpy (e.ponderation, t.etatsPonderation, sizeof e.ponderation);
    return e;
}

bool memesEnergies (const EnergiesDuTroncon& a, const EnergiesDuTroncon& b, int n)
{
    return std::memcmp (a.reference, b.reference, sizeof (double) * (size_t) n) == 0
           && std::memcmp (a.traite, b.traite, sizeof (double) * (size_t) n) == 0
           && std::memcmp (a.etats, b.etats, sizeof a.etats) == 0
           && std::memcmp (a.ponderation, b.ponderation, sizeof a.ponderation) == 0;
}

// A triangle and noise made with exact arithmetic, scaled by `niveau`.
std::vector<float> signalEnergies (int n, int canal, double niveau, bool hostile)
{
    std::vector<float> x ((size_t) n);
    std::uint32_t alea = 4321u + 97u * (std::uint32_t) canal;
    for (int i = 0; i < n; ++i)
    {
        alea = alea * 1664525u + 1013904223u;
        const double bruit = (double) (alea >> 8) / 8388608.0 - 1.0;
        const double triangle = 4.0 * std::abs ((i % (200 + 7 * canal)) / (200.0 + 7 * canal) - 0.5) - 1.0;
        x[(size_t) i] = (float) (niveau * (0.5 * triangle + 0.2 * bruit));
    }
    if (hostile)
        for (int k = 1; k < 8; ++k)
            x[(size_t) (k * n / 8)] = k % 2 ? std::numeric_limits<float>::infinity() : 2.0e9f;
    return x;
}

std::vector<CasEnergies> casEnergies()
{
    const Reglages colore = essaiTranche::reglagesColores (40.0f, 1, 4.0f, -3.0f, 2.0f);

    // The colour with the equaliser at its extremes, without its high-pass,
    // without it at all, and the chain bypassed.
    Reglages extreme = colore, sansPasseHaut, sansEq = colore, contourne = colore;
    extreme.passeHaut = 4;
    extreme.freqGrave = 0;
    extreme.gainGrave = extreme.gainAigu = 16.0f;
    extreme.freqMedium = 5;
    extreme.gainMedium = -18.0f;
    sansPasseHaut = extreme;
    sansPasseHaut.passeHaut = 0;
    sansEq.eq = false;
    contourne.actif = contourne.eq = false;

    return {
        { "colore", 48000.0, 2, colore, colore, 1.0, false },
        { "colore", 192000.0, 1, colore, colore, 1.0, false },
        { "passeHautCoupe", 44100.0, 2, extreme, sansPasseHaut, 1.0, false },
        { "passeHautCoupe", 96000.0, 1, sansPasseHaut, extreme, 1.0, false },
        { "eqCoupeEtRemis", 48000.0, 2, colore, sansEq, 0.5, false },
        { "eqCoupeEtRemis", 176400.0, 1, sansEq, colore, 0.5, false },
        { "contournement", 192000.0, 2, contourne, extreme, 1.0, false },
        { "silence", 48000.0, 2, colore, extreme, 0.0, false },
        { "minuscule", 88200.0, 2, extreme, colore, 3.0e-29, false },
        { "hostile", 48000.0, 2, extreme, colore, 1.0, true },
        { "hostile", 192000.0, 1, colore, extreme, 1.0, true },
    };
}

// The kernels of each set: [0] one channel, [1] two.
struct NoyauxEnergies
{
    JeuInstructions jeu;
    NoyauEnergies noyaux[2];
};
constexpr NoyauxEnergies noyauxBase { JeuInstructions::base, { energiesMonoBase, energiesStereoBase } };
constexpr NoyauxEnergies noyauxLarges[] = { { JeuInstructions::avx2, { energiesMonoAvx2, energiesStereoAvx2 } },
                                            { JeuInstructions::avx512, { energiesMonoAvx512, energiesStereoAvx512 } },
                                            { JeuInstructions::avx512_256, { energiesMonoAvx512_256, energiesStereoAvx512_256 } } };
} // namespace

TEST (TrancheEnergies, ChaqueNoyauDonneLesBitsDeLaBase)
{
    int essayes = 0;
    for (const auto& autres : noyauxLarges)
    {
        if (! jeuDisponible (autres.jeu))
            continue;
        ++essayes;
        for (const auto& cas : casEnergies())
        {
            Tranche t;
            t.preparer (cas.frequence, 512, cas.canaux, 0);
            const int total = (int) (0.05 * cas.frequence);
            std::vector<float> x[2] = { signalEnergies (total, 0, cas.niveau, cas.hostile),
                                        signalEnergies (total, 1, cas.niveau, cas.hostile) };

            int troncons = 0, differents = 0;
            std::string premier;
            for (int debut = 0, longueur = 1; debut < total; longueur = longueur % 32 + 1)
            {
                // One piece at a time, of every length in turn.
                const int n = std::min (longueurTroncon (t.compteur, longueur), total - debut);
                EtatBanc etats[2];
                double ponderation[2][2][4][2];
                std::memcpy (etats, t.etatsReference, sizeof etats);
                std::memcpy (ponderation, t.etatsPonderation, sizeof ponderation);
                float* canaux[2] = { x[0].data() + debut, x[1].data() + debut };
                t.traiter (canaux, cas.canaux, n, debut < total / 2 ? cas.avant : cas.apres);

                const auto attendues = energiesDuNoyau (noyauxBase.noyaux[cas.canaux - 1], t, n, etats, ponderation);
                const auto obtenues = energiesDuNoyau (autres.noyaux[cas.canaux - 1], t, n, etats, ponderation);
                ++troncons;
                if (! memesEnergies (attendues, obtenues, n) && differents++ == 0)
                    premier = "sample " + std::to_string (debut) + ", piece of " + std::to_string (n);
                std::memcpy (t.etatsReference, attendues.etats, sizeof attendues.etats);
                std::memcpy (t.etatsPonderation, attendues.ponderation, sizeof attendues.ponderation);
                debut += n;
            }
            EXPECT_EQ (differents, 0) << "kernels " << (int) autres.jeu << ", " << cas.nom << " at " << cas.frequence
                                      << " Hz, " << cas.canaux << " channel(s): " << differents << " of " << troncons
                                      << " pieces differ, the first at " << premier;
        }
    }
    if (essayes == 0)
        GTEST_SKIP() << "this processor has only the baseline kernels";
}
