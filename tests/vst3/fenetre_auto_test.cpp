// The Auto button end to end, through the real plug-in in a real window: the
// host plays a generated track under a track name, the clicks go through X,
// and what the window shows is checked against the same request run in this
// process on the same track.
#include "editor/ConsoleEditor.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "tests/commun/PlanEditeur.h"
#include "tests/vst3/SaisieX11.h"
#include "tests/vst3/AideFenetre.h"
#include "tests/commun/AideReseau.h"
#include "tools/hote/Signaux.h"

#include <iostream>
#include <map>

namespace
{
using morvane::autoreglage::Auto;
using plan::zoneStatut;

const juce::Point<int> centreAuto { 498 + 98, 13 + 16 };
// The Auto button's label, above its progress bar and inside its outline.
const juce::Rectangle<int> zoneLibelle { 498 + 34, 13 + 3, 150, 20 };

// A sine of 128 samples' period at 48 kHz: every block of 512 holds the same
// samples, so whichever block the listening starts on, it hears the same 6 s.
const char* const piste = "sinus:375:-14:8";
const char* const nomPiste = "Voix lead";

bool autoConstruit()
{
    ConsoleProcessor p;
    const std::unique_ptr<juce::AudioProcessorEditor> e (p.createEditorIfNeeded());
    const bool construit = dynamic_cast<ConsoleEditor&> (*e).boutonAuto != nullptr;
    p.editorBeingDeleted (e.get());
    return construit;
}

juce::String texteAuto (ConsoleProcessor& p)
{
    const std::lock_guard<std::mutex> garde (p.autoReglage.verrou);
    return p.autoReglage.texte;
}

std::map<juce::String, juce::String> textesParametres (ConsoleProcessor& p)
{
    std::map<juce::String, juce::String> t;
    for (auto* parametre : p.getParameters())
        t[parametre->getName (128)] = parametre->getCurrentValueAsText();
    return t;
}

// The same request in this process: the track played block by block until
// the proposal is applied (20 s at most).
void ecouterEnProcessus (ConsoleProcessor& p)
{
    juce::AudioBuffer<float> signal, bloc (2, 512);
    ASSERT_TRUE (signaux::generer (piste, 48000.0, 2, signal));
    juce::MidiBuffer midi;
    p.autoReglage.cliquer (p.parametres);
    for (int debut = 0; p.autoReglage.etat == Auto::ecoute && debut + 512 <= signal.getNumSamples(); debut += 512)
    {
        for (int c = 0; c < 2; ++c)
            bloc.copyFrom (c, 0, signal, c, debut, 512);
        p.processBlock (bloc, midi);
        if (debut % (512 * 64) == 0)
            aide::pomper (5);
    }
    ASSERT_TRUE (aide::pomperJusqua ([&p] { return p.autoReglage.etat != Auto::ecoute && p.autoReglage.etat != Auto::traitement; },
                                     20000));
}

// What the window shows in the zone against the in-process editor's render.
void memeAffichage (const juce::Image& capture, ConsoleProcessor& p, juce::Rectangle<int> zone, const juce::String& nom)
{
    const auto rendu = fenetre::rendre (p);
    const int differents = fenetre::pixelsDifferents (capture, rendu, zone, 24);
    EXPECT_LE (differents, zone.getWidth() * zone.getHeight() / 200) << nom << ": the window differs from the render";
    if (differents > zone.getWidth() * zone.getHeight() / 200)
    {
        fenetre::garder (capture, nom + "-capture");
        fenetre::garder (rendu, nom + "-rendu");
    }
}

class EnFenetreAuto : public fenetre::EnFenetre
{
protected:
    void SetUp() override
    {
        EnFenetre::SetUp();
        if (! IsSkipped())
            ASSERT_TRUE (autoConstruit()) << "the editor has no Auto button";
    }
};

TEST_F (EnFenetreAuto, EcouteProposeAppliqueEtDefait)
{
    auto hote = fenetre::ouvrir ({ "--signal", piste, "--piste", nomPiste });
    ASSERT_NE (hote, nullptr);
    const auto auto_ = hote->zone.getPosition() + centreAuto;

    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    juce::AudioProcessor::TrackProperties proprietes;
    proprietes.name = nomPiste;
    p.updateTrackProperties (proprietes);
    const auto avant = textesParametres (p);
    ecouterEnProcessus (p);
    ASSERT_EQ (p.autoReglage.etat.load(), (int) Auto::applique) << texteAuto (p);
    const auto propose = textesParametres (p);
    std::cout << "proposal: " << texteAuto (p) << std::endl;

    juce::Thread::sleep (300);
    const int clic = hote->lignes().size();
    fenetre::cliquer (auto_);
    // Six seconds of listening, then the analysis.
    ASSERT_TRUE (hote->attendre ("value ", 20000).has_value()) << hote->sortie();
    hote->lirePendant (600);

    int changes = 0;
    for (const auto& [nom, texte] : propose)
    {
        const auto vu = fenetre::gestes (*hote, nom, clic);
        EXPECT_EQ (vu.horsGeste, 0) << nom;
        EXPECT_LE (vu.ouvertsMax, 1) << nom;
        EXPECT_EQ (vu.debuts, vu.fins) << nom;
        if (texte != avant.at (nom))
        {
            ++changes;
            EXPECT_EQ (vu.avecValeur, 1) << nom;
            EXPECT_EQ (vu.dernierTexte, texte) << nom << "\n" << hote->sortie();
        }
    }
    EXPECT_GT (changes, 0);
    auto capture = fenetre::capturer (*hote, "applique");
    memeAffichage (capture, p, zoneStatut, "statut-applique");
    memeAffichage (capture, p, zoneLibelle, "auto-applique");

    // The second click puts every value back.
    const int retour = hote->lignes().size();
    fenetre::cliquer (auto_);
    ASSERT_TRUE (hote->attendre ("end ", 5000).has_value()) << hote->sortie();
    hote->lirePendant (500);
    for (const auto& [nom, texte] : avant)
        if (propose.at (nom) != texte)
        {
            const auto vu = fenetre::gestes (*hote, nom, retour);
            EXPECT_EQ (vu.avecValeur, 1) << nom;
            EXPECT_EQ (vu.dernierTexte, texte) << nom;
            EXPECT_LE (vu.ouvertsMax, 1) << nom;
        }
    p.autoReglage.cliquer (p.parametres);
    EXPECT_EQ (textesParametres (p), avant);
    capture = fenetre::capturer (*hote, "remis");
    memeAffichage (capture, p, zoneStatut, "statut-remis");
    memeAffichage (capture, p, zoneLibelle, "auto-remis");
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

// The proposal lands while the user holds a drag on MID's centre: the host
// sees one gesture on Mid Gain, the drag's, from press to release, with the
// drag's values before and after the proposal; every other parameter of the
// proposal gets its own gesture, and the status box says Mid Gain was left
// to the user's hand, as the same request says it in this process.
TEST_F (EnFenetreAuto, PropositionPendantUnGlisser)
{
    auto hote = fenetre::ouvrir ({ "--signal", piste, "--piste", nomPiste });
    ASSERT_NE (hote, nullptr);
    const auto origine = hote->zone.getPosition();
    const juce::Point<int> centreMid { 88 + 62, 330 + 64 };

    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    juce::AudioProcessor::TrackProperties proprietes;
    proprietes.name = nomPiste;
    p.updateTrackProperties (proprietes);
    auto& gainMedium = *p.parametres.getParameter ("gainMedium");
    gainMedium.beginChangeGesture();
    ecouterEnProcessus (p);
    gainMedium.endChangeGesture();
    ASSERT_EQ (p.autoReglage.etat.load(), (int) Auto::applique) << texteAuto (p);
    EXPECT_TRUE (texteAuto (p).endsWith (texteUtf8 (". Mid Gain laissé tel quel : tu le tenais."))) << texteAuto (p);

    juce::Thread::sleep (300);
    const int clic = hote->lignes().size();
    fenetre::cliquer (origine + centreAuto);
    juce::Thread::sleep (300);
    fenetre::appuyer (origine + centreMid);
    fenetre::tirer (origine + centreMid, origine + centreMid - juce::Point<int> { 0, 12 });

    // Six seconds of listening, then the analysis; the proposal ends with
    // the output.
    const auto finProposition = hote->attendre ("end \"Output\"", 25000);
    fenetre::tirer (origine + centreMid - juce::Point<int> { 0, 12 }, origine + centreMid - juce::Point<int> { 0, 30 });
    fenetre::relacher();
    hote->lirePendant (600);
    ASSERT_TRUE (finProposition.has_value()) << hote->sortie();

    const auto journal = juce::StringArray (hote->lignes().begin() + clic, hote->lignes().size() - clic);
    std::cout << "the host's log from the click on Auto:\n" << journal.joinIntoString ("\n") << std::endl;

    const auto mid = fenetre::gestes (*hote, "Mid Gain", clic);
    EXPECT_EQ (mid.debuts, 1);
    EXPECT_EQ (mid.fins, 1);
    EXPECT_EQ (mid.ouvertsMax, 1);
    EXPECT_EQ (mid.horsGeste, 0);
    EXPECT_EQ (mid.avecValeur, 1);
    // The drag moved the gain on both sides of the proposal.
    const int debutPropo = journal.indexOf ("begin \"High Pass\"");
    const int finPropo = journal.indexOf ("end \"Output\"");
    ASSERT_GE (debutPropo, 0);
    int avant = 0, apres = 0;
    for (int i = 0; i < journal.size(); ++i)
        if (journal[i].startsWith ("value \"Mid Gain\""))
        {
            avant += i < debutPropo ? 1 : 0;
            apres += i > finPropo ? 1 : 0;
        }
    EXPECT_GT (avant, 0);
    EXPECT_GT (apres, 0);
    for (int i = debutPropo; i <= finPropo; ++i)
        EXPECT_FALSE (journal[i].contains ("\"Mid Gain\"")) << journal[i];

    for (auto* parametre : p.getParameters())
    {
        const auto nom = parametre->getName (128);
        const auto vu = fenetre::gestes (*hote, nom, clic);
        EXPECT_LE (vu.ouvertsMax, 1) << nom;
        EXPECT_EQ (vu.debuts, vu.fins) << nom;
        EXPECT_EQ (vu.horsGeste, 0) << nom;
    }

    memeAffichage (fenetre::capturer (*hote, "glisser"), p, zoneStatut, "statut-glisser");
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

// Clicks in states where nothing is proposed: the window shows the request's
// state and text as the same clicks give them in this process, and the host
// receives no value.
struct Clics
{
    const char* nom;
    std::vector<const char*> arguments; // plain texts: the test registry outlives the leak counters
    int clics;
    bool prepare;
    const char* texte; // the status text the clicks leave
};

class EnFenetreAutoSansProposition : public EnFenetreAuto, public testing::WithParamInterface<Clics>
{
};

TEST_P (EnFenetreAutoSansProposition, LaFenetreMontreLEtatEtLeTexte)
{
    const auto& c = GetParam();
    auto hote = fenetre::ouvrir (juce::StringArray (c.arguments.data(), (int) c.arguments.size()));
    ASSERT_NE (hote, nullptr);
    juce::Thread::sleep (300);
    const int depart = hote->lignes().size();
    for (int i = 0; i < c.clics; ++i)
    {
        fenetre::cliquer (hote->zone.getPosition() + centreAuto);
        juce::Thread::sleep (700);
    }
    const auto capture = fenetre::capturer (*hote, c.nom);

    ConsoleProcessor p;
    if (c.prepare)
        fenetre::preparerCommeLHote (p);
    for (int i = 0; i < c.clics; ++i)
        p.autoReglage.cliquer (p.parametres);
    EXPECT_EQ (texteAuto (p), juce::String::fromUTF8 (c.texte));
    memeAffichage (capture, p, zoneStatut, juce::String (c.nom) + "-statut");
    memeAffichage (capture, p, zoneLibelle, juce::String (c.nom) + "-auto");

    hote->lirePendant (200);
    for (int i = depart; i < hote->lignes().size(); ++i)
        EXPECT_FALSE (hote->lignes()[i].startsWith ("value ")) << hote->lignes()[i];
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

INSTANTIATE_TEST_SUITE_P (
    Auto, EnFenetreAutoSansProposition,
    testing::Values (Clics { "ArretPendantLEcoute", { "--signal", piste }, 2, true, "Auto arrêté." },
                     Clics { "HoteArreteLanceLaLecture", {}, 1, true, "" },
                     Clics { "PluginPasPrepare", { "--sans-audio" }, 1, false,
                             "Auto : le plugin n'est pas encore prêt : relance la lecture." }),
    [] (const testing::TestParamInfo<Clics>& i) { return std::string (i.param.nom); });
} // namespace
