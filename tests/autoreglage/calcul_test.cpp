/*
 * Checks the path from a recording, its sample rate and its track name to the proposed settings,
 * their text or an error. Two helpers hold the shape a result must have: an error alone, or eleven
 * finite values in a fixed order with a text. The tests then feed them generated signals at the
 * limits of duration and rate, recordings that cannot be measured, and names that do or do not
 * settle the category. Their cas argument identifies the failing input in the messages.
 */
#include "autoreglage/Calcul.h"
#include "autoreglage/TexteProposition.h"
#include "tests/commun/SignauxAutoreglage.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace morvane::autoreglage;
namespace sig = autoreglage_signaux;

// construireResultat gives these messages bare; the text shown by the Auto request carries "Auto :
// " in front.
const auto echoue = "le calcul a échoué";
const auto tropCourt = "je n'ai pas assez entendu : relance la lecture";

// A failed result must carry nothing that could be applied or shown as a proposal beside its
// error.
void verifierErreur (const Resultat& r, const char* erreur, const std::string& cas)
{
    EXPECT_EQ (r.erreur, texteUtf8 (erreur)) << cas;
    EXPECT_TRUE (r.valeurs.empty()) << cas;
    EXPECT_TRUE (r.texte.isEmpty()) << cas;
}

// The size is asserted first because the indexing below needs eleven entries. A failed ASSERT
// leaves this helper only; the calling test goes on.
void verifierValeurs (const Resultat& r, const std::string& cas)
{
    ASSERT_TRUE (r.erreur.isEmpty()) << cas << ": " << r.erreur;
    ASSERT_EQ (r.valeurs.size(), 11u) << cas;
    // Entry 8 is null because its identifier depends on entree in entry 7: 1 goes with gainMicro,
    // 0 with gainLigne.
    const char* const ids[] = { "passeHaut", "freqGrave", "gainGrave", "freqMedium", "gainMedium", "gainAigu", "eq",
                                "entree", nullptr, "autoGain", "sortie" };
    for (size_t i = 0; i < 11; ++i)
    {
        EXPECT_TRUE (std::isfinite (r.valeurs[i].second)) << cas << " " << r.valeurs[i].first;
        if (ids[i] != nullptr)
            EXPECT_EQ (r.valeurs[i].first, ids[i]) << cas;
    }
    // These three do not depend on the signal: eq and autoGain are expected on, and sortie at 0.
    EXPECT_EQ (r.valeurs[6].second, 1.0f) << cas;
    EXPECT_EQ (r.valeurs[9].second, 1.0f) << cas;
    EXPECT_EQ (r.valeurs[10].second, 0.0f) << cas;
    const bool micro = r.valeurs[7].second == 1.0f;
    EXPECT_TRUE (micro || r.valeurs[7].second == 0.0f) << cas;
    EXPECT_EQ (r.valeurs[8].first, micro ? "gainMicro" : "gainLigne") << cas;
    EXPECT_TRUE (r.texte.contains (texteUtf8 (" → "))) << cas;
    EXPECT_TRUE (r.texte.endsWith (texteUtf8 (", volume compensé"))) << cas;
}

TEST (Calcul, DemiSecondeAuMoins)
{
    const auto voix = sig::voixHarmonique (1, 48000.0, 0.5);
    ASSERT_EQ (voix.getNumSamples(), 24000);
    verifierValeurs (construireResultat (voix, 48000.0, "Lead Vox"), "24000");

    // One sample under half a second at 48 kHz must give the too-short message, not the
    // calculation failure.
    juce::AudioBuffer<float> court (1, 23999);
    court.copyFrom (0, 0, voix, 0, 0, 23999);
    verifierErreur (construireResultat (court, 48000.0, "Lead Vox"), tropCourt, "23999");
}

TEST (Calcul, FrequencesDegenerees)
{
    // 0.6 s at 48 kHz is 28800 samples, which would last under 0.04 s at 768001 Hz. The
    // calculation failure is still expected there instead of the too-short message, so the rate
    // has to be judged before the duration.
    const auto voix = sig::voixHarmonique (2, 48000.0, 0.6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double fs : { 0.0, -48000.0, 1e-300, 1.0, 4000.0, 7999.0, 768001.0, 1e6, 1e300, nan, inf, -inf })
        verifierErreur (construireResultat (voix, fs, "Lead Vox"), echoue, std::to_string (fs));
}

TEST (Calcul, EnregistrementsImpossiblesAMesurer)
{
    // The recordings in this test last at least one second, so their duration cannot be the reason
    // they are refused.
    juce::AudioBuffer<float> sansCanal (0, 48000);
    verifierErreur (construireResultat (sansCanal, 48000.0, "Lead Vox"), echoue, "sans canal");

    juce::AudioBuffer<float> silence (2, 96000);
    silence.clear();
    verifierErreur (construireResultat (silence, 48000.0, ""), echoue, "silence");

    // One click of 0.002 in every 512 samples passes the capture's silence
    // test, yet measures far below −70 LUFS.
    juce::AudioBuffer<float> clics (2, 96000);
    clics.clear();
    for (int i = 0; i < 96000; i += 512)
        for (int c = 0; c < 2; ++c)
            clics.setSample (c, i, 0.002f);
    verifierErreur (construireResultat (clics, 48000.0, "Kick"), echoue, "clics");

    for (const float mauvais : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto voix = sig::voixHarmonique (2, 48000.0, 1.0);
        // A single bad sample, in the second channel only and 0.625 s in, must fail the whole
        // recording.
        voix.setSample (1, 30000, mauvais);
        verifierErreur (construireResultat (voix, 48000.0, "Lead Vox"), echoue, std::to_string (mauvais));
    }
}

TEST (Calcul, NomOuSon)
{
    // The signal stays the same throughout, so a different outcome can come only from the name.
    // "Audio 3" must count as no name at all.
    const auto boucle = sig::boucleKickBasse (2, 48000.0, 2.0);
    const auto parNom = proposer (boucle, 48000.0, "Drum Loop");
    EXPECT_TRUE (parNom.nomReconnu);
    EXPECT_EQ (parNom.categorie, batterie);
    const auto r = construireResultat (boucle, 48000.0, "Drum Loop");
    verifierValeurs (r, "Drum Loop");
    EXPECT_TRUE (r.texte.startsWith (texteUtf8 ("Batterie → "))) << r.texte;

    for (const char* nom : { "", "Audio 3" })
    {
        const auto parSon = proposer (boucle, 48000.0, nom);
        EXPECT_FALSE (parSon.nomReconnu) << nom;
        // The expected category is taken from proposer, so this holds the text to the category
        // found by sound without fixing which one that is.
        const auto t = construireResultat (boucle, 48000.0, nom).texte;
        EXPECT_TRUE (t.startsWith (texteUtf8 (nomCategorie (parSon.categorie)) + texteUtf8 (" (d'après le son) → "))) << t;
    }
}

TEST (Calcul, ChoixRecopiesDansLesReglages)
{
    const auto chant = sig::voixHarmonique (2, 44100.0, 1.5);
    const auto p = proposer (chant, 44100.0, "Lead Vox");
    ASSERT_TRUE (p.erreur.isEmpty());
    EXPECT_EQ (p.categorie, voix);
    EXPECT_EQ (p.consigne.reglages.micro, p.micro);
    // The gain goes to one of two fields according to micro; the cast gives it the field's
    // precision, so equality can be exact.
    EXPECT_EQ (p.micro ? p.consigne.reglages.gainMicro : p.consigne.reglages.gainLigne, (float) p.gain);
    EXPECT_TRUE (p.consigne.reglages.autoGain);
    EXPECT_TRUE (std::isfinite (p.couleurPrevue));
    EXPECT_GT (p.couleurPrevue, -200.0);

    const auto r = construireResultat (chant, 44100.0, "Lead Vox");
    verifierValeurs (r, "Lead Vox");
    // The two results come from separate calls on one recording, so exact equality also needs the
    // calculation to be repeatable.
    EXPECT_EQ (r.texte, texteProposition (p));
    EXPECT_EQ (r.valeurs[0].second, (float) p.consigne.reglages.passeHaut);
    EXPECT_EQ (r.valeurs[2].second, p.consigne.reglages.gainGrave);
    EXPECT_EQ (r.valeurs[8].second, (float) p.gain);
}

TEST (Calcul, FrequencesEtCanauxAcceptes)
{
    // 8000 Hz is the lowest whole rate accepted, next to the refused 7999. There 0.6 s is only
    // about 4800 samples, which shows that the minimum is a duration and not a count of 24000.
    const struct { int canaux; double fs; } cas[] = { { 1, 48000.0 }, { 2, 44100.0 }, { 2, 96000.0 }, { 1, 8000.0 }, { 2, 192000.0 } };
    for (const auto& c : cas)
    {
        const auto cymbale = sig::cymbale (c.canaux, c.fs, 0.6);
        verifierValeurs (construireResultat (cymbale, c.fs, ""), std::to_string (c.canaux) + " x " + std::to_string (c.fs));
    }
}
} // namespace
