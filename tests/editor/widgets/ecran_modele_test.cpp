// The display's model as the editor's timer moves it, fed by the real chain:
// needles, PEAK lamps, spectra, curve, information rows and the repaint
// rule.

#include "tests/editor/widgets/EssaiEcran.h"

#include <gtest/gtest.h>

#include "editor/Textes.h"
#include "editor/theme/Palette.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
struct EcranModele : testing::Test, BancEcran
{
};

const float plancher = ConsoleEditor::Ecran::plancher;

int colonneMax (const std::vector<float>& v)
{
    return (int) (std::max_element (v.begin(), v.end()) - v.begin());
}

// The column whose span [f(i), f(i + 1)) holds f.
int colonneDe (double f, float w)
{
    int i = 0;
    while (ConsoleEditor::Ecran::frequenceColonne (i + 1, w) <= f)
        ++i;
    return i;
}

TEST_F (EcranModele, DispositionALaTailleDeLEditeur)
{
    EXPECT_EQ (ecran->zoneCourbe, juce::Rectangle<float> (40, 28, 336, 274));
    EXPECT_EQ (ecran->zoneVu, juce::Rectangle<float> (12, 346, 364, 104));
    EXPECT_EQ (ecran->zoneVuEntree, juce::Rectangle<float> (12, 346, 176, 104));
    EXPECT_EQ (ecran->zoneVuSortie, juce::Rectangle<float> (200, 346, 176, 104));
    EXPECT_EQ (ecran->zoneInfo, juce::Rectangle<float> (14, 462, 360, 62));
    EXPECT_EQ (ecran->spectreEntree, std::vector<float> (336, plancher));
    EXPECT_EQ (ecran->spectreSortie, std::vector<float> (336, plancher));
    EXPECT_EQ (ecran->courbe.size(), 336u);

    // The Hann window is symmetric and ends at 0.
    EXPECT_EQ (ecran->fenetre.size(), 4096u);
    EXPECT_EQ (ecran->fenetre.front(), 0.0f);
    EXPECT_NEAR (ecran->fenetre.back(), 0.0f, 1e-6f);
    EXPECT_NEAR (ecran->fenetre[2047], 1.0f, 1e-6f);
    EXPECT_EQ (ecran->tamponFft.size(), 8192u);

    EXPECT_EQ (ecran->getTooltip(),
               texteUtf8 ("La COURBE : ce que l'EQ fait vraiment au son, calculée sur ses filtres (avec la bosse et le "
                          "creux du grave, propres aux EQ à bobines). Derrière, le SPECTRE en direct : l'entrée en trait "
                          "gris, la sortie remplie. Dessous, les VU-mètres de l'entrée et de la sortie (0 VU = \xe2\x88\x92"
                          "18 dBFS), la couleur que le préampli ajoute, et le gain appliqué (la compensation d'Auto Gain, "
                          "ou le gain réel s'il est éteint)."));
}

TEST_F (EcranModele, FrequencesDesColonnes)
{
    const struct { int i; float w; float attendue; } cas[] = {
        { 0, 336.0f, 20.0f }, { 336, 336.0f, 20000.0f }, { 168, 336.0f, 632.455f },
        { 400, 336.0f, 20000.0f }, { -3, 336.0f, 20.0f }, { 5, 0.0f, 20.0f },
    };
    for (const auto& c : cas)
        EXPECT_NEAR (ConsoleEditor::Ecran::frequenceColonne (c.i, c.w), c.attendue, c.attendue * 1e-5f) << c.i << " / " << c.w;
}

// A new layout lays both spectra on the floor; the next analysis raises them.
TEST_F (EcranModele, NouvelleDispositionRemetLesSpectresAuPlancher)
{
    sinus (0.5, 1000.0);
    tics (5);
    ASSERT_GT (*std::max_element (ecran->spectreEntree.begin(), ecran->spectreEntree.end()), -20.0f);

    ecran->setBounds (0, 0, 300, 500);
    EXPECT_EQ (ecran->spectreEntree, std::vector<float> (248, plancher));
    EXPECT_EQ (ecran->spectreSortie, std::vector<float> (248, plancher));
    EXPECT_EQ (ecran->courbe.size(), 248u);

    tic();
    EXPECT_GT (*std::max_element (ecran->spectreEntree.begin(), ecran->spectreEntree.end()), -20.0f);
}

// The needles come to rest where the level puts them: 0 VU (0.708) for a
// sine at -18 dBFS RMS, +3 VU (1.0) three dB above, the stop (1.12) for
// anything louder, and stay there.
TEST (EcranModeleTable, AiguillesSelonLeNiveau)
{
    const struct { double dbfs; double entree; } cas[] = {
        { -18.0, 0.708 }, { -15.0, 1.0 }, { -28.0, 0.224 }, { -38.0, 0.0708 }, { 0.0, 1.12 },
    };
    for (const auto& c : cas)
    {
        BancEcran b;
        b.sinus (BancEcran::amplitudeRms (c.dbfs), 1000.0);
        b.tics (60);
        double plusBas = 10.0, plusHaut = -10.0;
        for (int i = 0; i < 30; ++i)
        {
            b.tic();
            plusBas = std::min (plusBas, b.ecran->aiguille[0]);
            plusHaut = std::max (plusHaut, b.ecran->aiguille[0]);
        }
        EXPECT_NEAR (plusBas, c.entree, c.entree * 0.005) << c.dbfs << " dBFS";
        EXPECT_NEAR (plusHaut, c.entree, c.entree * 0.005) << c.dbfs << " dBFS";
    }
}

// At rest the chain gives back the level it is given, so the output needle
// stands at 0 VU too.
TEST_F (EcranModele, SinusAMoins18DbfsRmsAZeroVuDesDeuxCotes)
{
    sinus (amplitudeRms (-18.0), 1000.0);
    tics (60);
    for (int i = 0; i < 30; ++i)
    {
        tic();
        EXPECT_NEAR (ecran->aiguille[0], 0.708, 0.004);
        EXPECT_NEAR (ecran->aiguille[1], 0.708, 0.01);
    }
    EXPECT_EQ (ecran->maintienCrete[0], 0);
    EXPECT_EQ (ecran->maintienCrete[1], 0);
}

// With no samples since the last tick both targets are 0: the needles fall
// back with the same ballistics, and no further than the stop below 0.
TEST_F (EcranModele, SansEchantillonLesAiguillesRetombent)
{
    sinus (amplitudeRms (-18.0), 1000.0);
    tics (60);
    double avant = ecran->aiguille[0];
    for (int i = 0; i < 3; ++i)
    {
        tic (false);
        EXPECT_LT (ecran->aiguille[0], avant);
        avant = ecran->aiguille[0];
    }
    for (int i = 0; i < 60; ++i)
    {
        tic (false);
        EXPECT_GE (ecran->aiguille[0], -0.02);
        EXPECT_GE (ecran->aiguille[1], -0.02);
    }
    EXPECT_NEAR (ecran->aiguille[0], 0.0, 1e-3);
    EXPECT_NEAR (ecran->aiguille[1], 0.0, 1e-3);
}

// One sample of 0.9 lights the input lamp for exactly 30 ticks; the lamp
// alone keeps the display moving while it is lit.
TEST_F (EcranModele, UnEchantillonA09AllumePeakTrenteTics)
{
    tics (10);
    signal = [] (long n) { return n == 100 ? 0.9f : 0.0f; };
    echantillon = 0;
    jouer (1584);

    int allume = 0;
    for (int i = 0; i < 40; ++i)
    {
        const bool bouge = ecran->avancerVumetres();
        if (ecran->maintienCrete[0] > 0)
        {
            ++allume;
            EXPECT_TRUE (bouge) << "tick " << i;
        }
        else
        {
            EXPECT_FALSE (bouge) << "tick " << i;
        }
        EXPECT_EQ (ecran->maintienCrete[0], std::max (0, 30 - i)) << "tick " << i;
    }
    EXPECT_EQ (allume, 30);
}

TEST (EcranModeleTable, LesLampesSAllumentAuDessusDeMoinsUnDbfs)
{
    const struct { float crete; int maintien; } cas[] = { { 0.9f, 30 }, { 0.892f, 30 }, { 0.89f, 0 }, { 0.5f, 0 } };
    for (const auto& c : cas)
    {
        BancEcran b;
        b.signal = [c] (long n) { return n == 0 ? c.crete : 0.0f; };
        b.tic();
        EXPECT_EQ (b.ecran->maintienCrete[0], c.maintien) << c.crete;
    }
}

// Until the ring moves again, the spectra hold for three ticks, then fall by
// 1.2 dB per tick down to the floor, where they stop changing.
TEST_F (EcranModele, SpectresTiennentTroisTicsPuisTombent)
{
    sinus (0.5, 1000.0);
    tics (10);
    compterRepeintes();
    const auto tenuEntree = ecran->spectreEntree, tenuSortie = ecran->spectreSortie;
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_FALSE (ecran->lireSpectre()) << i;
        EXPECT_EQ (ecran->spectreEntree, tenuEntree) << i;
        EXPECT_EQ (ecran->spectreSortie, tenuSortie) << i;
    }

    auto attendu = tenuSortie;
    const float haut = *std::max_element (attendu.begin(), attendu.end());
    const int ticsDeChute = (int) std::ceil ((haut - plancher) / 1.2f);
    for (int i = 0; i < ticsDeChute; ++i)
    {
        for (auto& v : attendu)
            if (v > plancher)
                v = std::max (v - 1.2f, plancher);
        EXPECT_TRUE (ecran->lireSpectre()) << i;
        ASSERT_EQ (ecran->spectreSortie, attendu) << i;
    }
    EXPECT_EQ (ecran->spectreSortie, std::vector<float> (336, plancher));
    EXPECT_EQ (ecran->spectreEntree, std::vector<float> (336, plancher));
    EXPECT_FALSE (ecran->lireSpectre());
    EXPECT_EQ (repeintes, 0);
}

// A sine in the middle of a bin: its column is the spectrum's peak, at the
// sine's level in dBFS (0 dB is a full-scale sine), on input and output.
// Below about 550 Hz the columns are narrower than a bin and interpolate
// (losing at most 0.6 dB at the nearest column); above, they take the
// largest bin they cover, here a bin inside the column's span.
TEST (EcranModeleTable, LaColonneDuSinusEstLePic)
{
    const struct { int bin; double amplitude; } cas[] = { { 17, 0.25 }, { 34, 0.5 }, { 172, 0.25 }, { 854, 0.1 } };
    for (const auto& c : cas)
    {
        BancEcran b;
        const double f = c.bin * BancEcran::frequence / 4096.0;
        b.sinus (c.amplitude, f);
        b.tics (6);
        const int colonne = colonneDe (f, 336.0f);
        const float largeurBins = (ConsoleEditor::Ecran::frequenceColonne (colonne + 1, 336.0f)
                                   - ConsoleEditor::Ecran::frequenceColonne (colonne, 336.0f)) * 4096.0f / (float) BancEcran::frequence;
        SCOPED_TRACE (juce::String (f) + " Hz, column " + juce::String (colonne) + ", " + juce::String (largeurBins) + " bins wide");
        EXPECT_EQ (colonneMax (b.ecran->spectreEntree), colonne);
        EXPECT_EQ (colonneMax (b.ecran->spectreSortie), colonne);
        // The raw spectrum left is the output's; its peak sits at the sine's
        // level, the chain at rest giving back what it is given.
        EXPECT_EQ (colonneMax (b.ecran->spectreBrut), colonne);
        EXPECT_NEAR (b.ecran->spectreBrut[(size_t) colonne], 20.0 * std::log10 (c.amplitude), 0.6);
    }
}

// From bin magnitudes to columns at 48 kHz: a column narrower than a bin
// (11.7 Hz) interpolates the power of the two bins around its centre, a wider
// one takes the largest bin it covers, and nothing lies below the floor.
TEST_F (EcranModele, ColonnesEtroitesEtLarges)
{
    auto& m = ecran->tamponFft;
    for (size_t k = 0; k < m.size(); ++k)
        m[k] = 1024.0f * 0.001f * (float) k;    // bin k at k thousandths of full scale
    std::vector<float> S (336, plancher);
    ecran->spectreVersPixels (S);

    const auto attendu = [] (double V) { return std::max (20.0 * std::log10 (V / 1024.0 + 1e-9), -96.0); };
    const struct { int colonne; bool etroite; } cas[] = { { 0, true }, { 60, true }, { 150, true }, { 220, false }, { 335, false } };
    for (const auto& c : cas)
    {
        const double f0 = ConsoleEditor::Ecran::frequenceColonne (c.colonne, 336.0f);
        const double f1 = ConsoleEditor::Ecran::frequenceColonne (c.colonne + 1, 336.0f);
        const double b0 = f0 * 4096.0 / 48000.0, b1 = f1 * 4096.0 / 48000.0;
        ASSERT_EQ (b1 - b0 < 1.0, c.etroite) << c.colonne;
        double V;
        if (c.etroite)
        {
            const double b = std::clamp (std::sqrt (f0 * f1) * 4096.0 / 48000.0, 1.0, 2046.0);
            const int k = (int) b;
            const double r = b - k;
            V = 0.001 * 1024.0 * std::sqrt ((1.0 - r) * k * k + r * (k + 1) * (k + 1));
        }
        else
        {
            V = 0.001 * 1024.0 * std::clamp (std::ceil (b1), 1.0, 2047.0);
        }
        EXPECT_NEAR (ecran->spectreBrut[(size_t) c.colonne], attendu (V), 1e-3) << c.colonne;
    }

    std::fill (m.begin(), m.end(), 0.0f);
    ecran->spectreVersPixels (S);
    EXPECT_EQ (ecran->spectreBrut, std::vector<float> (336, plancher));
}

// The spectrum of silence lies on the floor, and a sample rate of 0 reads the
// rings as if the rate were 48 kHz.
TEST_F (EcranModele, FrequenceNulleLueCommeA48kHz)
{
    ConsoleProcessor sansFrequence;
    sansFrequence.setRateAndBufferSizeDetails (0.0, tailleBloc);
    sansFrequence.prepareToPlay (0.0, tailleBloc);
    ASSERT_EQ (sansFrequence.getSampleRate(), 0.0);
    ConsoleEditor::Ecran autre (sansFrequence);
    autre.setBounds (0, 0, 388, 528);

    sinus (0.3, 440.0);
    for (int i = 0; i < 6; ++i)
    {
        juce::AudioBuffer<float> bloc (2, 1584);
        for (int j = 0; j < 1584; ++j)
            for (int c = 0; c < 2; ++c)
                bloc.setSample (c, j, signal (i * 1584 + j));
        juce::MidiBuffer midi;
        sansFrequence.processBlock (bloc, midi);
        jouer (1584);
        EXPECT_TRUE (autre.lireSpectre());
        ecran->lireSpectre();
    }
    EXPECT_EQ (autre.spectreEntree, ecran->spectreEntree);
    EXPECT_EQ (autre.spectreSortie, ecran->spectreSortie);
    for (float v : autre.spectreSortie)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_EQ (colonneMax (autre.spectreEntree), colonneDe (440.0, 336.0f));
}

// Every column of the curve is the chain's own response at the column's
// frequency, with the EQ counted in; a change of any control shows at the
// next tick.
TEST_F (EcranModele, CourbeEgaleALaReponseDeLaTranche)
{
    const struct { const char* identifiant; float valeur; } cas[] = {
        { "gainGrave", 16.0f }, { "freqGrave", 0.0f }, { "gainMedium", -18.0f }, { "freqMedium", 5.0f },
        { "gainAigu", 16.0f }, { "passeHaut", 2.0f }, { "passeHaut", 4.0f }, { "gainGrave", -7.0f },
    };
    tic();
    for (const auto& c : cas)
    {
        const auto avant = ecran->courbe;
        regler (c.identifiant, c.valeur);
        tic (false);
        auto r = p.lireReglages();
        EXPECT_EQ (ecran->reglages.passeHaut, r.passeHaut);
        EXPECT_NE (ecran->courbe, avant) << c.identifiant;
        for (int i = 0; i < 336; ++i)
            ASSERT_EQ (ecran->courbe[(size_t) i],
                       (float) p.tranche.reponseCourbeDb (r, ConsoleEditor::Ecran::frequenceColonne (i, 336.0f)))
                << c.identifiant << " column " << i;
    }
}

// Switching the EQ out does not change the curve's values, only its drawing.
TEST_F (EcranModele, EqHorsGardeLaCourbe)
{
    regler ("gainMedium", 9.0f);
    tic (false);
    const auto avecEq = ecran->courbe;
    regler ("eq", 0.0f);
    tic (false);
    EXPECT_FALSE (ecran->reglages.eq);
    EXPECT_EQ (ecran->courbe, avecEq);
}

// A change of the host rate by more than 0.5 Hz recomputes the curve with
// unchanged settings; a smaller one does not.
TEST_F (EcranModele, ChangementDeFrequenceRecalculeLaCourbe)
{
    regler ("gainAigu", 12.0f);
    tic (false);
    EXPECT_EQ (ecran->frequenceCourbe, 48000.0);

    preparer (48000.4);
    tic (false);
    EXPECT_EQ (ecran->frequenceCourbe, 48000.0);

    const auto a48 = ecran->courbe;
    preparer (44100.0);
    tic (false);
    EXPECT_EQ (ecran->frequenceCourbe, 44100.0);
    EXPECT_NE (ecran->courbe, a48);
    const auto r = p.lireReglages();
    for (int i = 0; i < 336; ++i)
        ASSERT_EQ (ecran->courbe[(size_t) i],
                   (float) p.tranche.reponseCourbeDb (r, ConsoleEditor::Ecran::frequenceColonne (i, 336.0f)));
}

// The curve laid out before the first tick is that of the default settings;
// it stands while the snapshot holds them and the rate is unknown.
TEST_F (EcranModele, CourbeParDefautAvantLePremierTic)
{
    ConsoleProcessor neuf;
    ConsoleEditor::Ecran e (neuf);
    e.setBounds (0, 0, 388, 528);
    for (int i = 0; i < 336; ++i)
    {
        const float f = ConsoleEditor::Ecran::frequenceColonne (i, 336.0f);
        ASSERT_EQ (e.courbe[(size_t) i], (float) neuf.tranche.reponseCourbeDb (Reglages(), f));
        ASSERT_TRUE (std::isfinite (e.courbe[(size_t) i]));
    }
    EXPECT_EQ (e.frequenceCourbe, 0.0);
}

struct LignesAttendues
{
    const char* nom;
    std::function<void (BancEcran&)> reglage;
    const char* preampli;
    const char* libelleGain;
};

TEST (EcranModeleTable, LignesInfoSelonLesReglages)
{
    const LignesAttendues cas[] = {
        { "repos", [] (BancEcran&) {}, "LINE 0 · poussée 0,0 dB", "Auto Gain (volume compensé)" },
        { "micro 40", [] (BancEcran& e) { e.regler ("entree", 1.0f); }, "MIC 40 · poussée +14,0 dB",
          "Auto Gain (volume compensé)" },
        { "micro 80", [] (BancEcran& e) { e.regler ("entree", 1.0f); e.regler ("gainMicro", 80.0f); },
          "MIC 80 · poussée +26,0 dB", "Auto Gain (volume compensé)" },
        { "ligne -10", [] (BancEcran& e) { e.regler ("gainLigne", -10.0f); }, "LINE −10 · poussée −10,0 dB",
          "Auto Gain (volume compensé)" },
        { "ligne +15, sans auto gain", [] (BancEcran& e) { e.regler ("gainLigne", 15.0f); e.regler ("autoGain", 0.0f); },
          "LINE +15 · poussée +15,0 dB", "Gain réel (Auto Gain éteint)" },
    };
    for (const auto& c : cas)
    {
        BancEcran b;
        c.reglage (b);
        b.tic (false);
        const auto lignes = b.ecran->lignesInfo();
        const auto& palette = *paletteActive();
        EXPECT_EQ (lignes[0].libelle, texteUtf8 ("Préampli")) << c.nom;
        EXPECT_EQ (lignes[0].valeur, texteUtf8 (c.preampli)) << c.nom;
        EXPECT_EQ (lignes[0].couleur, palette.valeur) << c.nom;
        EXPECT_EQ (lignes[1].libelle, texteUtf8 ("Couleur ajoutée")) << c.nom;
        EXPECT_EQ (lignes[1].valeur, texteUtf8 ("—")) << c.nom;
        EXPECT_EQ (lignes[1].couleur, palette.courbe) << c.nom;
        EXPECT_EQ (lignes[2].libelle, texteUtf8 (c.libelleGain)) << c.nom;
        EXPECT_EQ (lignes[2].couleur, b.ecran->reglages.autoGain ? palette.valeur : palette.eteint) << c.nom;
    }
}

// The gain row shows what the chain applies: with Auto Gain off, the
// preamplifier's own drive.
TEST_F (EcranModele, GainAppliqueSansAutoGain)
{
    regler ("autoGain", 0.0f);
    regler ("gainLigne", 10.0f);
    sinus (0.1, 300.0);
    tics (20);
    EXPECT_EQ (ecran->lignesInfo()[2].valeur, "+10,0 dB");
    EXPECT_EQ (ecran->lignesInfo()[2].couleur, paletteActive()->eteint);
}

// The added colour shows as a number for 45 ticks after the last peak above
// 1e-4, then as a dash; a colour of -100 dB reads "< 0,01 %".
TEST_F (EcranModele, CouleurAjouteePendantLActivite)
{
    regler ("entree", 1.0f);
    sinus (0.3, 200.0);
    tics (20);
    EXPECT_EQ (ecran->activite, 45);
    EXPECT_GT (ecran->couleurAffichee, -60.0f);
    EXPECT_EQ (ecran->lignesInfo()[1].valeur, textePourcent (p.couleurDb.load()));

    p.couleurDb.store (-100.0f);
    tic (false);
    EXPECT_EQ (ecran->activite, 44);
    EXPECT_EQ (ecran->lignesInfo()[1].valeur, "< 0,01 %");
    tics (43, false);
    EXPECT_EQ (ecran->activite, 1);
    EXPECT_EQ (ecran->lignesInfo()[1].valeur, "< 0,01 %");
    tic (false);
    EXPECT_EQ (ecran->activite, 0);
    EXPECT_EQ (ecran->lignesInfo()[1].valeur, texteUtf8 ("—"));
}

// The display repaints when something changed or still moves, and stops once
// everything has settled.
TEST_F (EcranModele, RepeintQuandQuelqueChoseChange)
{
    compterRepeintes();
    sinus (0.2, 1000.0);
    tics (5);
    EXPECT_EQ (repeintes, 5);   // blocks arrive: every tick

    sinus (0.0, 1000.0);
    tics (200, false);
    repeintes = 0;
    tics (5, false);
    EXPECT_EQ (repeintes, 0);   // needles at rest, spectra on the floor, lamps out

    regler ("gainGrave", 5.0f);
    tics (5, false);
    EXPECT_EQ (repeintes, 1);   // the new curve, once
}

// The window read from the rings follows the write position across the
// counter's wrap at 2^30: the same sound gives the same spectra.
TEST_F (EcranModele, LectureDesAnneauxAuPassageDuCompteur)
{
    BancEcran autre;
    autre.p.positionAnneaux.store ((1 << 30) - 2000);
    for (auto* b : { static_cast<BancEcran*> (this), &autre })
    {
        b->sinus (0.3, 3000.0);
        b->tics (4);
    }
    ASSERT_LT (autre.p.positionAnneaux.load(), 8192);
    EXPECT_EQ (autre.ecran->spectreEntree, ecran->spectreEntree);
    EXPECT_EQ (autre.ecran->spectreSortie, ecran->spectreSortie);
}

// Whatever the position holds, the window stays inside the rings, and a
// value that is not a number in a ring reaches no column.
TEST_F (EcranModele, AnneauxLusSansSortirNiPropagerDeNan)
{
    sinus (0.3, 1000.0);
    tics (3);
    p.anneauEntree[100].store (std::numeric_limits<float>::quiet_NaN());
    p.anneauSortie[5000].store (std::numeric_limits<float>::infinity());
    for (int position : { 0, 5, 4095, 8191, 8192, (1 << 30) - 1, std::numeric_limits<int>::max(), -1,
                          std::numeric_limits<int>::min() })
    {
        p.positionAnneaux.store (position);
        ASSERT_TRUE (ecran->lireSpectre()) << position;
        for (const auto* S : { &ecran->spectreEntree, &ecran->spectreSortie, &ecran->spectreBrut })
            for (float v : *S)
                ASSERT_TRUE (std::isfinite (v) && v >= plancher) << position;
    }
}

// Meter values that are not numbers leave the needles and the readouts
// finite: a NaN level rests the needle, a NaN readout keeps the last shown.
TEST_F (EcranModele, MesuresNonFiniesSansEffet)
{
    sinus (amplitudeRms (-18.0), 1000.0);
    tics (30);
    const float gain = ecran->gainAffiche, couleur = ecran->couleurAffichee;

    p.sommeEntreeVu.store (std::numeric_limits<double>::quiet_NaN());
    p.sommeSortieVu.store (std::numeric_limits<double>::infinity());
    p.nbEchantillonsVu.store (1584);
    p.creteEntreeVu.store (std::numeric_limits<float>::quiet_NaN());
    p.couleurDb.store (std::numeric_limits<float>::quiet_NaN());
    p.gainAppliqueDb.store (std::numeric_limits<float>::infinity());
    ecran->avancerVumetres();
    EXPECT_TRUE (std::isfinite (ecran->aiguille[0]));
    EXPECT_LT (ecran->aiguille[0], 0.708);      // towards 0
    EXPECT_LE (ecran->aiguille[1], 1.12);       // an infinite level pins it to the stop at most
    EXPECT_EQ (ecran->maintienCrete[0], 0);
    EXPECT_EQ (ecran->couleurAffichee, couleur);
    EXPECT_EQ (ecran->gainAffiche, gain);
}

// A chain whose response comes out as no number (here a broken
// oversampling factor) draws a flat curve rather than a path through NaN.
TEST_F (EcranModele, CourbeNonFinieDessineeAPlat)
{
    p.tranche.facteur = 0;
    ASSERT_TRUE (std::isnan (p.tranche.reponseCourbeDb (Reglages(), 1000.0)));
    ecran->calculerCourbe();
    for (float v : ecran->courbe)
        ASSERT_EQ (v, 0.0f);
}

// A display too small for its zones keeps sizes of zero, one spectrum column
// and a two-point curve, all finite, and paints.
TEST_F (EcranModele, EcranMinuscule)
{
    ecran->setBounds (0, 0, 30, 100);
    EXPECT_EQ (ecran->zoneCourbe.getWidth(), 0.0f);
    EXPECT_EQ (ecran->zoneCourbe.getHeight(), 0.0f);
    EXPECT_EQ (ecran->zoneVuEntree.getWidth(), 0.0f);
    EXPECT_EQ (ecran->spectreEntree.size(), 1u);
    EXPECT_EQ (ecran->courbe.size(), 2u);
    sinus (0.3, 1000.0);
    tics (3);
    for (float v : ecran->courbe)
        EXPECT_TRUE (std::isfinite (v));
    EXPECT_TRUE (std::isfinite (ecran->spectreEntree[0]));
    juce::Image image (juce::Image::ARGB, 30, 100, true);
    juce::Graphics g (image);
    ecran->paint (g);
}

// Needle angles from vertical, in degrees: the printed marks, and the stops
// beyond either end of the scale.
TEST (EcranAiguille, Angles)
{
    const struct { double position; double degres; } cas[] = {
        { std::pow (10.0, -23.0 / 20.0), -38.63 }, { std::pow (10.0, -13.0 / 20.0), -24.85 },
        { std::pow (10.0, -10.0 / 20.0), -16.54 }, { std::pow (10.0, -8.0 / 20.0), -9.17 },
        { std::pow (10.0, -6.0 / 20.0), 0.11 }, { std::pow (10.0, -5.0 / 20.0), 5.61 },
        { std::pow (10.0, -4.0 / 20.0), 11.79 }, { std::pow (10.0, -3.0 / 20.0), 18.72 },
        { std::pow (10.0, -2.0 / 20.0), 26.49 }, { std::pow (10.0, -1.0 / 20.0), 35.21 },
        { 1.0, 45.0 }, { 1.12, 55.8 }, { 3.0, 55.8 }, { -0.02, -46.8 }, { -1.0, -46.8 },
    };
    for (const auto& c : cas)
        EXPECT_NEAR (ConsoleEditor::Ecran::angleAiguille (c.position) * 180.0 / juce::MathConstants<double>::pi, c.degres, 0.006)
            << c.position;
}
} // namespace
