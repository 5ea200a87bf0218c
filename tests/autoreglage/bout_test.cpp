#include "autoreglage/Calcul.h"
#include "tests/commun/SignauxAutoreglage.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

#include <iostream>

#include <chrono>
#include <map>
#include <ostream>
#include <thread>

// A generated track played into the processor under a track name: the Auto
// request records it, proposes, applies every value as its own host gesture,
// shows its text, and the next click puts every value back.
namespace
{
using morvane::autoreglage::Auto;
namespace sig = autoreglage_signaux;

// What a host recording automation sees, per parameter index.
struct Hote : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { ++valeurs[i]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { ++debuts[i]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ++fins[i]; }
    void effacer() { valeurs.clear(); debuts.clear(); fins.clear(); }

    std::map<int, int> valeurs, debuts, fins;
};

// A prepared processor, driven as a host and the Auto button drive it.
class ProcesseurJoue
{
protected:
    static constexpr double fs = 48000.0;
    static constexpr int bloc = 512;

    ProcesseurJoue() { p.prepareToPlay (fs, bloc); }

    void regler (const char* id, float brut)
    {
        auto* param = p.parametres.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (brut));
    }

    float brut (const juce::String& id)
    {
        auto* param = p.parametres.getParameter (id);
        return param->convertFrom0to1 (param->getValue());
    }

    std::vector<float> normalisees()
    {
        std::vector<float> v;
        for (auto* param : p.getParameters())
            v.push_back (param->getValue());
        return v;
    }

    juce::String texte()
    {
        const std::lock_guard<std::mutex> garde (a.verrou);
        return a.texte;
    }

    // Plays the track block by block through processBlock.
    void jouer (const juce::AudioBuffer<float>& piste)
    {
        juce::AudioBuffer<float> b (piste.getNumChannels(), bloc);
        juce::MidiBuffer midi;
        for (int s = 0; s + bloc <= piste.getNumSamples(); s += bloc)
        {
            for (int c = 0; c < piste.getNumChannels(); ++c)
                b.copyFrom (c, 0, piste, c, s, bloc);
            p.processBlock (b, midi);
        }
    }

    // Ends the listening as the 25 s deadline does, and waits for the
    // analysis.
    void analyser()
    {
        a.debut -= 25000.0;
        a.timerCallback();
        ASSERT_EQ (a.etat.load(), Auto::traitement);
        while (! a.calculFini.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    ConsoleProcessor p;
    Auto& a = p.autoReglage;
};

struct Piste
{
    const char* nom;
    juce::AudioBuffer<float> (*signal) (int, double, double);
    const char* debutTexte;
};

void PrintTo (const Piste& piste, std::ostream* os)
{
    *os << "'" << piste.nom << "'";
}

class AutoDeBoutEnBout : public ProcesseurJoue, public testing::TestWithParam<Piste>
{
protected:
    void SetUp() override
    {
        p.membre.changerPiste (GetParam().nom);

        // A setting of its own before the request, for the undo to restore.
        regler ("passeHaut", 1.0f);
        regler ("gainGrave", -7.0f);
        regler ("gainMedium", 5.0f);
        regler ("gainLigne", 5.0f);
        regler ("gainMicro", 65.0f);
        regler ("sortie", -2.5f);
        regler ("autoGain", 0.0f);
        regler ("phase", 1.0f);
    }
};

TEST_P (AutoDeBoutEnBout, EcouteProposeAppliqueEtDefait)
{
    const auto piste = GetParam().signal (2, fs, 6.5);
    const auto avant = normalisees();

    a.cliquer (p.parametres);
    ASSERT_EQ (a.etat.load(), Auto::ecoute);
    jouer (piste);
    EXPECT_EQ (a.nbCaptures.load(), a.capture.getNumSamples());
    EXPECT_FALSE (a.enEcoute.load());
    analyser();

    // What the analysis proposes for this recording and this name.
    const auto attendu = morvane::autoreglage::construireResultat (a.copie, fs, GetParam().nom);
    ASSERT_TRUE (attendu.erreur.isEmpty()) << attendu.erreur;
    ASSERT_EQ (attendu.valeurs.size(), 11u);

    Hote hote;
    p.addListener (&hote);
    a.timerCallback();
    ASSERT_EQ (a.etat.load(), Auto::applique);
    EXPECT_FALSE (a.isTimerRunning());
    EXPECT_EQ (texte(), attendu.texte);
    EXPECT_TRUE (texte().startsWith (texteUtf8 (GetParam().debutTexte))) << texte();
    std::cout << "proposal for \"" << GetParam().nom << "\": " << texte() << std::endl;

    // Every value applied, each as one gesture carrying one value; nothing
    // else touched.
    const auto& params = p.getParameters();
    for (const auto& [id, valeur] : attendu.valeurs)
    {
        EXPECT_EQ (brut (id), valeur) << id;
        const int i = params.indexOf (p.parametres.getParameter (id));
        EXPECT_EQ (hote.debuts[i], 1) << id;
        EXPECT_EQ (hote.fins[i], 1) << id;
        EXPECT_EQ (hote.valeurs[i], 1) << id;
    }
    int gestes = 0;
    for (const auto& [i, n] : hote.debuts)
        gestes += n;
    EXPECT_EQ (gestes, 11);
    EXPECT_EQ (brut ("phase"), 1.0f);
    EXPECT_EQ (brut (attendu.valeurs[8].first == "gainMicro" ? "gainLigne" : "gainMicro"),
               attendu.valeurs[8].first == "gainMicro" ? 5.0f : 65.0f);
    EXPECT_EQ (brut ("autoGain"), 1.0f);
    EXPECT_EQ (brut ("sortie"), 0.0f);

    // The next click puts every value back exactly, each as one gesture.
    hote.effacer();
    a.cliquer (p.parametres);
    EXPECT_EQ (a.etat.load(), Auto::repos);
    EXPECT_EQ (texte(), texteUtf8 ("Réglages d'avant l'Auto remis."));
    EXPECT_EQ (normalisees(), avant);
    for (const auto& [id, valeur] : attendu.valeurs)
    {
        const int i = params.indexOf (p.parametres.getParameter (id));
        EXPECT_EQ (hote.debuts[i], 1) << id;
        EXPECT_EQ (hote.valeurs[i], 1) << id;
    }
    p.removeListener (&hote);
}

std::string nomDuCas (const testing::TestParamInfo<Piste>& info)
{
    const char* const noms[] = { "boucle", "voix", "cymbale" };
    return noms[info.index];
}

INSTANTIATE_TEST_SUITE_P (Pistes, AutoDeBoutEnBout,
                          testing::Values (Piste { "Drum Loop", sig::boucleKickBasse, "Batterie → " },
                                           Piste { "Lead Vox", sig::voixHarmonique, "Voix → " },
                                           Piste { "", sig::cymbale, "Charley / percussions (d'après le son) → " }),
                          nomDuCas);

class AutoEchecs : public ProcesseurJoue, public testing::Test
{
};

// A change of rate while listening drops what was heard; after 25 s the
// request ends without sound, nothing applied.
TEST_F (AutoEchecs, ChangementDeFrequencePendantLEcoute)
{
    const auto avant = normalisees();
    a.cliquer (p.parametres);
    jouer (sig::voixHarmonique (2, 48000.0, 1.0));
    EXPECT_GT (a.nbCaptures.load(), 40000);

    p.prepareToPlay (44100.0, bloc);
    EXPECT_FALSE (a.enEcoute.load());
    EXPECT_EQ (a.nbCaptures.load(), 0);
    EXPECT_EQ (a.capture.getNumSamples(), 264600);
    jouer (sig::voixHarmonique (2, 44100.0, 3.0));
    EXPECT_EQ (a.nbCaptures.load(), 0);

    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::ecoute);
    a.debut -= 25000.0;
    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::echec);
    EXPECT_EQ (texte(), texteUtf8 ("Auto : je n'ai rien entendu : lance la lecture d'un passage où ta piste joue, puis clique sur Auto."));
    EXPECT_EQ (normalisees(), avant);
}

// Sound the capture keeps but the measurement cannot use: the real analysis
// ends in its failure text, nothing applied.
TEST_F (AutoEchecs, EnregistrementTropFaiblePourEtreMesure)
{
    const auto avant = normalisees();
    a.cliquer (p.parametres);
    juce::AudioBuffer<float> clics (2, 288 * 512);
    clics.clear();
    for (int i = 0; i < clics.getNumSamples(); i += 512)
        for (int c = 0; c < 2; ++c)
            clics.setSample (c, i + 100, 0.002f);
    jouer (clics);
    EXPECT_EQ (a.nbCaptures.load(), clics.getNumSamples());
    analyser();
    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::echec);
    EXPECT_EQ (texte(), texteUtf8 ("Auto : le calcul a échoué."));
    EXPECT_EQ (normalisees(), avant);
    EXPECT_TRUE (a.avant.empty());
}
} // namespace
