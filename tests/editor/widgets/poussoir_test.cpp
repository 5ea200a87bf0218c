/*
 * Checks the lamp push buttons against the parameters they switch: how they are built, which mouse
 * actions toggle them, and how they look lit, unlit and hovered. The fixture builds a button from
 * a Modele row on a parameter of its own processor, then sets that parameter as the host would and
 * expects the button to follow. The mouse test plays a short text script and compares the button's
 * state with the gestures the host received.
 */
#include "editor/widgets/Poussoir.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "tests/commun/RenduReference.h"
#include "tests/editor/widgets/ScriptSouris.h"

#include <gtest/gtest.h>

// The three push buttons as the editor builds them: EQ and Ø PHASE are
// 54 × 50 (lamp centre (27, 13)), AUTO GAIN is 92 × 50 (lamp centre (46, 13)).
namespace
{
// libelle is UTF-8 and must pass through texteUtf8 before use. couleur is the lit lamp's colour,
// alpha included, and nom goes into the picture names.
struct Modele
{
    const char* id;
    const char* libelle;
    juce::uint32 couleur;
    int largeur;
    const char* nom;
};

const Modele eq { "eq", "EQ", 0xffb9c25a, 54, "eq" };
const Modele phase { "phase", "Ø PHASE", 0xfff3cf7f, 54, "phase" };
const Modele autoGain { "autoGain", "AUTO GAIN", 0xffb9c25a, 92, "auto_gain" };

class Poussoirs : public testing::Test
{
protected:
    std::unique_ptr<ConsoleEditor::Poussoir> creer (const Modele& m)
    {
        auto b = std::make_unique<ConsoleEditor::Poussoir> (*p.parametres.getParameter (m.id), texteUtf8 (m.libelle),
                                                            m.couleur);
        b->setSize (m.largeur, 50);
        return b;
    }

    void regler (const char* id, bool allume) { reglerParHote (p.parametres, id, allume ? 1.0f : 0.0f); }

    // The middle of the lamp disc, clear of its rim.
    static juce::Colour lampe (ConsoleEditor::Poussoir& b)
    {
        // A width of 54 gives pixel (26, 12) and a width of 92 gives (45, 12), just up and left of
        // the lamp centre.
        return rendreComposant (b).getPixelAt (b.getWidth() / 2 - 1, 12);
    }

    ConsoleProcessor p;
};

TEST_F (Poussoirs, Construction)
{
    auto b = creer (phase);
    EXPECT_EQ (b->libelle, texteUtf8 ("Ø PHASE"));
    // One character rather than the two bytes of its UTF-8 form shows that the label was decoded.
    EXPECT_EQ (b->libelle[0], (juce::juce_wchar) 0x00d8);
    EXPECT_EQ (b->couleur.getARGB(), 0xfff3cf7fu);
    EXPECT_FALSE (b->allume);
    EXPECT_FALSE (b->survol);
    EXPECT_EQ (b->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_TRUE (creer (eq)->allume) << "EQ is in at the default";
    EXPECT_TRUE (creer (autoGain)->allume);
}

// One row: the switch before, the script, then the expected lamp, hover flag and gestures. An
// empty hote means that the host must hear nothing.
struct CasSourisPoussoir
{
    bool depart;
    const char* script;
    bool allume;
    bool survol;
    const char* hote;
};

TEST_F (Poussoirs, ReglesDeLaSouris)
{
    // The button is 54 × 50, so (0, 0) and (53, 49) are inside while x = 54 and y = 50 are just
    // outside. The glisse offsets count from the press: 27 + 53 = 80 is outside, and -7 -5 leads
    // to (20, 20), inside again.
    const CasSourisPoussoir cas[] = {
        { false, "clic 27 25", true, false, "( 1 )" },
        { true, "clic 27 25", false, false, "( 0 )" },
        { true, "clic 0 0", false, false, "( 0 )" },
        { true, "clic 53 49", false, false, "( 0 )" },
        // A release on the edge's far side, or after leaving, changes nothing.
        { true, "appui 27 25, relache 54 25", true, false, "" },
        { true, "appui 27 25, relache 27 50", true, false, "" },
        { false, "entree 27 25, appui 27 25, glisse 53 0, sortie, relache", false, false, "" },
        // Leaving and coming back before the release still toggles.
        { false, "appui 27 25, glisse 53 0, glisse -7 -5, relache", true, false, "( 1 )" },
        // A press alone does nothing.
        { false, "appui 27 25", false, false, "" },
        // Each release of a double click toggles: back where it started.
        { false, "double 27 25", false, false, "( 1 ) ( 0 )" },
        { true, "double 27 25", true, false, "( 0 ) ( 1 )" },
        { false, "double-appui 27 25", false, false, "( 1 ) ( 0 )" },
        // Hover.
        { false, "entree 27 25", false, true, "" },
        { false, "entree 27 25, sortie", false, false, "" },
        { true, "entree 27 25, clic 27 25", false, true, "( 0 )" },
    };
    for (const auto& c : cas)
    {
        auto b = creer (phase);
        // Set before the journal exists, which then records only what the script causes.
        regler ("phase", c.depart);
        JournalGestes hote (p);
        Souris souris (*b);
        jouerScript (souris, c.script);
        EXPECT_EQ (b->allume, c.allume) << c.script;
        EXPECT_EQ (b->survol, c.survol) << c.script;
        // Without a gesture the whole text must be empty, with no "phase: " in front.
        EXPECT_EQ (gestesDeTous (hote), juce::String (c.hote).isEmpty() ? "" : "phase: " + juce::String (c.hote))
            << c.script;
        EXPECT_TRUE (hote.fautes().empty()) << c.script;
    }
}

TEST_F (Poussoirs, LampesAllumeesEtEteintes)
{
    // Off: red, green and blue at 5/16 (0xf3cf7f gives 0x4b4027).
    const struct { const Modele& m; juce::uint32 eteinte; } cas[] = {
        { eq, 0xff393c1c }, { phase, 0xff4b4027 }, { autoGain, 0xff393c1c },
    };
    for (const auto& c : cas)
    {
        auto b = creer (c.m);
        regler (c.m.id, true);
        EXPECT_EQ (lampe (*b).getARGB(), c.m.couleur) << c.m.id;
        regler (c.m.id, false);
        EXPECT_EQ (lampe (*b).getARGB(), c.eteinte) << c.m.id;
    }
}

TEST_F (Poussoirs, RenduDesEtats)
{
    // The host sets each switch; each render follows.
    for (const auto* m : { &eq, &phase, &autoGain })
    {
        auto b = creer (*m);
        Plaque plaque (*b);
        for (const bool allume : { true, false })
        {
            regler (m->id, allume);
            verifierRendu (rendreComposant (plaque), juce::String ("poussoir_") + m->nom + (allume ? "_allume" : "_eteint"));
        }
        // The loop above ended with the switch off, so this is the hover look of an unlit button.
        Souris (*b).entrer ({ 20.0f, 20.0f });
        verifierRendu (rendreComposant (plaque), juce::String ("poussoir_") + m->nom + "_eteint_survol");
    }
}
} // namespace
