// The faceplate driven with the mouse through the real plug-in in a real
// window: synthetic X input at points of the editor's fixed layout, and what
// the host receives.
#include "editor/ConsoleEditor.h"
#include "processor/ConsoleProcessor.h"
#include "tests/vst3/SaisieX11.h"
#include "tests/vst3/AideFenetre.h"

#include <functional>

namespace
{
using Point = juce::Point<int>;

struct Geste
{
    const char* nom;
    std::vector<const char*> reglages;                   // the state before the action
    std::function<void (Point origine)> action;          // in screen pixels from the editor's corner
    std::function<bool (const ConsoleEditor&)> construit; // the control the action needs exists
    const char* controle;
    const char* parametre;                               // the host's name of the parameter
    int changements;                                     // gestures that carry a value
    const char* texte;                                   // the value the host ends with
};

// Points in the editor, from its layout: each control's bounds plus the
// point inside it where the control's own geometry puts the target.
const Point centreGain { 36 + 95, 90 + 70 };        // the gain knob's centre
const Point cran50 { 36 + 95, 90 + 15 };            // MIC scale, step 6 (50 dB) at 0°, radius 56
const Point centreMid { 88 + 62, 330 + 64 };        // the MID centre knob
const Point curseurHigh { 96 + 50, 244 + 43 };      // centre of the HIGH slider's square
const Point boutonMic { 226 + 31, 126 + 17 };       // the MIC face
const Point centrePasseHaut { 34 + 62, 594 + 38 };  // the HIGH PASS knob
const Point boutonEq { 172 + 27, 596 + 25 };        // the EQ push button

const Geste gestesSouris[] = {
    { "GlisserLeGainDe48PixelsADroite", { "entree=Mic", "gainMicro=40" },
      [] (Point o) { fenetre::glisser (o + centreGain, o + centreGain + Point { 48, 0 }); },
      [] (const ConsoleEditor& e) { return e.boutonGain != nullptr; }, "ConsoleEditor::boutonGain", "Mic Gain", 1, "+55" },
    { "CliquerLeCran50", { "entree=Mic", "gainMicro=40" },
      [] (Point o) { fenetre::cliquer (o + cran50); },
      [] (const ConsoleEditor& e) { return e.boutonGain != nullptr; }, "ConsoleEditor::boutonGain", "Mic Gain", 1, "+50" },
    { "DeuxCransDeMoletteSurLeCentreMid", {},
      [] (Point o) { fenetre::molette (o + centreMid, true, 2); },
      [] (const ConsoleEditor& e) { return e.medium != nullptr; }, "ConsoleEditor::medium", "Mid Gain", 2, "+2" },
    { "DoubleClicSurHigh", { "gainAigu=5" },
      [] (Point o) { fenetre::cliquer (o + curseurHigh, 2); },
      [] (const ConsoleEditor& e) { return e.boutonAigu != nullptr; }, "ConsoleEditor::boutonAigu", "High Gain", 1, "0" },
    { "PresserMic", { "entree=Line" },
      [] (Point o) { fenetre::cliquer (o + boutonMic); },
      [] (const ConsoleEditor& e) { return e.selecteur != nullptr; }, "ConsoleEditor::selecteur", "Mic / Line", 1, "Mic" },
    { "TournerHighPassDe40PixelsVersLeHaut", { "passeHaut=0" },
      [] (Point o) { fenetre::glisser (o + centrePasseHaut, o + centrePasseHaut - Point { 0, 40 }); },
      [] (const ConsoleEditor& e) { return e.passeHaut != nullptr; }, "ConsoleEditor::passeHaut", "High Pass", 1, "80 Hz" },
    { "PresserEq", { "eq=1" },
      [] (Point o) { fenetre::cliquer (o + boutonEq); },
      [] (const ConsoleEditor& e) { return e.poussoirEq != nullptr; }, "ConsoleEditor::poussoirEq", "EQ In", 1, "Off" },
};

class EnFenetreSouris : public fenetre::EnFenetre, public testing::WithParamInterface<Geste>
{
};

TEST_P (EnFenetreSouris, LHoteVoitChaqueChangementEnUnGeste)
{
    const auto& g = GetParam();
    {
        ConsoleProcessor p;
        const std::unique_ptr<juce::AudioProcessorEditor> e (p.createEditorIfNeeded());
        const bool construit = g.construit (dynamic_cast<ConsoleEditor&> (*e));
        p.editorBeingDeleted (e.get());
        ASSERT_TRUE (construit) << g.controle << " is missing from the editor";
    }

    auto hote = fenetre::ouvrir (juce::StringArray (g.reglages.data(), (int) g.reglages.size()));
    ASSERT_NE (hote, nullptr);
    const int depart = hote->lignes().size();
    g.action (hote->zone.getPosition());

    // Until the last change has arrived and its gesture has ended (3 s at most).
    for (int i = 0; i < 30; ++i)
    {
        const auto vu = fenetre::gestes (*hote, g.parametre, depart);
        if (vu.avecValeur >= g.changements && vu.debuts == vu.fins && vu.dernierTexte == g.texte)
            break;
        hote->lirePendant (100);
    }
    hote->lirePendant (300);

    const auto vu = fenetre::gestes (*hote, g.parametre, depart);
    EXPECT_EQ (vu.avecValeur, g.changements) << hote->sortie();
    EXPECT_EQ (vu.dernierTexte, juce::String (g.texte)) << hote->sortie();
    EXPECT_EQ (vu.debuts, vu.fins) << hote->sortie();
    EXPECT_EQ (vu.horsGeste, 0) << hote->sortie();
    EXPECT_LE (vu.ouvertsMax, 1) << "gestures nested on one parameter\n" << hote->sortie();

    // Nothing else moved.
    for (const auto& l : juce::StringArray (hote->lignes().begin() + depart, hote->lignes().size() - depart))
        if (l.startsWith ("value "))
            EXPECT_TRUE (l.startsWith ("value \"" + juce::String (g.parametre) + "\"")) << l;
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

INSTANTIATE_TEST_SUITE_P (Faceplate, EnFenetreSouris, testing::ValuesIn (gestesSouris),
                          [] (const testing::TestParamInfo<Geste>& i) { return std::string (i.param.nom); });
} // namespace
