/*
 * Drives the gain knob and the MIC / LINE switch with a synthetic mouse and checks the parameter
 * value, the gestures the host hears of and the picture. Each fixture owns a processor, a journal
 * of its gestures, the widget and a mouse acting on that widget. Changes from the host side go
 * through reglerParHote, and the journal is emptied afterwards where only the mouse's own gestures
 * should show. A gesture reads as "debut", its values, then "fin"; a press on the knob that
 * changes nothing leaves the pair without a value.
 */
#include "editor/Dessin.h"
#include "editor/widgets/BoutonGain.h"
#include "editor/widgets/SelecteurMicLigne.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Geste.h"
#include "tests/editor/widgets/EssaiWidgets.h"
#include "tests/commun/RenduReference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Journal = std::vector<std::string>;

// Where the text of step i sits: 56 px from the knob centre (95, 70) at
// its angle, the box 12 px high from 5 px above that point.
juce::Point<float> libelleGain (bool micro, int i)
{
    // Steps are 5 dB apart: 13 of them from 20 to 80 for MIC, 7 from -10 to 20 for LINE.
    const int n = micro ? 13 : 7;
    const float etendue = juce::degreesToRadians (micro ? 270.0f : 200.0f);
    // The steps spread evenly about angle 0. LINE step 2 (0 dB) is at 2 x 200 / 6 - 100 = -33.3
    // degrees, MIC step 8 (60 dB) at 8 x 270 / 12 - 135 = 45 degrees.
    const auto p = pointSurCercle ({ 95.0f, 70.0f }, (float) i * etendue / (float) (n - 1) - etendue / 2.0f, 56.0f);
    // The box runs from 5 px above the point to 7 px below it, so its middle is 1 px lower.
    return { p.x, p.y + 1.0f };
}

const juce::Point<float> surLeBouton { 95.0f, 70.0f };

// The processor comes first because the journal and the knob are built on it, and members are
// destroyed in reverse order. The knob is held by pointer so that a test can destroy it in the
// middle of a drag.
struct EssaiGain : public ::testing::Test
{
    // This width puts the knob centre at x = 95, as surLeBouton and libelleGain assume.
    EssaiGain()
    {
        bouton->setSize (190, 146);
    }

    // Selects the input, then sets the gain of that input only; the other gain keeps its value.
    // The journal is emptied last, which removes these host changes from what the test will
    // compare.
    void regler (bool micro, float gain)
    {
        reglerParHote (p.parametres, "entree", micro ? 1.0f : 0.0f);
        reglerParHote (p.parametres, micro ? "gainMicro" : "gainLigne", gain);
        journal.vider();
    }

    float valeur (const char* id) { return p.parametres.getRawParameterValue (id)->load(); }

    ConsoleProcessor p;
    JournalGestes journal { p };
    std::unique_ptr<ConsoleEditor::BoutonGain> bouton = std::make_unique<ConsoleEditor::BoutonGain> (p.parametres);
    Souris souris { *bouton };
};

// One row: start from depart on the MIC or LINE scale, run geste, then expect the value attendu
// and exactly the entries vu, in that order. An empty vu means that no gesture may open at all.
struct CasGain
{
    const char* nom;
    bool micro;
    float depart;
    std::function<void (Souris&)> geste;
    float attendu;
    Journal vu;
};

// A click on a label sets its step, but opens no gesture if that step is already in place. Wheel
// moves of 0.2 and 0.3 both give one step, 0.005 is ignored, and at the end of the scale nothing
// opens. A double click returns to the default, 0 for LINE and 40 for MIC, in a gesture of its own
// after those of the clicks that form it.
TEST_F (EssaiGain, ReglesDeLaSouris)
{
    // In a drag, 16 px to the right or upwards is one step, and the total is rounded to the
    // nearest step, halves to even: 8 px is 0.5 and gives 0, 24 px is 1.5 and gives 2 steps, so 10
    // dB. Equal moves right and down cancel out. The gain stops at the ends of the scale: 400 px
    // up is 25 steps, yet LINE stays at 20.
    const CasGain cas[] = {
        { "clic sur +10", false, 0, [] (Souris& s) { s.cliquer (libelleGain (false, 4)); }, 10,
          { "gainLigne debut", "gainLigne 10", "gainLigne fin" } },
        { "clic sur le cran en place", false, 0, [] (Souris& s) { s.cliquer (libelleGain (false, 2)); }, 0, {} },
        { "clic sur 60 en MIC", true, 40, [] (Souris& s) { s.cliquer (libelleGain (true, 8)); }, 60,
          { "gainMicro debut", "gainMicro 60", "gainMicro fin" } },
        { "appui sans bouger", false, 5, [] (Souris& s) { s.cliquer (surLeBouton); }, 5,
          { "gainLigne debut", "gainLigne fin" } },
        { "appui hors des libellés et du bouton", false, 5, [] (Souris& s) { s.cliquer ({ 10.0f, 140.0f }); }, 5,
          { "gainLigne debut", "gainLigne fin" } },
        { "8 px à droite: un demi-cran, rien", false, 0,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (8, 0); s.relacher(); }, 0,
          { "gainLigne debut", "gainLigne fin" } },
        { "24 px à droite: deux crans", false, 0,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (24, 0); s.relacher(); }, 10,
          { "gainLigne debut", "gainLigne 10", "gainLigne fin" } },
        { "16 px à droite et 16 en bas s'annulent", false, 0,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (16, 16); s.relacher(); }, 0,
          { "gainLigne debut", "gainLigne fin" } },
        { "pas à pas vers le haut puis retour", false, 0,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (0, -16); s.glisser (0, -20); s.glisser (0, -40); // 2.5 steps: 2, halves to even
             // Offsets count from the press point, so (0, 0) brings back the starting gain. -16
             // gives 5, -20 is 1.25 steps and changes nothing, -40 gives 10. The whole drag is one
             // gesture with three values.
             s.glisser (0, 0); s.relacher(); }, 0,
          { "gainLigne debut", "gainLigne 5", "gainLigne 10", "gainLigne 0", "gainLigne fin" } },
        { "LINE tout en haut", false, 0,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (0, -400); s.relacher(); }, 20,
          { "gainLigne debut", "gainLigne 20", "gainLigne fin" } },
        { "LINE tout en bas", false, 0,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (-50, 400); s.relacher(); }, -10,
          { "gainLigne debut", "gainLigne -10", "gainLigne fin" } },
        { "MIC tout en haut", true, 40,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (400, -400); s.relacher(); }, 80,
          { "gainMicro debut", "gainMicro 80", "gainMicro fin" } },
        { "MIC tout en bas", true, 40,
          [] (Souris& s) { s.appuyer (surLeBouton); s.glisser (0, 400); s.relacher(); }, 20,
          { "gainMicro debut", "gainMicro 20", "gainMicro fin" } },
        { "molette vers le haut", false, 0, [] (Souris& s) { s.molette (surLeBouton, 0.2f); }, 5,
          { "gainLigne debut", "gainLigne 5", "gainLigne fin" } },
        { "molette vers le bas en MIC", true, 40, [] (Souris& s) { s.molette (surLeBouton, -0.2f); }, 35,
          { "gainMicro debut", "gainMicro 35", "gainMicro fin" } },
        { "molette à gauche compte vers le haut", false, 0, [] (Souris& s) { s.molette (surLeBouton, 0.05f, -0.3f); }, 5,
          { "gainLigne debut", "gainLigne 5", "gainLigne fin" } },
        { "molette trop faible", false, 0, [] (Souris& s) { s.molette (surLeBouton, 0.005f); }, 0, {} },
        { "molette au cran du haut", false, 20, [] (Souris& s) { s.molette (surLeBouton, 1.0f); }, 20, {} },
        { "molette au cran du bas", true, 20, [] (Souris& s) { s.molette (surLeBouton, -1.0f); }, 20, {} },
        { "double clic en LINE", false, 15, [] (Souris& s) { s.doubleCliquer (surLeBouton); }, 0,
          { "gainLigne debut", "gainLigne fin", "gainLigne debut", "gainLigne fin",
            "gainLigne debut", "gainLigne 0", "gainLigne fin" } },
        { "double clic en MIC, pendant l'appui", true, 60, [] (Souris& s) { s.doubleCliquerPendantAppui (surLeBouton); }, 40,
          { "gainMicro debut", "gainMicro fin", "gainMicro debut", "gainMicro fin",
            "gainMicro debut", "gainMicro 40", "gainMicro fin" } },
        { "double clic sur un libellé", false, 0, [] (Souris& s) { s.doubleCliquer (libelleGain (false, 4)); }, 0,
          { "gainLigne debut", "gainLigne 10", "gainLigne fin",
            "gainLigne debut", "gainLigne 0", "gainLigne fin" } },
        { "double clic sur un libellé, pendant l'appui", true, 40,
          [] (Souris& s) { s.doubleCliquerPendantAppui (libelleGain (true, 0)); }, 40,
          { "gainMicro debut", "gainMicro 20", "gainMicro fin",
            "gainMicro debut", "gainMicro 40", "gainMicro fin" } },
    };

    for (const auto& c : cas)
    {
        SCOPED_TRACE (c.nom);
        regler (c.micro, c.depart);
        c.geste (souris);
        EXPECT_EQ (valeur (c.micro ? "gainMicro" : "gainLigne"), c.attendu);
        EXPECT_EQ (journal.evenements(), c.vu);
        // The rows share one knob, so a gesture left open here would spill into the next row.
        EXPECT_FALSE (bouton->glisse.ouvert());
    }
    EXPECT_EQ (journal.ouverts(), 0);
    EXPECT_EQ (journal.fautes(), Journal {});
}

// survolCran is -1 when no label is under the pointer. The points 37.5 and 38.5 px from the centre
// lie on either side of the knob's edge. The LINE labels apply because a new processor starts on
// LINE. Hovering must leave the journal empty.
TEST_F (EssaiGain, SurvolDesCransEtDuBouton)
{
    struct Cas
    {
        juce::Point<float> point;
        int cran;
        bool surBouton;
    };
    const Cas cas[] = {
        { surLeBouton, -1, true },
        { { 95.0f + 37.5f, 70.0f }, -1, true },
        { { 95.0f + 38.5f, 70.0f }, -1, false },
        { libelleGain (false, 0), 0, false },
        { libelleGain (false, 6), 6, false },
        { { 5.0f, 140.0f }, -1, false },
    };
    for (const auto& c : cas)
    {
        souris.deplacer (c.point);
        EXPECT_EQ (bouton->survolCran, c.cran) << c.point.toString();
        EXPECT_EQ (bouton->survolBouton, c.surBouton) << c.point.toString();
    }
    souris.sortir();
    EXPECT_EQ (bouton->survolCran, -1);
    EXPECT_FALSE (bouton->survolBouton);
    EXPECT_EQ (journal.evenements(), Journal {});
}

TEST_F (EssaiGain, LibellesQuiSeChevauchent)
{
    // At the top of the MIC scale the hit areas of neighbouring labels
    // overlap: the hover highlights the higher step, and the press selects
    // that same step.
    regler (true, 40);
    // Steps 5 and 6 are 45 and 50 dB, at -22.5 and 0 degrees; the pointer goes midway between
    // their labels.
    const auto a = libelleGain (true, 5), b = libelleGain (true, 6);
    const juce::Point<float> entre ((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
    souris.deplacer (entre);
    ASSERT_EQ (bouton->survolCran, 6);
    souris.cliquer (entre);
    EXPECT_EQ (valeur ("gainMicro"), 50.0f);
    EXPECT_EQ (journal.evenements(), (Journal { "gainMicro debut", "gainMicro 50", "gainMicro fin" }));

    // Step 5 is now the one in place. A press that took the lower label would find nothing to
    // change and leave the gain at 45.
    regler (true, 45);
    souris.cliquer (entre);
    EXPECT_EQ (valeur ("gainMicro"), 50.0f);
}

TEST_F (EssaiGain, EntreeChangeePendantLeGlisser)
{
    // Automation switches to MIC in the middle of a LINE drag: the LINE
    // gesture ends then, the MIC gain is not touched, and nothing ends
    // that never began.
    regler (false, 0);
    souris.appuyer (surLeBouton);
    souris.glisser (16, 0);
    reglerParHote (p.parametres, "entree", 1.0f);
    // On LINE this would be three steps. The gesture is over by now, so neither gain moves and the
    // release adds no second end.
    souris.glisser (48, 0);
    souris.relacher();
    // The host's own change shows as a bare value, without begin or end, and comes after the end
    // of the LINE gesture.
    EXPECT_EQ (journal.evenements(), (Journal { "gainLigne debut", "gainLigne 5", "gainLigne fin", "entree 1" }));
    EXPECT_EQ (valeur ("gainLigne"), 5.0f);
    // 40 is the MIC default, untouched because regler set only the LINE gain.
    EXPECT_EQ (valeur ("gainMicro"), 40.0f);
    EXPECT_EQ (journal.fautes(), Journal {});
}

TEST_F (EssaiGain, FermeEnPleinGlisser)
{
    regler (true, 40);
    souris.appuyer (surLeBouton);
    souris.glisser (0, -16);
    // Destroying the knob must end the open gesture, or the host would go on treating the
    // parameter as held. The mouse was built on this knob, so the test makes no further use of it.
    bouton.reset();
    EXPECT_EQ (journal.evenements(), (Journal { "gainMicro debut", "gainMicro 45", "gainMicro fin" }));
    EXPECT_EQ (journal.ouverts(), 0);
}

TEST_F (EssaiGain, EchelleSuitLEntree)
{
    regler (false, 15);
    EXPECT_FALSE (bouton->micro);
    // (15 + 10) / 5 = 5 on LINE. After the switch the MIC default of 40 gives (40 - 20) / 5 = 4.
    EXPECT_EQ (bouton->cranActuel(), 5);
    reglerParHote (p.parametres, "entree", 1.0f);
    EXPECT_TRUE (bouton->micro);
    EXPECT_EQ (bouton->cranActuel(), 4);
    EXPECT_EQ (valeur ("gainLigne"), 15.0f);

    // Between two steps the nearest is shown, halves to even; values off
    // the scale at its ends.
    const std::pair<float, int> entreDeux[] = { { 22.5f, 0 }, { 27.5f, 2 }, { 42.4f, 4 }, { 5.0f, 0 }, { 95.0f, 12 } };
    for (auto [gain, cran] : entreDeux)
    {
        // 22.5 is 0.5 steps above 20 and shows step 0, 27.5 is 1.5 and shows 2, 42.4 is 4.48 and
        // shows 4. 5 lies below the scale and 95 above it, so they show its first and last steps.
        bouton->suivreGainMicro (gain);
        EXPECT_EQ (bouton->cranActuel(), cran) << gain;
    }
}

TEST_F (EssaiGain, RenduDesPositions)
{
    Plaque plaque (*bouton);
    regler (false, 0);
    verifierRendu (rendreComposant (plaque), "BoutonGain-line-0");
    regler (false, -10);
    verifierRendu (rendreComposant (plaque), "BoutonGain-line-moins10");
    regler (false, 20);
    verifierRendu (rendreComposant (plaque), "BoutonGain-line-plus20");
    regler (true, 40);
    verifierRendu (rendreComposant (plaque), "BoutonGain-mic-40");
    regler (true, 80);
    verifierRendu (rendreComposant (plaque), "BoutonGain-mic-80");
    // Automation between two steps: step 40 lit, "MIC 42 dB".
    bouton->suivreGainMicro (42.4f);
    verifierRendu (rendreComposant (plaque), "BoutonGain-mic-42");
}

TEST_F (EssaiGain, RenduDuSurvol)
{
    Plaque plaque (*bouton);
    regler (false, 5);
    souris.deplacer (surLeBouton);
    verifierRendu (rendreComposant (plaque), "BoutonGain-survol-bouton");
    // 5 dB is step 3, so the hovered step 5 is not the selected one. The pointer goes straight
    // from the knob to the label, and the knob must lose its highlight.
    souris.deplacer (libelleGain (false, 5));
    verifierRendu (rendreComposant (plaque), "BoutonGain-survol-cran");
}

TEST_F (EssaiGain, LHoteDeplaceLeBouton)
{
    Plaque plaque (*bouton);
    regler (false, 0);
    // Values set from another thread reach the knob through the message loop and may arrive one at
    // a time, so the wait asks for both before the picture is taken.
    reglerParHoteDepuisUnFil (p.parametres, "entree", 1.0f);
    reglerParHoteDepuisUnFil (p.parametres, "gainMicro", 65.0f);
    ASSERT_TRUE (pomperJusqua ([&] { return bouton->micro && bouton->gainMicro == 65.0f; }));
    verifierRendu (rendreComposant (plaque), "BoutonGain-hote-mic-65");

    // On the message thread the knob has followed by the time the call returns, so nothing needs
    // pumping.
    reglerParHote (p.parametres, "entree", 0.0f);
    reglerParHote (p.parametres, "gainLigne", -5.0f);
    EXPECT_FALSE (bouton->micro);
    verifierRendu (rendreComposant (plaque), "BoutonGain-hote-line-moins5");

    // The network's "regler" sets a value as one gesture on the message
    // thread: the knob follows at once.
    journal.vider();
    reglerEnGeste (*p.parametres.getParameter ("gainLigne"), 10.0f);
    EXPECT_EQ (bouton->cranActuel(), 4);
    verifierRendu (rendreComposant (plaque), "BoutonGain-reseau-line-plus10");
    EXPECT_EQ (journal.evenements(), (Journal { "gainLigne debut", "gainLigne 10", "gainLigne fin" }));
}

TEST_F (EssaiGain, SurvolOublieQuandLEchelleChange)
{
    regler (false, 0);
    souris.deplacer (libelleGain (false, 3));
    ASSERT_EQ (bouton->survolCran, 3);
    // Step 3 is 5 dB at the top of the arc on LINE, but 35 dB further left on MIC. A highlight
    // kept across the change would mark a label the pointer is not on.
    reglerParHote (p.parametres, "entree", 1.0f);
    EXPECT_EQ (bouton->survolCran, -1);
}

// ---- MIC / LINE ----

struct EssaiSelecteur : public ::testing::Test
{
    // The coordinates in the tests below hold for this size, with MIC above LINE.
    EssaiSelecteur()
    {
        selecteur.setSize (62, 74);
    }

    ConsoleProcessor p;
    JournalGestes journal { p };
    ConsoleEditor::SelecteurMicLigne selecteur { p.parametres };
    Souris souris { selecteur };
};

// The place of the release decides, so a press on LINE released on MIC chooses MIC. Releasing on
// the choice already made opens no gesture. The release accepts a margin around the hover areas:
// MIC, which ends at y = 32, still takes 34.5 but not 35, and LINE, which starts at 42, takes 39
// but not 38.9.
TEST_F (EssaiSelecteur, ReglesDeLaSouris)
{
    struct Cas
    {
        const char* nom;
        float depart;
        juce::Point<float> appui, relache;
        float attendu;
        Journal vu;
    };
    const Cas cas[] = {
        { "MIC", 0, { 30, 15 }, { 30, 15 }, 1, { "entree debut", "entree 1", "entree fin" } },
        { "MIC déjà choisi", 1, { 30, 15 }, { 30, 15 }, 1, {} },
        { "LINE", 1, { 30, 55 }, { 30, 55 }, 0, { "entree debut", "entree 0", "entree fin" } },
        { "bord agrandi de MIC", 0, { 30, 15 }, { -0.5f, 34.5f }, 1, { "entree debut", "entree 1", "entree fin" } },
        { "bord agrandi de LINE", 1, { 30, 15 }, { 62.5f, 39.0f }, 0, { "entree debut", "entree 0", "entree fin" } },
        { "dans l'écart", 0, { 30, 15 }, { 30, 35 }, 0, {} },
        { "dans l'écart, en bas", 1, { 30, 55 }, { 30, 38.9f }, 1, {} },
        { "hors des boutons", 0, { 30, 15 }, { 63.5f, 15 }, 0, {} },
        { "appui sur LINE, relâché sur MIC", 0, { 30, 55 }, { 30, 15 }, 1, { "entree debut", "entree 1", "entree fin" } },
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE (c.nom);
        reglerParHote (p.parametres, "entree", c.depart);
        journal.vider();
        souris.appuyer (c.appui);
        EXPECT_EQ (journal.evenements(), Journal {}) << "nothing at mouse-down";
        souris.relacher (c.relache);
        EXPECT_EQ (p.parametres.getRawParameterValue ("entree")->load(), c.attendu);
        EXPECT_EQ (journal.evenements(), c.vu);
        EXPECT_EQ (selecteur.micro, c.attendu > 0.5f);
    }
    EXPECT_EQ (journal.fautes(), Journal {});
}

TEST_F (EssaiSelecteur, Survol)
{
    // Hover uses the exact areas: x from 2 to 60, y from 2 to 32 for MIC and from 42 to 72 for
    // LINE. Low edges belong to the button and high edges do not, so (2, 2) hits and y = 32
    // misses.
    const std::pair<juce::Point<float>, int> cas[] = {
        { { 30, 15 }, 0 }, { { 2, 2 }, 0 }, { { 59.9f, 31.9f }, 0 }, { { 30, 32 }, -1 }, { { 1.9f, 15 }, -1 },
        { { 30, 42 }, 1 }, { { 30, 71.9f }, 1 }, { { 30, 72 }, -1 }, { { 60, 50 }, -1 },
    };
    for (auto [point, bouton] : cas)
    {
        souris.deplacer (point);
        EXPECT_EQ (selecteur.survol, bouton) << point.toString();
    }
    souris.deplacer ({ 30, 50 });
    souris.sortir();
    EXPECT_EQ (selecteur.survol, -1);
}

TEST_F (EssaiSelecteur, RenduEtLampes)
{
    Plaque plaque (selecteur);
    reglerParHote (p.parametres, "entree", 0.0f);
    auto image = rendreComposant (plaque);
    verifierRendu (image, "Selecteur-line");
    // The lit lamp in its colour, the other at 0.3125 of it.
    EXPECT_EQ (image.getPixelAt (13, 57).getARGB(), 0xfff3cf7fu);
    // The lit red, green and blue are 224, 72 and 58; times 0.3125 and cut to whole numbers they
    // give 70, 22 and 18, or 0x46, 0x16 and 0x12.
    EXPECT_EQ (image.getPixelAt (13, 17).getARGB(), 0xff461612u);

    reglerParHoteDepuisUnFil (p.parametres, "entree", 1.0f);
    ASSERT_TRUE (pomperJusqua ([&] { return selecteur.micro; }));
    image = rendreComposant (plaque);
    verifierRendu (image, "Selecteur-mic");
    EXPECT_EQ (image.getPixelAt (13, 17).getARGB(), 0xffe0483au);
    EXPECT_EQ (image.getPixelAt (13, 57).getARGB(), 0xff4b4027u);

    // The pointer is on LINE while MIC is chosen, so the hover look falls on the unlit button.
    souris.deplacer ({ 30, 55 });
    verifierRendu (rendreComposant (plaque), "Selecteur-survol-line");
}
} // namespace
