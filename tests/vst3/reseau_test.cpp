// The saved state and the instance network as a host and a coordinating
// program see them, through the built Wyx.vst3.

#include "tests/vst3/PluginCharge.h"
#include "reseau/Chef.h"
#include "reseau/Protocole.h"
#include "tests/commun/AideReseau.h"

namespace
{
using namespace morvane::reseau;

// In the order of the plug-in's list, without the bypass. The arrays valeurs and textes below run
// parallel to it, and index 2, gainMicro, is also used to read the list sent over the network.
const char* const ids[] = { "entree", "gainLigne", "gainMicro", "gainAigu", "freqMedium", "gainMedium", "freqGrave",
                            "gainGrave", "passeHaut", "eq", "phase", "autoGain", "sortie" };

TEST (EtatVst3, RestaureDansUneNouvelleInstance)
{
    // Plain values as typed, with the texts they must show in the next array: 4 for freqMedium
    // reads 4.8 kHz. None may be a default, or its restoration would prove nothing.
    const char* valeurs[] = { "1", "-5", "65", "-7", "4", "12", "0", "-16", "3", "0", "1", "0", "-4.5" };
    const char* textes[] = { "Mic", "-5", "+65", "-7", "4.8 kHz", "+12", "35 Hz", "-16", "160 Hz", "Off", "On", "Off", "-4.5" };

    juce::String erreur;
    auto premier = HoteVst3::charger (WYX_VST3_CHEMIN, 48000.0, 512, erreur);
    ASSERT_NE (premier, nullptr) << erreur;
    for (int i = 0; i < 13; ++i)
        ASSERT_TRUE (premier->regler (ids[i], valeurs[i])) << ids[i];
    pomperMessages (10);
    const auto etat = premier->sauverEtat();
    // The first instance is gone before the second is loaded, so only etat can carry the values
    // across.
    premier.reset();

    auto second = HoteVst3::charger (WYX_VST3_CHEMIN, 48000.0, 512, erreur);
    ASSERT_NE (second, nullptr) << erreur;
    // Checked before the state is loaded: a text that already matched would pass the final
    // comparison without any restoring.
    for (int i = 0; i < 13; ++i)
        ASSERT_NE (second->parametre (ids[i])->getCurrentValueAsText(), textes[i]) << ids[i] << " is not a default";
    second->chargerEtat (etat);
    pomperMessages (10);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (second->parametre (ids[i])->getCurrentValueAsText(), textes[i]) << ids[i];
}

// An instance loaded in a host finds the coordinating program, announces
// itself and obeys "regler" by plain and by normalised value.
TEST (ReseauVst3, ConnexionEtReglage)
{
    const int port = aide::choisirPortBase (24310);
    Chef chef;
    // Listening starts before the plug-in is loaded, so there is a program to find when the
    // instance comes up.
    ASSERT_TRUE (chef.ecouter (port + 2));

    juce::String erreur;
    auto hote = HoteVst3::charger (WYX_VST3_CHEMIN, 48000.0, 512, erreur);
    ASSERT_NE (hote, nullptr) << erreur;

    FicheMembre fiche;
    ASSERT_TRUE (aide::pomperJusqua ([&]
    {
        // The lock guards membres and is released after each try, so the record can be filled in
        // between tries.
        const std::lock_guard<std::mutex> garde (chef.verrou);
        if (chef.membres.empty())
            return false;
        // Copied out under the lock, so the checks below need no lock. A member can be present
        // before its list is complete, hence the wait for thirteen parameters.
        fiche = chef.membres.begin()->second;
        return fiche.parametres.size() == 13;
    }, 8000));
    EXPECT_EQ (fiche.plugin, "Wyx");
    EXPECT_EQ (fiche.role, "plugin");
    EXPECT_EQ (fiche.version, JucePlugin_VersionString);
    EXPECT_EQ (fiche.id.length(), 32);
    EXPECT_EQ (fiche.parametres[2]["id"].toString(), "gainMicro");
    EXPECT_EQ (fiche.parametres[2]["texte"].toString(), "+40 dB");

    ASSERT_TRUE (chef.envoyer (fiche.numero, construireObjet ({ { "type", "regler" }, { "parametre", "gainMicro" }, { "brut", 55.0 } })));
    // Here valeur is normalised: 1.0 is the top of the range, which shows as +10.0. In the message
    // above, brut is the plain 55 dB.
    ASSERT_TRUE (chef.envoyer (fiche.numero, construireObjet ({ { "type", "regler" }, { "parametre", "sortie" }, { "valeur", 1.0 } })));
    // Both messages went out without waiting for an answer, so the wait ends only when both values
    // have arrived.
    EXPECT_TRUE (aide::pomperJusqua ([&]
    {
        return hote->parametre ("gainMicro")->getCurrentValueAsText() == "+55"
            && hote->parametre ("sortie")->getCurrentValueAsText() == "+10.0";
    }, 5000)) << hote->parametre ("gainMicro")->getCurrentValueAsText();

    // The change comes back in the next parameter list.
    EXPECT_TRUE (aide::pomperJusqua ([&]
    {
        // Reads the live record again, since fiche is a copy that still holds +40 dB.
        const std::lock_guard<std::mutex> garde (chef.verrou);
        return ! chef.membres.empty() && chef.membres.begin()->second.parametres[2]["texte"].toString() == "+55 dB";
    }, 5000));
}
} // namespace
