#include "editor/Textes.h"
#include "editor/widgets/Commutateur.h"
#include "processor/ConsoleProcessor.h"
#include "tests/commun/RenduReference.h"
#include "tests/editor/widgets/ScriptSouris.h"

#include <gtest/gtest.h>

// The HIGH PASS switch as the editor builds it (124 × 64): centre (62, 38),
// labels at radius 31 every 55° from −110°. Label anchors: OFF (32.9, 48.6),
// 50 (36.6, 20.2), 80 (62, 7), 160 (87.4, 20.2), 300 (91.1, 48.6); the
// knob's centre lies outside every label.
namespace
{
class CommutateurPasseHaut : public testing::Test
{
protected:
    CommutateurPasseHaut()
    {
        commutateur->setSize (124, 64);
    }

    void regler (float position) { reglerParHote (p.parametres, "passeHaut", position); }

    ConsoleProcessor p;
    std::unique_ptr<ConsoleEditor::Commutateur> commutateur =
        creerCommutateur (*p.parametres.getParameter ("passeHaut"), tableauDeTextes ({ "OFF", "50", "80", "160", "300" }));
    Souris souris { *commutateur };
};

TEST_F (CommutateurPasseHaut, Construction)
{
    EXPECT_EQ (commutateur->libelles.joinIntoString (" "), "OFF 50 80 160 300");
    EXPECT_EQ (commutateur->index, 0);
    EXPECT_EQ (commutateur->survol, -1);
    EXPECT_FALSE (commutateur->glisse.ouvert());
    EXPECT_EQ (commutateur->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    regler (3.0f);
    auto autre = creerCommutateur (*p.parametres.getParameter ("passeHaut"), tableauDeTextes ({ "OFF", "50", "80", "160", "300" }));
    EXPECT_EQ (autre->index, 3) << "the initial update gives the current value";
}

struct CasSouris
{
    float depart;      // position set by the host first
    const char* script;
    int index;         // position afterwards
    int survol;        // hovered label afterwards
    const char* hote;  // what the host saw of passeHaut
};

TEST_F (CommutateurPasseHaut, ReglesDeLaSouris)
{
    const CasSouris cas[] = {
        // A click on a label chooses it; on the current one, nothing is sent.
        { 0, "clic 62 7", 2, -1, "( 2 )" },
        { 2, "clic 62 7", 2, -1, "" },
        { 0, "clic 91 49", 4, -1, "( 4 )" },
        // Drags: 20 px right or up per position, rounded with ties to even.
        { 0, "appui 62 38, glisse 0 -10, relache", 0, -1, "( )" },
        { 0, "appui 62 38, glisse 0 -20, glisse 0 -30, relache", 2, -1, "( 1 2 )" },
        { 0, "appui 62 38, glisse 30 0, relache", 2, -1, "( 2 )" },
        { 1, "appui 62 38, glisse 20 20, relache", 1, -1, "( )" },
        { 3, "appui 62 38, glisse 0 -238, relache", 4, -1, "( 4 )" },
        { 1, "appui 62 38, glisse 0 200, relache", 0, -1, "( 0 )" },
        { 2, "appui 62 38, glisse -40 0, glisse 20 0, relache", 3, -1, "( 0 3 )" },
        // A press outside the labels released without moving: an empty gesture.
        { 2, "appui 2 2, relache", 2, -1, "( )" },
        // Dragging from a label moves nothing.
        { 2, "appui 62 7, glisse 0 -60, relache", 2, -1, "" },
        // The wheel: one position per step, nothing past either end.
        { 0, "bas 62 38", 0, -1, "" },
        { 0, "haut 62 38", 1, -1, "( 1 )" },
        { 4, "haut 62 38", 4, -1, "" },
        { 2, "bas 62 38, bas 62 38", 0, -1, "( 1 ) ( 0 )" },
        { 2, "molette 62 38 0.3 0.1", 1, -1, "( 1 )" },
        { 2, "molette 62 38 -0.3 0.1", 3, -1, "( 3 )" },
        { 2, "molette 62 38 0 0.005", 2, -1, "" },
        // A double click anywhere returns to OFF; a drag opened by its
        // second press is closed first, in either order of the events.
        { 3, "double 62 38", 0, -1, "( ) ( ) ( 0 )" },
        { 3, "double-appui 62 38", 0, -1, "( ) ( ) ( 0 )" },
        { 0, "double 62 38", 0, -1, "( ) ( )" },
        { 0, "double-appui 62 38", 0, -1, "( ) ( )" },
        { 3, "double 62 7", 0, -1, "( 2 ) ( 0 )" },
        { 3, "double-appui 62 7", 0, -1, "( 2 ) ( 0 )" },
        // The wheel during a drag ends the drag's gesture first; the rest of
        // the drag moves nothing.
        { 1, "appui 62 38, haut 62 38, relache", 2, -1, "( ) ( 2 )" },
        { 1, "appui 62 38, glisse 20 0, haut 82 38, glisse 60 0, relache", 3, -1, "( 2 ) ( 3 )" },
        // Hover: the label under the mouse, none over the knob, none after exit.
        { 0, "survol 62 7", 0, 2, "" },
        { 0, "survol 62 7, survol 62 38", 0, -1, "" },
        { 0, "survol 36 20, sortie", 0, -1, "" },
        { 0, "survol 62 -1", 0, 2, "" },
        { 0, "survol 62 -1.5", 0, -1, "" },
        // Where the hit areas of 50 and 80 (or 80 and 160) overlap, the press
        // chooses the label the hover highlights.
        { 0, "survol 50 15, clic 50 15", 2, 2, "( 2 )" },
        { 0, "survol 74 15, clic 74 15", 3, 3, "( 3 )" },
        { 0, "survol 40 15, clic 40 15", 1, 1, "( 1 )" },
    };
    for (const auto& c : cas)
    {
        regler (c.depart);
        souris.sortir();
        JournalGestes hote (p);
        jouerScript (souris, c.script);
        EXPECT_EQ (commutateur->index, c.index) << c.script;
        EXPECT_EQ (commutateur->survol, c.survol) << c.script;
        EXPECT_EQ (gestesDe (hote, "passeHaut"), c.hote) << c.script;
        EXPECT_EQ (gestesDeTous (hote), juce::String (c.hote).isEmpty() ? "" : "passeHaut: " + juce::String (c.hote))
            << c.script << ": no other parameter moves";
        EXPECT_TRUE (hote.fautes().empty()) << c.script;
        EXPECT_FALSE (commutateur->glisse.ouvert()) << c.script;
    }
}

TEST_F (CommutateurPasseHaut, DetruitPendantUnGlisserFermeLeGeste)
{
    JournalGestes hote (p);
    jouerScript (souris, "appui 62 38, glisse 0 -20");
    EXPECT_EQ (gestesDe (hote, "passeHaut"), "( 1");
    commutateur.reset();
    EXPECT_EQ (gestesDe (hote, "passeHaut"), "( 1 )");
    EXPECT_EQ (hote.ouverts(), 0);
}

TEST_F (CommutateurPasseHaut, ValeursHorsDesPositions)
{
    const struct { float valeur; int index; } cas[] = {
        { -3.0f, 0 }, { -0.5f, 0 }, { 0.0f, 0 }, { 1.49f, 1 }, { 2.5f, 2 }, { 3.5f, 4 }, { 4.0f, 4 }, { 9.0f, 4 },
    };
    for (const auto& c : cas)
    {
        commutateur->suivreParametre (c.valeur);
        EXPECT_EQ (commutateur->index, c.index) << c.valeur;
    }
}

// Automation written by the host's own thread reaches the switch on the
// message thread.
TEST_F (CommutateurPasseHaut, AutomationDepuisUnAutreFil)
{
    reglerParHoteDepuisUnFil (p.parametres, "passeHaut", 3.0f);
    EXPECT_EQ (commutateur->index, 0) << "not before the message thread runs";
    EXPECT_TRUE (pomperJusqua ([this] { return commutateur->index == 3; }));
}

TEST_F (CommutateurPasseHaut, FondDesLibelles)
{
    // Transparent render: the label backgrounds alone at a point clear of
    // the texts and ticks, left of each label.
    const auto fond = [this] (int i)
    {
        const juce::Point<int> points[] = { { 17, 49 }, { 21, 21 }, { 46, 8 }, { 72, 21 }, { 76, 49 } };
        return rendreComposant (*commutateur).getPixelAt (points[i].x, points[i].y).getARGB();
    };
    EXPECT_EQ (fond (0), 0x59000000u) << "OFF lit at the default";
    EXPECT_EQ (fond (2), 0u);
    jouerScript (souris, "survol 62 7");
    EXPECT_EQ (fond (2), 0x2e000000u);
    regler (2.0f);
    EXPECT_EQ (fond (2), 0x59000000u);
    EXPECT_EQ (fond (0), 0u);
}

TEST_F (CommutateurPasseHaut, RenduDesPositions)
{
    // The host moves the switch; each render shows the new position.
    Plaque plaque (*commutateur);
    const char* const noms[] = { "off", "50", "80", "160", "300" };
    for (int i = 0; i < 5; ++i)
    {
        regler ((float) i);
        verifierRendu (rendreComposant (plaque), juce::String ("commutateur_") + noms[i]);
    }
    regler (1.0f);
    jouerScript (souris, "survol 87 21");
    verifierRendu (rendreComposant (plaque), "commutateur_50_survol_160");
}
} // namespace
