/*
 * Exercises a rotary button against a real processor: its value texts, layout, mouse rules and
 * drawing. The fixture pairs a processor with a journal of what the host sees, and the two builder
 * functions make the treble and output buttons on that processor's parameters. Mouse tests set a
 * starting value as the host, empty the journal, play a gesture on the inner slider, then compare
 * the parameter and the exact list of gesture events. Drawing tests place the button on a plate,
 * set a value and compare the picture with a named reference.
 */
#include "editor/Textes.h"
#include "editor/widgets/Bouton.h"
#include "processor/ConsoleProcessor.h"
#include "tests/editor/widgets/EssaiWidgets.h"
#include "tests/commun/RenduReference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Journal = std::vector<std::string>;

std::unique_ptr<ConsoleEditor::Bouton> boutonAigu (juce::AudioProcessorValueTreeState& arbre, double pas = 2.0)
{
    // The string literals are cut after the last escape because a hex escape takes in every hex
    // digit that follows; written in one piece, the 16 would be read as part of it.
    auto b = std::make_unique<ConsoleEditor::Bouton> (
        arbre, "gainAigu", 19.0f, 50.0f, texteAigu,
        std::vector<Graduation> { { -16.0, "\xe2\x88\x92" "16" }, { 0.0, "0" }, { 16.0, "+16" } }, pas, 0.0);
    // The slider's bounds, and so every mouse point and pixel box used below, hold for this size.
    b->setSize (192, 82);
    return b;
}

std::unique_ptr<ConsoleEditor::Bouton> boutonSortie (juce::AudioProcessorValueTreeState& arbre)
{
    auto b = std::make_unique<ConsoleEditor::Bouton> (
        arbre, "sortie", 15.0f, 46.0f, texteSortie,
        std::vector<Graduation> { { -30.0, "\xe2\x88\x92" "30" }, { 0.0, "0" }, { 10.0, "+10" } }, 5.0, 0.0);
    b->setSize (134, 66);
    return b;
}

TEST (TextesDesBoutons, AiguEtSortie)
{
    const juce::String moins = texteUtf8 ("\xe2\x88\x92");
    // The sign has to follow the rounded number, not the raw one: 0.4 and -0.49 both round to 0
    // and must show neither plus nor minus.
    const std::pair<double, juce::String> aigu[] = {
        { 0.0, "0 dB" }, { 0.4, "0 dB" }, { -0.49, "0 dB" }, { 1.0, "+1 dB" }, { 3.0, "+3 dB" }, { -16.0, moins + "16 dB" },
    };
    for (const auto& [x, texte] : aigu)
        EXPECT_EQ (texteAigu (x), texte) << x;
    const std::pair<double, juce::String> sortie[] = {
        { 0.0, "0,0 dB" }, { -2.5, moins + "2,5 dB" }, { 10.0, "+10,0 dB" }, { -30.0, moins + "30,0 dB" }, { 0.5, "+0,5 dB" },
    };
    for (const auto& [x, texte] : sortie)
        EXPECT_EQ (texteSortie (x), texte) << x;
}

struct EssaiBouton : public ::testing::Test
{
    // Emptying the journal comes last, since a value written by the host is recorded too and would
    // otherwise stand before the events of the gesture under test.
    void regler (const char* id, float v)
    {
        reglerParHote (p.parametres, id, v);
        journal.vider();
    }

    // Must stay declared before the journal, which is built on it; members are constructed in
    // order of declaration and destroyed in reverse.
    ConsoleProcessor p;
    JournalGestes journal { p };
};

TEST_F (EssaiBouton, CurseurCarreEtTransparentAuxClics)
{
    auto aigu = boutonAigu (p.parametres);
    auto sortie = boutonSortie (p.parametres);
    EXPECT_EQ (aigu->curseur.getBounds(), juce::Rectangle<int> (22, 15, 56, 56));
    EXPECT_EQ (sortie->curseur.getBounds(), juce::Rectangle<int> (22, 11, 48, 48));

    // The knob itself lets clicks through to what lies under it; only its
    // slider takes them.
    Plaque plaque (*aigu);
    // JUCE components start out invisible, and getComponentAt finds nothing in an invisible one,
    // so the lookups below would return null without this.
    plaque.setVisible (true);
    EXPECT_EQ (plaque.getComponentAt (5, 5), &plaque);
    EXPECT_EQ (plaque.getComponentAt (150, 43), &plaque);
    // The slider covers x from 22 up to 78 and y from 15 up to 71, which makes (50, 43) its
    // centre, while the two points above fall outside it.
    EXPECT_EQ (plaque.getComponentAt (50, 43), &aigu->curseur);
    EXPECT_EQ (aigu->getMouseCursor(), juce::MouseCursor());

    // Range, step and value come from the parameter.
    EXPECT_EQ (aigu->curseur.getMinimum(), -16.0);
    EXPECT_EQ (aigu->curseur.getMaximum(), 16.0);
    // The button was built with a tick spacing of 2, yet the slider steps by 1; likewise the
    // output button has ticks every 5 and steps of 0.5. Tick spacing must not leak into the
    // slider.
    EXPECT_EQ (aigu->curseur.getInterval(), 1.0);
    EXPECT_EQ (sortie->curseur.getInterval(), 0.5);
    EXPECT_EQ (aigu->curseur.getDoubleClickReturnValue(), 0.0);
}

TEST_F (EssaiBouton, UnSeulDessinPartage)
{
    auto aigu = boutonAigu (p.parametres);
    auto sortie = boutonSortie (p.parametres);
    // Addresses are compared, not contents. Both buttons are alive at this point, so equal
    // addresses mean one and the same object.
    EXPECT_EQ (&aigu->sansDessin.get(), &sortie->sansDessin.get());
    EXPECT_EQ (&aigu->curseur.getLookAndFeel(), &aigu->sansDessin.get());
    EXPECT_EQ (&sortie->curseur.getLookAndFeel(), &aigu->sansDessin.get());
}

// One row of the mouse table: the button to build, the value the host sets first, the gesture,
// then the value and the complete, ordered journal expected afterwards.
struct CasBouton
{
    const char* nom;
    bool sortie;
    float depart;
    std::function<void (Souris&)> geste;
    float attendu;
    Journal vu;
};

TEST_F (EssaiBouton, ReglesDeLaSouris)
{
    // Centre of the 56 px treble slider. On the 48 px output slider it is 4 px off centre but
    // still inside, which is enough because drags count relative movement.
    const juce::Point<float> milieu (28.0f, 28.0f);
    const auto glisser = [milieu] (float dx, float dy)
    {
        // Captures by value because the returned function runs later, from the table, when dx and
        // dy of this call no longer exist.
        return [=] (Souris& s) { s.appuyer (milieu); s.glisser (dx, dy); s.relacher(); };
    };
    // The full range takes 220 px: 7 px up on the treble gives 7 × 32 / 220 = 1.02, rounded to 1
    // dB, and 11 px on the output gives 11 × 40 / 220 = 2 dB. A press that changes nothing still
    // leaves an empty gesture, whereas a wheel step at the end of the range leaves none. For a
    // double click, the order of the events decides whether the reset falls inside the second
    // press's gesture or in a third one of its own.
    const CasBouton cas[] = {
        { "220 px vers le haut: toute la course", false, -16, glisser (0, -220), 16,
          { "gainAigu debut", "gainAigu 16", "gainAigu fin" } },
        { "7 px vers le haut: 1 dB", false, 0, glisser (0, -7), 1, { "gainAigu debut", "gainAigu 1", "gainAigu fin" } },
        { "au-delà du haut", false, 0, glisser (0, -500), 16, { "gainAigu debut", "gainAigu 16", "gainAigu fin" } },
        { "au-delà du bas", false, 0, glisser (0, 500), -16, { "gainAigu debut", "gainAigu -16", "gainAigu fin" } },
        { "de côté: rien", false, 3, glisser (200, 0), 3, { "gainAigu debut", "gainAigu fin" } },
        { "double clic", false, 5, [milieu] (Souris& s) { s.doubleCliquer (milieu); }, 0,
          { "gainAigu debut", "gainAigu fin", "gainAigu debut", "gainAigu fin", "gainAigu debut", "gainAigu 0", "gainAigu fin" } },
        { "double clic pendant l'appui", false, 5, [milieu] (Souris& s) { s.doubleCliquerPendantAppui (milieu); }, 0,
          { "gainAigu debut", "gainAigu fin", "gainAigu debut", "gainAigu 0", "gainAigu fin" } },
        { "Alt-clic", false, -7, [milieu] (Souris& s) { s.appuyer (milieu, juce::ModifierKeys::altModifier); s.relacher(); }, 0,
          { "gainAigu debut", "gainAigu 0", "gainAigu fin" } },
        { "Alt-clic à la valeur par défaut", false, 0,
          [milieu] (Souris& s) { s.appuyer (milieu, juce::ModifierKeys::altModifier); s.relacher(); }, 0,
          { "gainAigu debut", "gainAigu fin" } },
        { "molette au bout de la course", false, 16, [milieu] (Souris& s) { s.molette (milieu, 1.0f); }, 16, {} },
        { "OUTPUT, toute la course", true, -30, glisser (0, -220), 10, { "sortie debut", "sortie 10", "sortie fin" } },
        { "OUTPUT, 11 px", true, 0, glisser (0, -11), 2, { "sortie debut", "sortie 2", "sortie fin" } },
        { "OUTPUT, double clic", true, -12.5f, [milieu] (Souris& s) { s.doubleCliquerPendantAppui (milieu); }, 0,
          { "sortie debut", "sortie fin", "sortie debut", "sortie 0", "sortie fin" } },
    };

    for (const auto& c : cas)
    {
        SCOPED_TRACE (c.nom);
        auto bouton = c.sortie ? boutonSortie (p.parametres) : boutonAigu (p.parametres);
        const char* id = c.sortie ? "sortie" : "gainAigu";
        // The button already exists here, so it has to follow the host's change for the drag to
        // start from this value.
        regler (id, c.depart);
        Souris souris (bouton->curseur);
        c.geste (souris);
        EXPECT_EQ (p.parametres.getRawParameterValue (id)->load(), c.attendu);
        EXPECT_EQ (journal.evenements(), c.vu);
        EXPECT_FALSE (bouton->curseur.glisse());
    }
    EXPECT_EQ (journal.ouverts(), 0);
    EXPECT_EQ (journal.fautes(), Journal {});
}

TEST_F (EssaiBouton, MoletteUnGesteParCran)
{
    auto bouton = boutonAigu (p.parametres);
    regler ("gainAigu", 0);
    Souris souris (bouton->curseur);
    souris.molette ({ 28, 28 }, 1.0f);
    // The size of a wheel step is left open: the value reached is read back and reused in the
    // expected journal. What is fixed is that one notch up and one down return to exactly 0, each
    // in its own gesture.
    const float haut = p.parametres.getRawParameterValue ("gainAigu")->load();
    EXPECT_GT (haut, 0.0f);
    souris.molette ({ 28, 28 }, -1.0f);
    EXPECT_EQ (p.parametres.getRawParameterValue ("gainAigu")->load(), 0.0f);
    const std::string v = juce::String (haut).toStdString();
    EXPECT_EQ (journal.evenements(), (Journal { "gainAigu debut", "gainAigu " + v, "gainAigu fin",
                                                "gainAigu debut", "gainAigu 0", "gainAigu fin" }));
}

TEST_F (EssaiBouton, FermeEnPleinGlisser)
{
    auto bouton = boutonAigu (p.parametres);
    regler ("gainAigu", 0);
    Souris souris (bouton->curseur);
    souris.appuyer ({ 28, 28 });
    souris.glisser (0, -14);
    // Destroys the button while the mouse is still down. 14 px gave 14 × 32 / 220 = 2.04, hence 2,
    // and the closing event must come from the destruction, or the host would keep an open
    // gesture. The mouse helper was built on the slider, so no gesture may be played after this.
    bouton.reset();
    EXPECT_EQ (journal.evenements(), (Journal { "gainAigu debut", "gainAigu 2", "gainAigu fin" }));
    EXPECT_EQ (journal.ouverts(), 0);
    EXPECT_EQ (journal.fautes(), Journal {});
}

// Whether the box holds pixels of exactly this colour (the full-coverage
// parts of the glyphs).
bool contientCouleur (const juce::Image& image, juce::Rectangle<int> boite, juce::Colour couleur)
{
    // Right and bottom edges are exclusive, and an empty box gives false. Blended pixels at the
    // edge of a glyph do not match.
    for (int y = boite.getY(); y < boite.getBottom(); ++y)
        for (int x = boite.getX(); x < boite.getRight(); ++x)
            if (image.getPixelAt (x, y) == couleur)
                return true;
    return false;
}

TEST_F (EssaiBouton, RenduAigu)
{
    auto bouton = boutonAigu (p.parametres);
    Plaque plaque (*bouton);
    // Box of the value text, reaching x = 192, the button's right edge. The next box surrounds the
    // scale's 0 and is centred on x = 50, like the slider.
    const juce::Rectangle<int> texte (91, 35, 101, 16);
    const juce::Rectangle<int> zero (36, 3, 28, 12);
    const juce::Colour ivoire (0xfff3f1ea), surbrillance (0xffeceab4);

    regler ("gainAigu", 0);
    auto image = rendreComposant (plaque);
    verifierRendu (image, "BoutonAigu-0");
    EXPECT_TRUE (contientCouleur (image, texte, ivoire));
    EXPECT_FALSE (contientCouleur (image, texte, surbrillance));
    EXPECT_TRUE (contientCouleur (image, zero, juce::Colours::white));

    regler ("gainAigu", 1);
    image = rendreComposant (plaque);
    verifierRendu (image, "BoutonAigu-plus1");
    // Moving from 0 to +1 swaps the text colour and takes the white off the scale's 0. The
    // opposite colour is checked as absent too, so a text drawn in both would fail.
    EXPECT_TRUE (contientCouleur (image, texte, surbrillance));
    EXPECT_FALSE (contientCouleur (image, texte, ivoire));
    EXPECT_FALSE (contientCouleur (image, zero, juce::Colours::white));

    regler ("gainAigu", -16);
    verifierRendu (rendreComposant (plaque), "BoutonAigu-moins16");
    regler ("gainAigu", 16);
    verifierRendu (rendreComposant (plaque), "BoutonAigu-plus16");
}

TEST_F (EssaiBouton, RenduSortie)
{
    auto bouton = boutonSortie (p.parametres);
    Plaque plaque (*bouton);
    // A half step, so the picture covers a decimal other than zero.
    regler ("sortie", -2.5f);
    verifierRendu (rendreComposant (plaque), "BoutonSortie-moins2-5");
    regler ("sortie", 0);
    verifierRendu (rendreComposant (plaque), "BoutonSortie-0");
    regler ("sortie", 10);
    verifierRendu (rendreComposant (plaque), "BoutonSortie-plus10");
    regler ("sortie", -30);
    verifierRendu (rendreComposant (plaque), "BoutonSortie-moins30");
}

TEST_F (EssaiBouton, RenduTraitsQuiNeTombentPasJuste)
{
    // A spacing of 3 over −16 … 16: ticks from −16 to 14, none at 16.
    auto bouton = boutonAigu (p.parametres, 3.0);
    Plaque plaque (*bouton);
    regler ("gainAigu", 0);
    // Counting by 3 from −16 passes through −1 and 2, so the 0 of the scale has no tick under it
    // either.
    verifierRendu (rendreComposant (plaque), "BoutonAigu-pas3");
}

TEST_F (EssaiBouton, LHoteDeplaceLeBouton)
{
    auto bouton = boutonAigu (p.parametres);
    Plaque plaque (*bouton);
    regler ("gainAigu", 0);
    reglerParHoteDepuisUnFil (p.parametres, "gainAigu", 7.0f);
    // The write came from another thread and reaches the slider only once messages are pumped. The
    // assertion stops the test here, as a picture taken earlier would show the old value.
    ASSERT_TRUE (pomperJusqua ([&] { return bouton->curseur.getValue() == 7.0; }));
    verifierRendu (rendreComposant (plaque), "BoutonAigu-hote-plus7");
    // Only the host's own write appears: a button that follows the host must neither open a
    // gesture nor send the value back.
    EXPECT_EQ (journal.evenements(), (Journal { "gainAigu 7" }));
}
} // namespace
