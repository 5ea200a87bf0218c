#include "tranche/Noyaux.h"
#include "tranche/filtres/BancVoies.h"
#include "tests/tranche/Outils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace essaiTranche;

// The kernels of the equaliser and output stage at 2 fs against the same
// work done one sample at a time, stage after stage, with the chain's own
// filter steps: bit for bit, after every piece of a table of scenes that
// make the banks cross-fade and glide, the EQ and the strip ramp in and out,
// and the parity delay run or not, for every piece length and position.
namespace
{
// One 2 fs sample after another through the cross-fade, parity delay,
// bank(s), EQ mix and output transformer, as the chain defines them.
template <typename V>
void deuxFoisParEchantillon (Tranche& t, int n, int phase, double* energies)
{
    constexpr int nc = nombreVoies<V>;
    const int bancB = 1 - t.bancActif;
    BancVoies<V> A, B;
    EtatBancVoies<V> etatA, etatB;
    A.charger (t.bancsPrecedents[t.bancActif], t.bancs[t.bancActif], nc);
    etatA.charger (t.etatsBancs[t.bancActif]);
    if (t.fondu)
    {
        B.charger (t.bancsPrecedents[bancB], t.bancs[bancB], nc);
        etatB.charger (t.etatsBancs[bancB]);
    }
    const V kSortie = rassembler<V> (t.kTransfoSortie[0], t.kTransfoSortie[1]);
    V flux = rassembler<V> (t.etatsPreampli[0].fluxSortie, t.etatsPreampli[1].fluxSortie);
    V energie = 0.0;

    for (int m = 0; m < 2 * n; ++m)
    {
        const int i = m / 2;
        const double f = (m % 2 + 1) / 2.0;
        const auto poids = [i, f] (const double* p) { return p[i] + (p[i + 1] - p[i]) * f; };
        const double wa = poids (t.poidsActif), we = poids (t.poidsEq), g = poids (t.gainEntree);
        const double u = (2 * (phase + i) + 1 + m % 2) / 64.0;

        const V clair = lireCanaux<V> (t.clair2x[0], t.clair2x[1], m);
        V y = clair;
        if (wa != 0.0)
            y = clair + (lireCanaux<V> (t.preampli2x[0], t.preampli2x[1], m) - clair) * V (wa);
        if (t.retardParite > 0)
        {
            double entree[2] = {}, sortie[2] = {};
            disperser (y, entree[0], entree[1]);
            for (int c = 0; c < nc; ++c)
                sortie[c] = retarder (t.ligneParite[c], t.posParite, eteindreDenormal (entree[c]));
            y = rassembler<V> (sortie[0], sortie[1]);
        }

        V sortieEq = filtrerCorrecteurs (A, etatA, filtrerPasseHaut (A, etatA, y), u);
        if (t.fondu)
        {
            const V yB = filtrerCorrecteurs (B, etatB, filtrerPasseHaut (B, etatB, y), u);
            sortieEq = sortieEq + (yB - sortieEq) * V (poids (t.poidsBascule));
        }
        V r = y;
        if (we == 1.0)
            r = sortieEq;
        else if (we != 0.0)
            r = y + (sortieEq - y) * V (we);

        const V ys = saturerCubique (V (g) * r, flux, V (t.gTransfoSortie), kSortie);
        const V dist = kSortie * (ys * ys * ys) / V (g);
        if (wa != 0.0)
            r = r - V (wa) * dist;
        energie += V (0.5) * ((V (wa) * dist) * (V (wa) * dist));
        ecrireCanaux (eteindreVoies (r), t.sortie2x[0], t.sortie2x[1], m);
    }

    etatA.ranger (t.etatsBancs[t.bancActif]);
    if (t.fondu)
        etatB.ranger (t.etatsBancs[bancB]);
    disperser (flux, t.etatsPreampli[0].fluxSortie, t.etatsPreampli[1].fluxSortie);
    disperser (energie, energies[0], energies[1]);
}

// What the stage changes in the chain: its states, its parity line and its
// output, with the energies it returns.
struct EtatDeuxFois
{
    EtatBanc bancs[2][2];
    double flux[2];
    float parite[2];
    float sortie[2][64];
    double energies[2];

    void prendre (const Tranche& t, const double* e)
    {
        std::memcpy (bancs, t.etatsBancs, sizeof bancs);
        std::memcpy (sortie, t.sortie2x, sizeof sortie);
        for (int c = 0; c < 2; ++c)
        {
            flux[c] = t.etatsPreampli[c].fluxSortie;
            parite[c] = t.ligneParite[c][0];
            energies[c] = e[c];
        }
    }

    void remettre (Tranche& t) const
    {
        std::memcpy (t.etatsBancs, bancs, sizeof bancs);
        std::memcpy (t.sortie2x, sortie, sizeof sortie);
        for (int c = 0; c < 2; ++c)
        {
            t.etatsPreampli[c].fluxSortie = flux[c];
            t.ligneParite[c][0] = parite[c];
        }
    }

    // The same bits for the first `nombre` output samples of nc channels.
    bool pareil (const EtatDeuxFois& autre, int nc, int nombre) const
    {
        bool egal = std::memcmp (bancs, autre.bancs, sizeof bancs) == 0;
        for (int c = 0; c < nc; ++c)
            egal = egal && std::memcmp (&flux[c], &autre.flux[c], sizeof (double)) == 0
                   && std::memcmp (&parite[c], &autre.parite[c], sizeof (float)) == 0
                   && std::memcmp (&energies[c], &autre.energies[c], sizeof (double)) == 0
                   && std::memcmp (sortie[c], autre.sortie[c], sizeof (float) * (size_t) nombre) == 0;
        return egal;
    }
};

// What the pieces of a scene went through, so that the table is seen to
// reach every case.
struct CasVus
{
    int fondus = 0, glissements = 0, rampes = 0, parites = 0, sansParite = 0;
};

bool bancsGlissent (const Tranche& t, int nc)
{
    bool glisse = false;
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < nc; ++c)
        {
            const Banc& p = t.bancsPrecedents[b][c];
            const Banc& q = t.bancs[b][c];
            glisse = glisse || p.svfGrave.a1 != q.svfGrave.a1 || p.svfMedium.a1 != q.svfMedium.a1 || p.coefAigu != q.coefAigu;
        }
    return glisse;
}

struct SceneDeuxFois
{
    const char* nom;
    double frequence;
    Reglages avant, apres;
};

std::vector<SceneDeuxFois> scenesDeuxFois()
{
    const Reglages base = essaiTranche::reglagesColores (50.0f, 2, 6.0f, -4.0f, 3.0f);

    Reglages frequences = base;     // a cross-fade, the gains gliding too
    frequences.passeHaut = 0;
    frequences.freqGrave = 0;
    frequences.freqMedium = 5;
    frequences.gainGrave = -12.0f;
    Reglages gains = base;          // gliding alone
    gains.gainGrave = 14.0f;
    gains.gainMedium = 9.0f;
    gains.gainAigu = -10.0f;
    Reglages sansEq = base;
    sansEq.eq = false;
    Reglages contourne = base;
    contourne.actif = false;

    // 44.1 kHz runs the parity delay, 96 kHz does not.
    return {
        { "fondu", 44100.0, base, frequences },   { "fondu", 96000.0, base, frequences },
        { "glissement", 44100.0, base, gains },   { "glissement", 96000.0, base, gains },
        { "eqCoupe", 44100.0, base, sansEq },     { "eqRetabli", 96000.0, sansEq, base },
        { "contournement", 44100.0, base, contourne }, { "retour", 96000.0, contourne, frequences },
    };
}

// Runs the scene piece by piece (of every length, at every position); after
// each one, the stage again on the state the piece left, by each kernel and
// by the sample-by-sample form, from the same start.
void comparerDeuxFois (const SceneDeuxFois& scene, int nc, CasVus& vus)
{
    Chaine chaine (scene.frequence, nc);
    Tranche& t = *chaine.tranche;
    const int total = 4000;
    std::vector<float> signal[2] = { sinus (180.0, 0.7, scene.frequence, total),
                                     sinus (2300.0, 0.4, scene.frequence, total, 1.0) };
    for (int i = 0; i < total; ++i)
        signal[1][(size_t) i] += signal[0][(size_t) ((i * 7) % total)] * 0.5f;
    signal[0][1500] = std::numeric_limits<float>::quiet_NaN();
    for (int i = 3000; i < 3400; ++i)
        signal[0][(size_t) i] = signal[1][(size_t) i] = 0.0f;

    const JeuInstructions enUsage = jeuEnUsage();
    int longueur = 1;
    for (int i = 0; i < total;)
    {
        const int phase = (int) (t.compteur % 32);
        const int n = std::min ({ 32 - phase, total - i, longueur });
        longueur = longueur % 32 + 1;
        float* canaux[2] = { signal[0].data() + i, nc > 1 ? signal[1].data() + i : nullptr };
        t.traiter (canaux, nc, n, i < total / 4 ? scene.avant : scene.apres);
        i += n;

        vus.fondus += t.fondu;
        vus.glissements += bancsGlissent (t, nc);
        vus.parites += t.retardParite > 0;
        vus.sansParite += t.retardParite == 0;
        for (int k = 0; k <= n; ++k)
            vus.rampes += (t.poidsEq[k] != 0.0 && t.poidsEq[k] != 1.0) || (t.poidsActif[k] != 0.0 && t.poidsActif[k] != 1.0);

        double e[2] = {};
        EtatDeuxFois depart, attendu, obtenu;
        depart.prendre (t, e);
        if (nc == 2)
            deuxFoisParEchantillon<Paire> (t, n, phase, e);
        else
            deuxFoisParEchantillon<double> (t, n, phase, e);
        attendu.prendre (t, e);

        for (const auto jeu : tousLesJeux)
        {
            if (! choisirJeu (jeu))
                continue;
            depart.remettre (t);
            double f[2] = {};
            noyaux().deuxFois[nc - 1] (t, n, phase, f);
            obtenu.prendre (t, f);
            ASSERT_TRUE (obtenu.pareil (attendu, nc, 2 * n))
                << "kernels " << (int) jeu << ", " << scene.nom << " at " << scene.frequence << " Hz, " << nc
                << " channel(s), piece of " << n << " at position " << phase << ", sample " << i;
        }
        ASSERT_TRUE (choisirJeu (enUsage));
        depart.remettre (t);
    }
}
} // namespace

TEST (TrancheDeuxFois, NoyauxEgauxAuTraitementParEchantillon)
{
    CasVus vus;
    for (const auto& scene : scenesDeuxFois())
        for (int nc = 1; nc <= 2; ++nc)
        {
            comparerDeuxFois (scene, nc, vus);
            if (testing::Test::HasFatalFailure())
                return;
        }
    EXPECT_GT (vus.fondus, 0);
    EXPECT_GT (vus.glissements, 0);
    EXPECT_GT (vus.rampes, 0);
    EXPECT_GT (vus.parites, 0);
    EXPECT_GT (vus.sansParite, 0);
}
