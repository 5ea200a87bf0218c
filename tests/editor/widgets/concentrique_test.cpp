/*
 * Exercises a double knob whose centre sets a gain and whose outer ring, with its labels, chooses
 * a frequency. Two builder functions make the mid and low versions on a real processor, and named
 * points give the centre, the ring, a label or empty space to aim at. Each mouse case sets both
 * parameters as the host, plays a gesture, then checks both values, the journal of host events and
 * the widget's own drag state. Further tests cover hover, destruction during a drag, an index
 * beyond the texts, pictures against references and changes made from a host thread.
 */
#include "editor/Dessin.h"
#include "editor/Textes.h"
#include "editor/widgets/Concentrique.h"
#include "processor/ConsoleProcessor.h"
#include "tests/editor/widgets/EssaiWidgets.h"
#include "tests/commun/RenduReference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Journal = std::vector<std::string>;

std::unique_ptr<ConsoleEditor::Concentrique> medium (juce::AudioProcessorValueTreeState& arbre)
{
    // The two text lists run in parallel: a frequency index picks the short label from the first
    // and the full text from the second, so they need the same length and order. The last argument
    // is the gain limit, 18 dB either way here and 16 for the low version.
    auto c = std::make_unique<ConsoleEditor::Concentrique> (
        arbre, "freqMedium", "gainMedium", tableauDeTextes ({ "360", "700", "1.6k", "3.2k", "4.8k", "7.2k" }),
        tableauDeTextes ({ "360 Hz", "700 Hz", "1,6 kHz", "3,2 kHz", "4,8 kHz", "7,2 kHz" }), 18.0);
    c->setSize (200, 120);
    return c;
}

std::unique_ptr<ConsoleEditor::Concentrique> grave (juce::AudioProcessorValueTreeState& arbre)
{
    auto c = std::make_unique<ConsoleEditor::Concentrique> (
        arbre, "freqGrave", "gainGrave", tableauDeTextes ({ "35", "60", "110", "220" }),
        tableauDeTextes ({ "35 Hz", "60 Hz", "110 Hz", "220 Hz" }), 16.0);
    c->setSize (200, 120);
    return c;
}

const juce::Point<float> centre { 62.0f, 64.0f };
// 26 px below the centre, between the edge of the centre zone at 17.5 px and that of the ring at
// 35 px.
const juce::Point<float> surLaBague { 62.0f, 90.0f };
// About 139 px from the centre and clear of the labels, so nothing should react here.
const juce::Point<float> ailleurs { 190.0f, 10.0f };
// Inside the ring zone (32.5 px from the centre) and on the "3.2k" label.
const juce::Point<float> libelleDansLaBague { 70.0f, 32.5f };

// The middle of label i's text box: 45 px out at its angle, MID's six
// positions every 50° from −125°, LOW's four every 55° from −82.5°.
juce::Point<float> libelle (bool estGrave, int i)
{
    const float pas = estGrave ? 55.0f : 50.0f;
    const float premier = estGrave ? -82.5f : -125.0f;
    // Angles run clockwise from the top. For the mid label 3, −125 + 3 × 50 = 25°, which gives
    // about (81.0, 23.2) and, after the 1 px shift down, (81.0, 24.2). At 45 px out, this point
    // lies beyond the ring, unlike libelleDansLaBague on the same label.
    const auto p = pointSurCercle (centre, juce::degreesToRadians (premier + pas * (float) i), 45.0f);
    return { p.x, p.y + 1.0f };
}

struct EssaiConcentrique : public ::testing::Test
{
    // Sets both parameters, so no row inherits a value from the one before, and empties the
    // journal last because the host's writes are recorded as well.
    void regler (bool estGrave, float frequence, float gain)
    {
        reglerParHote (p.parametres, estGrave ? "freqGrave" : "freqMedium", frequence);
        reglerParHote (p.parametres, estGrave ? "gainGrave" : "gainMedium", gain);
        journal.vider();
    }

    // Gives the value in the parameter's own units: an index for a frequency, dB for a gain.
    float valeur (const char* id) { return p.parametres.getRawParameterValue (id)->load(); }

    // Declared before the journal, which needs it during construction and must be destroyed first.
    ConsoleProcessor p;
    JournalGestes journal { p };
};

TEST_F (EssaiConcentrique, Zones)
{
    // Zone 1 is the centre, 2 the ring and 0 the rest. Both limits belong to the inner zone: 17.5
    // px is still centre and 17.6 is ring, 35 px is still ring and 35.1 is outside.
    auto c = medium (p.parametres);
    const std::pair<juce::Point<float>, int> cas[] = {
        { centre, 1 }, { { 62.0f + 17.5f, 64.0f }, 1 }, { { 62.0f + 17.6f, 64.0f }, 2 },
        { { 62.0f, 64.0f - 35.0f }, 2 }, { { 62.0f, 64.0f - 35.1f }, 0 }, { ailleurs, 0 },
    };
    for (auto [point, zone] : cas)
        EXPECT_EQ (c->zoneSouris (point), zone) << point.toString();
    EXPECT_EQ (c->indexDefaut, 2);
    EXPECT_EQ (grave (p.parametres)->indexDefaut, 2);
}

// Both parameters have an expected value, so a gesture on the centre that also moved the
// frequency, or the reverse, fails its row.
struct CasConcentrique
{
    const char* nom;
    bool grave;
    float frequence, gain;
    std::function<void (Souris&)> geste;
    float frequenceAttendue, gainAttendu;
    Journal vu;
};

std::function<void (Souris&)> glisser (juce::Point<float> depuis, float dx, float dy)
{
    // The start point and distances are copied, since the function is called long after this one
    // has returned.
    return [=] (Souris& s) { s.appuyer (depuis); s.glisser (dx, dy); s.relacher(); };
}

// A double click on the centre or ring gives three gestures, whichever order the events arrive in:
// two empty ones from the presses, then the reset. On a label outside the ring there is no reset:
// the first click chooses it, and the second finds it already chosen and sends nothing.
TEST_F (EssaiConcentrique, ReglesDeLaSouris)
{
    // Movement right and up adds together, so 12 px right and 12 down cancel out. The gain takes 6
    // px per dB and halves round up: 9 px is 1.5 and gives 2, 3 px is 0.5 and gives 1. The ring
    // takes 22 px per position and halves go to the even number: 11 px is 0.5 and stays at 2, 33
    // px is 1.5 and moves from 2 to 4. The zone pressed first keeps the drag, so 30 px from the
    // centre crosses onto the ring yet still gives 5 dB.
    const CasConcentrique cas[] = {
        { "clic sur 3.2k", false, 2, 0, [] (Souris& s) { s.cliquer (libelle (false, 3)); }, 3, 0,
          { "freqMedium debut", "freqMedium 3", "freqMedium fin" } },
        { "clic sur le choix en place", false, 2, 0, [] (Souris& s) { s.cliquer (libelle (false, 2)); }, 2, 0, {} },
        { "appui sur un libellé dans la bague: pas de glisser", false, 2, 0, glisser (libelleDansLaBague, 100, -100), 3, 0,
          { "freqMedium debut", "freqMedium 3", "freqMedium fin" } },
        { "centre, 9 px en haut: 1,5 dB donne 2", false, 2, 0, glisser (centre, 0, -9), 2, 2,
          { "gainMedium debut", "gainMedium 2", "gainMedium fin" } },
        { "centre, 3 px: 0,5 dB donne 1", false, 2, 0, glisser (centre, 3, 0), 2, 1,
          { "gainMedium debut", "gainMedium 1", "gainMedium fin" } },
        { "centre, à droite et en bas: rien", false, 2, 4, glisser (centre, 12, 12), 2, 4,
          { "gainMedium debut", "gainMedium fin" } },
        { "centre bien au-delà du haut", false, 2, 0, glisser (centre, 0, -900), 2, 18,
          { "gainMedium debut", "gainMedium 18", "gainMedium fin" } },
        { "centre bien au-delà du bas", false, 2, 0, glisser (centre, -900, 0), 2, -18,
          { "gainMedium debut", "gainMedium -18", "gainMedium fin" } },
        { "LOW, centre au-delà du haut", true, 2, 0, glisser (centre, 900, 0), 2, 16,
          { "gainGrave debut", "gainGrave 16", "gainGrave fin" } },
        { "centre jusque sur la bague: le gain seul", false, 2, 0, glisser (centre, 30, 0), 2, 5,
          { "gainMedium debut", "gainMedium 5", "gainMedium fin" } },
        { "bague, 11 px: une demi-position donne 0", false, 2, 0, glisser (surLaBague, 11, 0), 2, 0,
          { "freqMedium debut", "freqMedium fin" } },
        { "bague, 33 px: 1,5 donne 2", false, 2, 0, glisser (surLaBague, 33, 0), 4, 0,
          { "freqMedium debut", "freqMedium 4", "freqMedium fin" } },
        { "bague tout en haut", false, 2, 0, glisser (surLaBague, 0, -900), 5, 0,
          { "freqMedium debut", "freqMedium 5", "freqMedium fin" } },
        { "LOW, bague tout en bas", true, 2, 0, glisser (surLaBague, -900, 0), 0, 0,
          { "freqGrave debut", "freqGrave 0", "freqGrave fin" } },
        { "appui ailleurs", false, 2, 0, glisser (ailleurs, 50, -50), 2, 0, {} },
        { "double clic sur la bague", false, 4, 3, [] (Souris& s) { s.doubleCliquer (surLaBague); }, 2, 3,
          { "freqMedium debut", "freqMedium fin", "freqMedium debut", "freqMedium fin",
            "freqMedium debut", "freqMedium 2", "freqMedium fin" } },
        { "double clic sur la bague, pendant l'appui", true, 0, 0, [] (Souris& s) { s.doubleCliquerPendantAppui (surLaBague); }, 2, 0,
          { "freqGrave debut", "freqGrave fin", "freqGrave debut", "freqGrave fin",
            "freqGrave debut", "freqGrave 2", "freqGrave fin" } },
        { "double clic au centre", false, 2, 7, [] (Souris& s) { s.doubleCliquer (centre); }, 2, 0,
          { "gainMedium debut", "gainMedium fin", "gainMedium debut", "gainMedium fin",
            "gainMedium debut", "gainMedium 0", "gainMedium fin" } },
        { "double clic au centre, pendant l'appui", false, 2, -7, [] (Souris& s) { s.doubleCliquerPendantAppui (centre); }, 2, 0,
          { "gainMedium debut", "gainMedium fin", "gainMedium debut", "gainMedium fin",
            "gainMedium debut", "gainMedium 0", "gainMedium fin" } },
        { "double clic sur un libellé hors de la bague", false, 2, 0, [] (Souris& s) { s.doubleCliquer (libelle (false, 5)); }, 5, 0,
          { "freqMedium debut", "freqMedium 5", "freqMedium fin" } },
        { "double clic ailleurs", false, 4, 3, [] (Souris& s) { s.doubleCliquer (ailleurs); }, 4, 3, {} },
        { "molette au centre", false, 2, 0, [] (Souris& s) { s.molette (centre, 0.3f); }, 2, 1,
          { "gainMedium debut", "gainMedium 1", "gainMedium fin" } },
        { "molette au centre, en bas de course", false, 2, -18, [] (Souris& s) { s.molette (centre, -0.3f); }, 2, -18, {} },
        { "molette au centre, en haut de course", true, 2, 16, [] (Souris& s) { s.molette (centre, 0.3f); }, 2, 16, {} },
        { "molette sur la bague", false, 2, 0, [] (Souris& s) { s.molette (surLaBague, 0.3f); }, 3, 0,
          { "freqMedium debut", "freqMedium 3", "freqMedium fin" } },
        { "molette sur la bague, au premier choix", false, 0, 0, [] (Souris& s) { s.molette (surLaBague, -0.3f); }, 0, 0, {} },
        { "molette sur un libellé hors de la bague: une position", false, 2, 0,
          [] (Souris& s) { s.deplacer (libelle (false, 5)); s.molette (libelle (false, 5), 0.3f); }, 3, 0,
          { "freqMedium debut", "freqMedium 3", "freqMedium fin" } },
        { "molette ailleurs", false, 2, 0, [] (Souris& s) { s.molette (ailleurs, 0.3f); }, 2, 0, {} },
    };

    for (const auto& c : cas)
    {
        SCOPED_TRACE (c.nom);
        auto widget = c.grave ? grave (p.parametres) : medium (p.parametres);
        // Comes after the widget is built, so the widget must follow these host changes before the
        // gesture begins, and nothing from construction stays in the journal.
        regler (c.grave, c.frequence, c.gain);
        Souris souris (*widget);
        c.geste (souris);
        EXPECT_EQ (valeur (c.grave ? "freqGrave" : "freqMedium"), c.frequenceAttendue);
        EXPECT_EQ (valeur (c.grave ? "gainGrave" : "gainMedium"), c.gainAttendu);
        EXPECT_EQ (journal.evenements(), c.vu);
        // Whatever the gesture, the widget must be back at rest: no open drag and no zone held, or
        // the next press would start from stale state.
        EXPECT_FALSE (widget->glisse.ouvert());
        EXPECT_EQ (widget->zoneGlisse, 0);
    }
    EXPECT_EQ (journal.ouverts(), 0);
    EXPECT_EQ (journal.fautes(), Journal {});
}

TEST_F (EssaiConcentrique, Survol)
{
    auto c = medium (p.parametres);
    Souris souris (*c);
    struct Cas
    {
        juce::Point<float> point;
        // Index of the label under the mouse, or -1 for none, then the zone. The field hides the
        // function of the same name only inside this struct; the table below still calls the
        // function.
        int libelle, zone;
    };
    // A label counts as part of the ring even when it lies outside it: label 5 is 45 px out,
    // beyond the 35 px limit, and still reports zone 2. Inside the ring, the point on label 3
    // reports both the label and the zone.
    const Cas cas[] = {
        { centre, -1, 1 }, { surLaBague, -1, 2 }, { libelle (false, 5), 5, 2 }, { libelle (false, 0), 0, 2 },
        { libelleDansLaBague, 3, 2 }, { ailleurs, -1, 0 },
    };
    for (const auto& k : cas)
    {
        souris.deplacer (k.point);
        EXPECT_EQ (c->survolLibelle, k.libelle) << k.point.toString();
        EXPECT_EQ (c->zoneSurvol, k.zone) << k.point.toString();
    }
    // Puts the mouse on a label first so that leaving has something to clear; the last point of
    // the table left no hover at all.
    souris.deplacer (libelle (false, 1));
    souris.sortir();
    EXPECT_EQ (c->survolLibelle, -1);
    EXPECT_EQ (c->zoneSurvol, 0);
    EXPECT_EQ (journal.evenements(), Journal {});
}

TEST_F (EssaiConcentrique, FermeEnPleinGlisser)
{
    auto c = medium (p.parametres);
    regler (false, 2, 0);
    Souris souris (*c);
    souris.appuyer (surLaBague);
    souris.glisser (22, 0);
    // The drag of 22 px has moved exactly one position, from 2 to 3, and is still open. Destroying
    // the widget has to close it, as no release will follow.
    c.reset();
    EXPECT_EQ (journal.evenements(), (Journal { "freqMedium debut", "freqMedium 3", "freqMedium fin" }));
    EXPECT_EQ (journal.ouverts(), 0);
}

TEST_F (EssaiConcentrique, ChoixHorsDesTextes)
{
    // An index the texts do not have shows an empty text, without harm.
    auto c = medium (p.parametres);
    Plaque plaque (*c);
    c->suivreFrequence (9.0f);
    // The index is kept as received rather than clamped to the last choice, 5, so drawing has to
    // cope with an index that has no text.
    EXPECT_EQ (c->indexFrequence, 9);
    // The picture is not compared; the test only needs the drawing to get through with that index.
    rendreComposant (plaque);
}

TEST_F (EssaiConcentrique, RenduMediumParDefaut)
{
    // No value is set beforehand, so the picture shows the parameters' defaults in a fresh
    // processor.
    auto c = medium (p.parametres);
    Plaque plaque (*c);
    const auto image = rendreComposant (plaque);
    verifierRendu (image, "Medium-defaut");
    // The ring pointer at −25°, ivory.
    const auto pointe = pointSurCercle (centre, juce::degreesToRadians (-25.0f), 22.0f);
    // The default index 2 gives −125 + 2 × 50 = −25°. At 22 px, within the ring, the point is
    // about (52.7, 44.1), so pixel (52, 44) is read.
    EXPECT_EQ (image.getPixelAt ((int) pointe.x, (int) pointe.y).getARGB(), 0xfff3f1eau);
}

TEST_F (EssaiConcentrique, RenduDesEtats)
{
    auto c = medium (p.parametres);
    Plaque plaque (*c);
    Souris souris (*c);
    souris.deplacer (centre);
    verifierRendu (rendreComposant (plaque), "Medium-survol-centre");
    souris.deplacer (surLaBague);
    verifierRendu (rendreComposant (plaque), "Medium-survol-bague");
    souris.deplacer (libelle (false, 4));
    verifierRendu (rendreComposant (plaque), "Medium-survol-libelle");

    // In the middle of a centre drag, 30 px up: +5 dB and its arc.
    souris.deplacer (centre);
    souris.appuyer (centre);
    souris.glisser (0, -30);
    // Taken between press and release, because the state to be drawn exists only while the drag is
    // open.
    verifierRendu (rendreComposant (plaque), "Medium-glisse-centre");
    souris.relacher();

    // Clears the hover left by the mouse at the centre; otherwise the pictures of the two extreme
    // settings would include its highlight.
    souris.sortir();
    regler (false, 5, 18);
    verifierRendu (rendreComposant (plaque), "Medium-7k2-plus18");
    regler (false, 0, -6);
    verifierRendu (rendreComposant (plaque), "Medium-360-moins6");
}

TEST_F (EssaiConcentrique, RenduGrave)
{
    auto c = grave (p.parametres);
    Plaque plaque (*c);
    verifierRendu (rendreComposant (plaque), "Grave-defaut");
    // First frequency and lowest gain together, so the ring and the centre are both drawn at the
    // start of their travel.
    regler (true, 0, -16);
    verifierRendu (rendreComposant (plaque), "Grave-35-moins16");
}

TEST_F (EssaiConcentrique, LHoteDeplaceLeBouton)
{
    auto c = medium (p.parametres);
    Plaque plaque (*c);
    reglerParHoteDepuisUnFil (p.parametres, "freqMedium", 4.0f);
    reglerParHoteDepuisUnFil (p.parametres, "gainMedium", -9.0f);
    // Waits for both values, since the two writes may reach the widget at different moments and a
    // picture taken between them would show only one of the changes.
    ASSERT_TRUE (pomperJusqua ([&] { return c->indexFrequence == 4 && c->gain == -9.0f; }));
    verifierRendu (rendreComposant (plaque), "Medium-hote-4k8-moins9");
}
} // namespace
