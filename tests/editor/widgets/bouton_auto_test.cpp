/*
 * Drives the Auto button over a real request: clicks start and stop it, audio blocks fill its
 * capture, and the label, progress, colours and pictures are read back. Tests move the request on
 * by playing blocks, calling its timer callback by hand and waiting for the computation, or store
 * a state directly to look at one face. After playing or storing a state, majTexte has to run
 * before the label is read. The active palette is global, so a scoped object puts the former one
 * back.
 */
#include "tests/commun/SignauxAutoreglage.h"
#include "editor/theme/Palette.h"
#include "editor/widgets/BoutonAuto.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "tests/commun/RenduReference.h"
#include "tests/editor/widgets/ScriptSouris.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

// The Auto button as the header holds it (196 × 32), on a prepared
// processor fed through processBlock: the real request runs under it.
// Fixed points of the face: the lamp's middle (18, 15); the face clear of
// the label (185, 16); the progress bar's row 26, filled from x 34.5 over
// 151 px.
namespace
{
using morvane::autoreglage::Auto;
namespace sig = autoreglage_signaux;

constexpr double fs = 48000.0;
constexpr int bloc = 1000; // the capture holds 288 blocks

// The palette in use for one scope.
struct AvecPalette
{
    // The former palette is bound before the body switches, so nested scopes unwind in the right
    // order. A palette must already be active, since the pointer is dereferenced.
    explicit AvecPalette (const Palette& p) : avant (*paletteActive()) { choisirPalette (p); }
    ~AvecPalette() { choisirPalette (avant); }
    const Palette& avant;
};

class BoutonAutoEssai : public testing::Test
{
protected:
    BoutonAutoEssai()
    {
        // Preparation has to come before the first click: on an unprepared processor the click
        // ends in echec, as BoutonAutoSansPreparation shows.
        p.prepareToPlay (fs, bloc);
        p.membre.changerPiste ("Drum Loop");
        bouton.setSize (196, 32);
        // The label has followed the click by the time the callback runs.
        bouton.surClic = [this]
        {
            ++clics;
            texteAuClic = bouton.texte;
        };
    }

    // Plays `n` blocks of the track (or silence) from where it stopped.
    void jouer (int n, bool silence = false)
    {
        juce::AudioBuffer<float> b (2, bloc);
        juce::MidiBuffer midi;
        // The read position also advances through silence. It wraps at the track's length less one
        // block, so a whole block can be copied from wherever it lands; the track must therefore
        // be longer than a block.
        for (int k = 0; k < n; ++k, lecture += bloc)
        {
            b.clear();
            if (! silence)
                for (int c = 0; c < 2; ++c)
                    b.copyFrom (c, 0, piste, c, lecture % (piste.getNumSamples() - bloc), bloc);
            p.processBlock (b, midi);
        }
    }

    void cliquer() { Souris (bouton).cliquer ({ 98.0f, 16.0f }); }

    // The editor's timer tick for the button.
    juce::String etiquette()
    {
        bouton.majTexte();
        return bouton.texte;
    }

    juce::String statut()
    {
        // The text is copied into the return value while the lock is still held.
        const std::lock_guard<std::mutex> garde (a.verrou);
        return a.texte;
    }

    void attendreCalcul()
    {
        // Polls with no time limit, so it hangs if the flag is never set. Call it once the request
        // is computing; the caller then runs timerCallback again to have the result applied.
        while (! a.calculFini.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    juce::Image rendu (float phi)
    {
        // Draws off screen at one pixel per point, over the palette's background so that
        // translucent edges and corners blend as on the header. The pulse phase phi is passed in,
        // which keeps the picture independent of time.
        juce::Image image (juce::Image::ARGB, bouton.getWidth(), bouton.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (paletteActive()->fond);
        bouton.dessiner (g, phi);
        return image;
    }

    juce::uint32 pixel (float phi, int x, int y) { return rendu (phi).getPixelAt (x, y).getARGB(); }

    // Puts the request in a state as its own steps would.
    void mettre (Auto::Etat e, int captures = 0)
    {
        // The count is stored along with the state because the label and progress depend on both.
        // No capture or computation takes place.
        a.etat.store (e);
        a.nbCaptures.store (captures);
        bouton.majTexte();
    }

    // The processor is declared first because the request reference and the button are built from
    // it; destruction in reverse order removes the button before the processor.
    ConsoleProcessor p;
    Auto& a = p.autoReglage;
    ConsoleEditor::BoutonAuto bouton { p };
    int clics = 0;
    juce::String texteAuClic;
    juce::AudioBuffer<float> piste = sig::boucleKickBasse (2, fs, 7.0);
    int lecture = 0;
};

TEST_F (BoutonAutoEssai, Construction)
{
    EXPECT_EQ (bouton.texte, "AUTO");
    EXPECT_EQ (bouton.etatAffiche, Auto::repos);
    EXPECT_EQ (bouton.progressionAffichee, 0.0f);
    EXPECT_FALSE (bouton.survol);
    EXPECT_EQ (&bouton.processeur, &p);
    EXPECT_EQ (bouton.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (bouton.getTooltip(),
               texteUtf8 ("Auto : lance la lecture et clique. Il écoute ta piste 6 secondes, puis règle les boutons "
                          "d'après le son. Clique encore pour revenir aux réglages d'avant."));
}

// Start, listen, compute, apply, undo: the label at every step, the host's
// gestures, and the after-click callback once per handled click.
TEST_F (BoutonAutoEssai, EcouteCalculAppliqueEtAnnule)
{
    // Attached before the first click so that no gesture is missed; as a local, it detaches before
    // the fixture's processor is destroyed.
    JournalGestes hote (p);
    cliquer();
    EXPECT_EQ (a.etat.load(), Auto::ecoute);
    EXPECT_EQ (bouton.texte, texteUtf8 ("LANCE LA LECTURE…")) << "nothing captured yet";
    EXPECT_EQ (clics, 1);
    EXPECT_EQ (texteAuClic, bouton.texte);

    // One block leaves 287000 samples, or 5.98 s, and the label rounds up to 6.
    jouer (1);
    EXPECT_EQ (etiquette(), texteUtf8 ("ÉCOUTE… 6 s"));
    // 144 blocks make 144000 of 288000 samples: half the bar, and exactly 3 s left.
    jouer (143);
    EXPECT_EQ (etiquette(), texteUtf8 ("ÉCOUTE… 3 s"));
    EXPECT_FLOAT_EQ (bouton.progressionAffichee, 0.5f);
    // 145 blocks leave 143000 samples, 2.98 s, which still rounds up to 3.
    jouer (1);
    EXPECT_EQ (etiquette(), texteUtf8 ("ÉCOUTE… 3 s"));
    jouer (143);
    EXPECT_EQ (a.etat.load(), Auto::ecoute) << "full, the request's timer not yet run";
    // The label follows the sample count as well as the state: a full capture already reads as
    // computing although the state is still ecoute.
    EXPECT_EQ (etiquette(), texteUtf8 ("CALCUL…"));
    EXPECT_EQ (bouton.progressionAffichee, 1.0f);

    // Called by hand because the test pumps no messages. This first call hands the full capture to
    // the computation; the one after attendreCalcul applies the result.
    a.timerCallback();
    ASSERT_EQ (a.etat.load(), Auto::traitement);
    EXPECT_EQ (etiquette(), texteUtf8 ("CALCUL…"));

    // A click while computing changes nothing, but the label and the
    // callback still follow.
    cliquer();
    EXPECT_EQ (a.etat.load(), Auto::traitement);
    EXPECT_EQ (bouton.etatAffiche, Auto::traitement);
    EXPECT_EQ (clics, 2);
    EXPECT_EQ (statut(), "");
    EXPECT_EQ (gestesDeTous (hote), "");

    attendreCalcul();
    a.timerCallback();
    ASSERT_EQ (a.etat.load(), Auto::applique) << statut();
    EXPECT_EQ (etiquette(), texteUtf8 ("ANNULER L'AUTO"));
    EXPECT_TRUE (statut().startsWith (texteUtf8 ("Batterie → "))) << statut();
    std::cout << "proposal applied under the Auto button: " << statut() << std::endl;
    EXPECT_TRUE (hote.fautes().empty());
    for (const auto& [id, valeur] : a.avant)
    {
        // An untouched parameter gives an empty string. A changed one must show a single gesture
        // such as "( 2 )"; two of them, "( 2 ) ( 3 )", would contain ") (" and fail.
        const auto vu = gestesDe (hote, id);
        EXPECT_TRUE (vu.isEmpty() || (vu.startsWith ("( ") && vu.endsWith (" )") && ! vu.contains (") ("))) << id << ": " << vu;
    }
    // Copied before the undo click, so the check below doesn't depend on what the undo leaves in
    // a.avant.
    const auto avant = a.avant;

    hote.vider();
    cliquer();
    EXPECT_EQ (a.etat.load(), Auto::repos);
    EXPECT_EQ (bouton.texte, "AUTO");
    EXPECT_EQ (clics, 3);
    EXPECT_EQ (texteAuClic, "AUTO");
    EXPECT_EQ (statut(), texteUtf8 ("Réglages d'avant l'Auto remis."));
    for (const auto& [id, valeur] : avant)
    {
        // The saved values are in plain units, so the parameter's normalised value is converted
        // back before the exact comparison.
        auto* param = p.parametres.getParameter (id);
        EXPECT_EQ (param->convertFrom0to1 (param->getValue()), valeur) << id;
    }
    EXPECT_TRUE (hote.fautes().empty());

    // The next click starts a new request.
    cliquer();
    EXPECT_EQ (a.etat.load(), Auto::ecoute);
    EXPECT_EQ (bouton.texte, texteUtf8 ("LANCE LA LECTURE…"));
    EXPECT_EQ (clics, 4);
}

TEST_F (BoutonAutoEssai, ArretPendantLEcoute)
{
    cliquer();
    // 20 blocks leave 268000 samples, 5.58 s, shown as 6. The capture is still partial, so the
    // second click stops the request instead of undoing anything.
    jouer (20);
    EXPECT_EQ (etiquette(), texteUtf8 ("ÉCOUTE… 6 s"));
    cliquer();
    EXPECT_EQ (a.etat.load(), Auto::repos);
    EXPECT_EQ (bouton.texte, "AUTO");
    EXPECT_EQ (statut(), texteUtf8 ("Auto arrêté."));
    EXPECT_EQ (clics, 2);
}

// Listening while the host plays nothing: the label asks for playback, the
// bar stays empty, and after 25 s the request gives up with its text.
TEST_F (BoutonAutoEssai, RienNeJoue)
{
    AvecPalette palette (paletteSombre);
    cliquer();
    // Fifty silent blocks must not count as captured sound, or the label would switch to the
    // countdown.
    jouer (50, true);
    EXPECT_EQ (etiquette(), texteUtf8 ("LANCE LA LECTURE…"));
    EXPECT_EQ (bouton.progressionAffichee, 0.0f);
    // x 36 lies just inside the bar's left end at 34.5, so even a small fill would show here.
    EXPECT_EQ (pixel (0.0f, 36, 26), paletteSombre.fondSurvol.getARGB()) << "an empty progress bar";

    // Moving the start back by 25000 ms ages the request without a real wait.
    a.debut -= 25000.0;
    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::echec);
    EXPECT_EQ (etiquette(), "AUTO");
    EXPECT_EQ (statut(), texteUtf8 ("Auto : je n'ai rien entendu : lance la lecture d'un passage où ta piste joue, puis "
                                    "clique sur Auto."));
}

TEST (BoutonAutoSansPreparation, LePluginNEstPasPret)
{
    // Built without the fixture, which would prepare the processor. The refused click still
    // refreshes the label and runs the callback; since a failure shows "AUTO" just like rest, the
    // state and the status text are what tell them apart.
    ConsoleProcessor p;
    ConsoleEditor::BoutonAuto bouton (p);
    bouton.setSize (196, 32);
    int clics = 0;
    bouton.surClic = [&clics] { ++clics; };
    Souris (bouton).cliquer ({ 10.0f, 10.0f });
    EXPECT_EQ (p.autoReglage.etat.load(), Auto::echec);
    EXPECT_EQ (bouton.texte, "AUTO");
    EXPECT_EQ (bouton.etatAffiche, Auto::echec);
    EXPECT_EQ (clics, 1);
    // Declared after the processor, so the lock is released before the mutex it holds is
    // destroyed.
    const std::lock_guard<std::mutex> garde (p.autoReglage.verrou);
    EXPECT_EQ (p.autoReglage.texte, texteUtf8 ("Auto : le plugin n'est pas encore prêt : relance la lecture."));
}

TEST_F (BoutonAutoEssai, SeulUnRelachementDansLeBoutonCompte)
{
    // The clics column is a running total, because the rows share one button and their order
    // matters. The fifth row starts listening and the sixth stops it, hence 2 and repos. The
    // button covers x 0 to 195 and y 0 to 31, so releases at 196 and -1 fall outside while (195,
    // 31) and (0, 0) count.
    const struct { const char* script; int clics; Auto::Etat etat; } cas[] = {
        { "appui 98 16", 0, Auto::repos },
        { "appui 98 16, glisse 0 24, relache", 0, Auto::repos },
        { "appui 98 16, relache 196 16", 0, Auto::repos },
        { "appui 98 16, relache -1 16", 0, Auto::repos },
        { "appui 98 16, relache 195 31", 1, Auto::ecoute },
        { "appui 98 16, relache 0 0", 2, Auto::repos },
    };
    for (const auto& c : cas)
    {
        // A new mouse per row drops the press that the first row never releases.
        Souris souris (bouton);
        jouerScript (souris, c.script);
        EXPECT_EQ (clics, c.clics) << c.script;
        EXPECT_EQ (a.etat.load(), c.etat) << c.script;
    }
    // The request was left at rest by the last row, so this click must start it even without a
    // callback.
    bouton.surClic = nullptr;
    Souris (bouton).cliquer ({ 98.0f, 16.0f });
    EXPECT_EQ (a.etat.load(), Auto::ecoute) << "no callback installed";
}

TEST_F (BoutonAutoEssai, Etiquettes)
{
    const int longueur = a.capture.getNumSamples();
    ASSERT_EQ (longueur, 288000);
    // Remaining time is rounded up: 48000 samples leave exactly 5 s, 48001 leave 239999 and still
    // show 5, and 287999 leave a single sample shown as 1 s. The value 9 matches no named state
    // and must fall back to "AUTO".
    const struct { Auto::Etat etat; int captures; const char* texte; } cas[] = {
        { Auto::repos, 0, "AUTO" },
        { Auto::ecoute, 0, "LANCE LA LECTURE…" },
        { Auto::ecoute, 1, "ÉCOUTE… 6 s" },
        { Auto::ecoute, 48000, "ÉCOUTE… 5 s" },
        { Auto::ecoute, 48001, "ÉCOUTE… 5 s" },
        { Auto::ecoute, 144000, "ÉCOUTE… 3 s" },
        { Auto::ecoute, 287999, "ÉCOUTE… 1 s" },
        { Auto::ecoute, 288000, "CALCUL…" },
        { Auto::traitement, 288000, "CALCUL…" },
        { Auto::applique, 0, "ANNULER L'AUTO" },
        { Auto::echec, 0, "AUTO" },
        { (Auto::Etat) 9, 0, "AUTO" },
    };
    for (const auto& c : cas)
    {
        mettre (c.etat, c.captures);
        EXPECT_EQ (bouton.texte, texteUtf8 (c.texte)) << c.etat << " " << c.captures;
        EXPECT_EQ (bouton.etatAffiche, (int) c.etat);
        EXPECT_FLOAT_EQ (bouton.progressionAffichee, (float) c.captures / (float) longueur);
    }
    // Puts the request back to rest before teardown, since the stored states had no real capture
    // or computation behind them.
    a.etat.store (Auto::repos);
}

// Colours at the fixed points, in both palettes.
TEST_F (BoutonAutoEssai, CouleursParEtat)
{
    for (const Palette* pal : { &paletteSombre, &paletteClaire })
    {
        AvecPalette palette (*pal);
        const bool sombre = pal->sombre;

        mettre (Auto::repos);
        EXPECT_EQ (pixel (0.0f, 185, 16), pal->fondEncadre.getARGB()) << sombre;
        EXPECT_EQ (pixel (0.0f, 18, 15), 0xff35321fu) << sombre;
        bouton.survol = true;
        EXPECT_EQ (pixel (0.0f, 185, 16), pal->fondSurvol.getARGB()) << sombre;
        bouton.survol = false;

        // Half a capture fills 75.5 of the bar's 151 px, up to x 110: the point at 60 lies in the
        // fill and the one at 150 beyond it.
        mettre (Auto::ecoute, 144000);
        EXPECT_EQ (pixel (0.0f, 18, 15), 0xffb9c25au) << sombre << ": green lamp at the pulse's low";
        EXPECT_EQ (pixel (1.0f, 18, 15), 0xffeceab4u) << sombre << ": highlight at its peak";
        EXPECT_EQ (pixel (0.0f, 60, 26), pal->accent.getARGB()) << sombre << ": bar filled to the middle";
        EXPECT_EQ (pixel (0.0f, 150, 26), pal->fondSurvol.getARGB()) << sombre;
        EXPECT_EQ (pixel (0.0f, 185, 16), pal->fondEncadre.getARGB()) << sombre;

        // The capture is full here, so a bar still drawn would show the accent at x 150; the face
        // colour proves it is gone, while the lamp keeps its highlight.
        mettre (Auto::traitement, 288000);
        EXPECT_EQ (pixel (1.0f, 18, 15), 0xffeceab4u) << sombre;
        EXPECT_EQ (pixel (0.0f, 150, 26), pal->fondEncadre.getARGB()) << sombre << ": no bar while computing";

        // The outline's top row: the warning colour (red above green in
        // both palettes) after a failure, the accent (green above red)
        // otherwise.
        const auto rougeur = [this]
        {
            // The channels promote to int, so the difference can go negative. Comparing its sign
            // avoids fixing an exact colour on the outline's blended edge.
            const auto c = rendu (0.0f).getPixelAt (98, 0);
            return c.getRed() - c.getGreen();
        };
        EXPECT_LT (rougeur(), 0) << sombre;

        mettre (Auto::echec);
        EXPECT_GT (rougeur(), 0) << sombre;
        EXPECT_EQ (pixel (0.0f, 185, 16), pal->fondEncadre.getARGB()) << sombre;
        EXPECT_EQ (pixel (0.0f, 18, 15), 0xff35321fu) << sombre;
        EXPECT_EQ (bouton.texte, "AUTO");

        mettre (Auto::applique);
        EXPECT_EQ (pixel (0.0f, 18, 15), 0xff22270cu) << sombre;
    }
    a.etat.store (Auto::repos);
}

TEST_F (BoutonAutoEssai, FaceAppliqueeSansPalette)
{
    // The applied face must look the same under both palettes, pixel for pixel.
    mettre (Auto::applique);
    const auto face = [this] (const Palette& pal)
    {
        AvecPalette palette (pal);
        // Keeps x 8 to 187 and y 1 to 30. The corners are left out because the palette's own
        // background shows through there and differs between the two.
        return rendu (0.0f).getClippedImage ({ 8, 1, 180, 30 }); // clear of the round corners
    };
    const auto sombre = face (paletteSombre), claire = face (paletteClaire);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 180; ++x)
            ASSERT_EQ (sombre.getPixelAt (x, y), claire.getPixelAt (x, y)) << x << " " << y;
    a.etat.store (Auto::repos);
}

TEST_F (BoutonAutoEssai, RenduDesEtats)
{
    const struct { Auto::Etat etat; int captures; bool survol; float phi; const char* nom; } cas[] = {
        { Auto::repos, 0, false, 0.0f, "repos" },
        { Auto::repos, 0, true, 0.0f, "repos_survol" },
        { Auto::ecoute, 0, false, 0.0f, "lance_la_lecture" },
        { Auto::ecoute, 100000, false, 0.0f, "ecoute_creux" },
        { Auto::ecoute, 200000, false, 1.0f, "ecoute_pic" },
        { Auto::traitement, 288000, false, 0.5f, "calcul" },
        { Auto::applique, 0, false, 0.0f, "applique" },
        { Auto::applique, 0, true, 0.0f, "applique_survol" },
        { Auto::echec, 0, false, 0.0f, "echec" },
    };
    for (const Palette* pal : { &paletteSombre, &paletteClaire })
    {
        AvecPalette palette (*pal);
        for (const auto& c : cas)
        {
            mettre (c.etat, c.captures);
            // Set on every row, so the hover of one case can't carry over into the next picture.
            bouton.survol = c.survol;
            // The picture's name joins the case and the palette, as in
            // "bouton_auto_ecoute_creux_sombre"; nine cases under two palettes give 18 references,
            // so renaming a case means renaming its pictures.
            verifierRendu (rendu (c.phi), juce::String ("bouton_auto_") + c.nom + (pal->sombre ? "_sombre" : "_clair"));
        }
    }
    a.etat.store (Auto::repos);
}

TEST_F (BoutonAutoEssai, SurvolEntreeSortie)
{
    // Goes through the mouse handlers, whereas the drawing tests set the hover flag directly.
    Souris souris (bouton);
    souris.entrer ({ 5.0f, 5.0f });
    EXPECT_TRUE (bouton.survol);
    souris.sortir();
    EXPECT_FALSE (bouton.survol);
}
} // namespace
