#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tranche/calcul/AdditionsEnChaine.h"
#include "tranche/calcul/IdentiteProcesseur.h"
#include "tranche/calcul/LePlusRapide.h"
#include "tranche/calcul/TempsFil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace
{
// A stereo stretch of a 110 Hz triangle with a little noise, at 48 kHz.
void remplir (std::vector<float> (&canaux)[2], int n)
{
    std::uint32_t alea = 1;
    for (int c = 0; c < 2; ++c)
    {
        canaux[c].resize ((std::size_t) n);
        for (int i = 0; i < n; ++i)
        {
            alea = alea * 1664525u + 1013904223u;
            const double phase = (double) ((i + 100 * c) % 436) / 436.0;
            canaux[c][(std::size_t) i] = (float) (0.4 * (4.0 * std::abs (phase - 0.5) - 1.0)
                                                  + 0.02 * ((double) (alea >> 8) / 8388608.0 - 1.0));
        }
    }
}

// The thread's own processor time (tranche/calcul/TempsFil.h) of the strip in
// blocks of 512 over the stretch, then of the additions after it.
double essayer (Tranche& tranche, const std::vector<float> (&source)[2], std::vector<float> (&canaux)[2])
{
    const Reglages reglages;
    for (int c = 0; c < 2; ++c)
        std::copy (source[c].begin(), source[c].end(), canaux[c].begin());
    const double debut = tempsDuFil();
    const int n = (int) canaux[0].size();
    for (int i = 0; i < n; i += 512)
    {
        float* const bloc[2] = { canaux[0].data() + i, canaux[1].data() + i };
        tranche.traiter (bloc, 2, std::min (512, n - i), reglages);
    }
    additionsEnChaine (1 << 18);
    return tempsDuFil() - debut;
}
} // namespace

// Each set but the baseline (which a wider one always beats) runs the strip
// at 48 kHz on 4096 stereo samples, then 2^22 dependent additions (about a
// millisecond, as long as a core that lowered its clock for wide vectors
// takes to come back, so that the clock a set leaves behind counts against
// it and the next set starts from the scalar clock); six rounds of turns,
// the least time of each set kept (tranche/calcul/LePlusRapide.h). In the
// thread's processor time, the other threads that share the core while it
// runs do not count, only what they leave in the caches; six rounds, because
// on a virtual machine whose other cores are busy a set's times spread over
// 10 to 20 %, more than some sets differ by.
JeuInstructions choisirJeuParLaMesure()
{
    Tranche tranche;
    tranche.preparer (48000.0, 512, 2, 0);
    std::vector<float> source[2];
    remplir (source, 4096);
    std::vector<float> canaux[2] = { source[0], source[1] };

    std::vector<JeuInstructions> jeux;
    for (const auto jeu : tousLesJeux)
        if (jeu != JeuInstructions::base && jeuDisponible (jeu))
            jeux.push_back (jeu);
    if (jeux.size() < 2)
        return jeuEnUsage();

    const auto mesurer = [&] (std::size_t k)
    {
        choisirJeu (jeux[k]);
        return essayer (tranche, source, canaux);
    };
    const JeuInstructions jeu = jeux[lePlusRapide (jeux.size(), 6, mesurer)];
    choisirJeu (jeu);
    return jeu;
}

JeuInstructions choisirJeuLePlusRapide()
{
    const auto connu = jeuConnu (identiteProcesseur());
    if (! connu)
        return choisirJeuParLaMesure();
    choisirJeu (*connu);
    return *connu;
}

void choisirJeuUneFois()
{
    static std::once_flag fait;
    std::call_once (fait, [] { choisirJeuLePlusRapide(); });
}
