#include "editor/Aides.h"
#include "editor/ConsoleEditor.h"
#include "editor/theme/Palette.h"
#include "editor/widgets/Bouton.h"
#include "editor/widgets/BoutonAuto.h"
#include "editor/widgets/BoutonGain.h"
#include "editor/widgets/Commutateur.h"
#include "editor/widgets/Concentrique.h"
#include "editor/widgets/Ecran.h"
#include "editor/widgets/Poussoir.h"
#include "editor/widgets/SelecteurMicLigne.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "tests/editor/EditeurEspion.h"
#include "tests/commun/PointsAide.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using R = juce::Rectangle<int>;

struct Enfant
{
    const char* nom;
    juce::Component* (*composant) (ConsoleEditor&);
    const char* aide;
    R bornes;
    int longueurAide;   // in characters
};

// Back to front, as the window stacks them, with their help texts, bounds
// at 720 x 800 and the length of the help text.
const Enfant enfants[] = {
    { "ecran", [] (ConsoleEditor& e) -> juce::Component* { return e.ecran.get(); }, nullptr, { 306, 56, 388, 528 }, 0 },
    { "boutonGain", [] (ConsoleEditor& e) -> juce::Component* { return e.boutonGain.get(); }, aides::gain, { 36, 90, 190, 146 }, 403 },
    { "selecteur", [] (ConsoleEditor& e) -> juce::Component* { return e.selecteur.get(); }, aides::selecteur, { 226, 126, 62, 74 }, 101 },
    { "boutonAigu", [] (ConsoleEditor& e) -> juce::Component* { return e.boutonAigu.get(); }, aides::aigu, { 96, 244, 192, 82 }, 126 },
    { "medium", [] (ConsoleEditor& e) -> juce::Component* { return e.medium.get(); }, aides::medium, { 88, 330, 200, 120 }, 272 },
    { "grave", [] (ConsoleEditor& e) -> juce::Component* { return e.grave.get(); }, aides::grave, { 88, 456, 200, 120 }, 229 },
    { "passeHaut", [] (ConsoleEditor& e) -> juce::Component* { return e.passeHaut.get(); }, aides::passeHaut, { 34, 594, 124, 64 }, 96 },
    { "poussoirEq", [] (ConsoleEditor& e) -> juce::Component* { return e.poussoirEq.get(); }, aides::eq, { 172, 596, 54, 50 }, 114 },
    { "poussoirPhase", [] (ConsoleEditor& e) -> juce::Component* { return e.poussoirPhase.get(); }, aides::phase, { 232, 596, 54, 50 }, 94 },
    { "boutonSortie", [] (ConsoleEditor& e) -> juce::Component* { return e.boutonSortie.get(); }, aides::sortie, { 34, 674, 134, 66 }, 111 },
    { "poussoirAutoGain", [] (ConsoleEditor& e) -> juce::Component* { return e.poussoirAutoGain.get(); }, aides::autoGain, { 186, 680, 92, 50 }, 243 },
    { "boutonAuto", [] (ConsoleEditor& e) -> juce::Component* { return e.boutonAuto.get(); }, aides::autoReglage, { 498, 13, 196, 32 }, 153 },
};

juce::String aideDe (juce::Component* c)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (c);
    return client != nullptr ? client->getTooltip() : juce::String();
}

TEST (FenetreEditeur, ZonesEtPlacement)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    EXPECT_EQ (e.getWidth(), 720);
    EXPECT_EQ (e.getHeight(), 800);
    EXPECT_FALSE (e.isResizable());
    EXPECT_EQ (e.zoneEntete, R (26, 10, 668, 38));
    EXPECT_EQ (e.zonePanneau, R (26, 56, 268, 684));
    EXPECT_EQ (e.zoneEcran, R (306, 56, 388, 528));
    EXPECT_EQ (e.zoneStatut, R (306, 594, 388, 146));

    for (const auto& enfant : enfants)
    {
        auto* c = enfant.composant (e);
        ASSERT_NE (c, nullptr) << enfant.nom;
        EXPECT_EQ (c->getParentComponent(), &e) << enfant.nom;
        EXPECT_TRUE (c->isVisible()) << enfant.nom;
        EXPECT_EQ (c->getBounds(), enfant.bornes) << enfant.nom;
    }

    // No two children overlap; the Auto button lies in the header bar and
    // the display fills its zone exactly.
    for (const auto& a : enfants)
        for (const auto& b : enfants)
            EXPECT_TRUE (&a == &b || ! a.bornes.intersects (b.bornes)) << a.nom << " / " << b.nom;
    EXPECT_TRUE (e.zoneEntete.contains (e.boutonAuto->getBounds()));
    EXPECT_EQ (e.ecran->getBounds(), e.zoneEcran);
}

TEST (FenetreEditeur, OrdreDEmpilement)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    int precedent = -1;
    for (const auto& enfant : enfants)
    {
        const int rang = e.getIndexOfChildComponent (enfant.composant (e));
        EXPECT_GT (rang, precedent) << enfant.nom;
        precedent = rang;
    }
    // The Auto button is in front of every other child, but for the tooltip
    // window, which comes to the front itself when it shows a tip.
    for (int i = precedent + 1; i < e.getNumChildComponents(); ++i)
        EXPECT_EQ (e.getChildComponent (i), &e.infobulles);
    EXPECT_EQ (e.boutonAuto->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (FenetreEditeur, TextesDAide)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    // The display sets its own help text.
    for (const auto& enfant : enfants)
    {
        if (enfant.aide == nullptr)
            continue;
        EXPECT_EQ (aideDe (enfant.composant (e)), texteUtf8 (enfant.aide)) << enfant.nom;
        EXPECT_EQ (aideDe (enfant.composant (e)).length(), enfant.longueurAide) << enfant.nom;
    }

    // The special characters, spelled out.
    const auto gain = aideDe (e.boutonGain.get());
    EXPECT_TRUE (gain.contains (juce::String::charToString (0x2212) + texteUtf8 ("10 à +20 dB")));
    EXPECT_TRUE (aideDe (e.boutonAigu.get()).contains (juce::String::charToString (0xb1) + "16 dB"));
    EXPECT_TRUE (aideDe (e.boutonSortie.get()).contains ("(" + juce::String::charToString (0x2212) + texteUtf8 ("30 à +10 dB)")));
    EXPECT_TRUE (aideDe (e.poussoirEq.get()).contains ("reste " + juce::String::charToString (0x2014) + " comme"));
    EXPECT_TRUE (aideDe (e.poussoirAutoGain.get())
                     .contains (juce::String::charToString (0xab) + " mieux " + juce::String::charToString (0xbb)));
    EXPECT_TRUE (aideDe (e.poussoirPhase.get()).startsWith (juce::String::charToString (0xd8) + " PHASE : "));
    EXPECT_TRUE (aideDe (e.boutonAuto.get()).endsWith (texteUtf8 ("revenir aux réglages d'avant.")));

    // The tooltip window belongs to the editor.
    EXPECT_EQ (e.infobulles.getParentComponent(), &e);
    EXPECT_EQ (&e.infobulles.getLookAndFeel(), &e.apparence);
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 33);
}

// The tooltip window asks only the component under the mouse: where a user
// points at a control, that component answers with the control's help text,
// be it the control itself or a child of it that takes the mouse.
TEST (FenetreEditeur, AideDeCeQuiEstSousLePointeur)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    e.setVisible (true);
    for (const auto& c : pointsAide)
    {
        auto* sous = e.getComponentAt (c.point);
        ASSERT_NE (sous, nullptr) << c.nom;
        const auto attendue = c.aide != nullptr ? texteUtf8 (c.aide) : e.ecran->getTooltip();
        EXPECT_FALSE (attendue.isEmpty()) << c.nom;
        EXPECT_EQ (aideDe (sous), attendue) << c.nom << " at " << c.point.toString();
    }
    // The knobs whose slider takes the mouse.
    const auto point = [] (const char* nom)
    {
        return std::find_if (std::begin (pointsAide), std::end (pointsAide), [nom] (const PointAide& c) { return juce::String (c.nom) == nom; })
            ->point;
    };
    EXPECT_EQ (e.getComponentAt (point ("HIGH")), &e.boutonAigu->curseur);
    EXPECT_EQ (e.getComponentAt (point ("OUTPUT")), &e.boutonSortie->curseur);
}

// The help text of what lies under the pointer, even while the framework
// takes the application for an inactive one (a plug-in whose own window has
// lost the focus to its host's), but none while a button is held.
TEST (FenetreEditeur, AideMemeSansFenetreActive)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    EXPECT_EQ (e.infobulles.getTipFor (*e.boutonGain), texteUtf8 (aides::gain));
    EXPECT_EQ (e.infobulles.getTipFor (e.boutonAigu->curseur), texteUtf8 (aides::aigu));
    EXPECT_TRUE (e.infobulles.getTipFor (e).isEmpty());

    const auto touches = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (e.infobulles.getTipFor (*e.boutonGain).isEmpty());
    juce::ModifierKeys::currentModifiers = touches;
}

TEST (FenetreEditeur, SansEcranAucunEnfantPlace)
{
    ConsoleProcessor p;
    ConsoleEditor e (p);
    e.ecran.reset();
    e.boutonGain->setBounds (1, 2, 3, 4);
    e.zoneStatut = {};
    e.resized();
    EXPECT_EQ (e.zoneStatut, R (306, 594, 388, 146));
    EXPECT_EQ (e.boutonGain->getBounds(), R (1, 2, 3, 4));
}

// An editor whose repaints are recorded, with the network thread stopped
// so that the link state is the test's own.
class MinuterieEditeur : public testing::Test
{
protected:
    MinuterieEditeur()
    {
        p.membre.stopThread (3000);
        p.membre.connecte.store (false);
    }

    void tic (int n = 1)
    {
        for (int i = 0; i < n; ++i)
            e.timerCallback();
    }

    void effacer() { e.zonesRepeintes.clear(); }

    const R zonePoussee { 214, 106, 86, 114 };

    ConsoleProcessor p;
    EditeurEspion e { p };
};

TEST_F (MinuterieEditeur, PousseeAuPremierTicPuisAuChangement)
{
    tic();
    EXPECT_EQ (e.fois (zonePoussee), 1);
    EXPECT_DOUBLE_EQ (e.pousseeAffichee, p.lireReglages().poussee());
    EXPECT_EQ (e.fois (e.zoneStatut), 0);

    effacer();
    tic (5);
    EXPECT_EQ (e.fois (zonePoussee), 0);

    // LINE 0 to LINE +5: the read-out under the selector is repainted once.
    auto* gainLigne = p.parametres.getParameter ("gainLigne");
    gainLigne->setValueNotifyingHost (gainLigne->convertTo0to1 (5.0f));
    tic (3);
    EXPECT_EQ (e.fois (zonePoussee), 1);
    EXPECT_DOUBLE_EQ (e.pousseeAffichee, 5.0);
}

TEST_F (MinuterieEditeur, PousseeSousLeSeuil)
{
    tic();
    effacer();
    e.pousseeAffichee += 1e-7;
    tic();
    EXPECT_FALSE (e.repeint (zonePoussee));
    e.pousseeAffichee += 2e-6;
    tic();
    EXPECT_TRUE (e.repeint (zonePoussee));
}

TEST_F (MinuterieEditeur, ThemeAuTrentiemeTic)
{
    // What the window believes differs from the desktop: only the 30th tick
    // looks, takes the desktop's state and applies the palette.
    const bool systeme = morvane::theme::estSombre();
    const auto& voulue = systeme ? paletteSombre : paletteClaire;
    const auto& autre = systeme ? paletteClaire : paletteSombre;

    for (int serie = 0; serie < 2; ++serie)
    {
        e.suivi.sombre = ! systeme;
        choisirPalette (autre);
        tic (29);
        EXPECT_EQ (e.tics, 29);
        EXPECT_EQ (e.suivi.sombre, ! systeme);
        EXPECT_EQ (paletteActive(), &autre);
        tic();
        EXPECT_EQ (e.tics, 0);
        EXPECT_EQ (e.suivi.sombre, systeme);
        EXPECT_EQ (paletteActive(), &voulue);
    }
}

TEST_F (MinuterieEditeur, ThemeNotifieNonReapplique)
{
    const bool systeme = morvane::theme::estSombre();
    e.suivi.sombre = ! systeme;
    e.suivi.darkModeSettingChanged();
    EXPECT_EQ (paletteActive(), systeme ? &paletteSombre : &paletteClaire);

    // The poll that follows finds nothing to do: the palette set by hand
    // stays.
    choisirPalette (systeme ? paletteClaire : paletteSombre);
    tic (30);
    EXPECT_EQ (paletteActive(), systeme ? &paletteClaire : &paletteSombre);
    e.appliquerTheme (systeme);
}

TEST_F (MinuterieEditeur, Lien)
{
    tic();
    effacer();

    p.membre.connecte.store (true);
    tic();
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
    EXPECT_TRUE (e.lienAffiche);

    // Down and up again between two ticks: nothing to show.
    effacer();
    p.membre.connecte.store (false);
    p.membre.connecte.store (true);
    tic (2);
    EXPECT_FALSE (e.repeint (e.zoneStatut));

    p.membre.connecte.store (false);
    tic (2);
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
    EXPECT_FALSE (e.lienAffiche);
}

TEST_F (MinuterieEditeur, PreparationFenetreOuverte)
{
    // The host told the processor its rate at creation, and prepares it
    // only when playback starts, with the window open: the status line is
    // repainted once, when the chain's figures change.
    p.setRateAndBufferSizeDetails (44100.0, 512);
    tic (3);
    EXPECT_FALSE (e.repeint (e.zoneStatut));
    EXPECT_DOUBLE_EQ (e.chaineAffichee.latenceMs, 2.2);

    p.prepareToPlay (44100.0, 512);
    tic (3);
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
    EXPECT_EQ (e.chaineAffichee, chiffresChaine (p));

    // Prepared again the same way: nothing to show.
    effacer();
    p.prepareToPlay (44100.0, 512);
    tic (2);
    EXPECT_FALSE (e.repeint (e.zoneStatut));

    // At another rate the factor changes too.
    p.setRateAndBufferSizeDetails (96000.0, 512);
    p.prepareToPlay (96000.0, 512);
    tic();
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
    EXPECT_EQ (e.chaineAffichee.facteur, 8);
}

TEST_F (MinuterieEditeur, TexteDuStatut)
{
    tic();
    effacer();

    const auto poser = [this] (const juce::String& t)
    {
        const std::lock_guard<std::mutex> garde (p.autoReglage.verrou);
        p.autoReglage.texte = t;
    };

    poser (texteUtf8 ("Auto : j'écoute."));
    tic();
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
    EXPECT_EQ (e.texteAuto, texteUtf8 ("Auto : j'écoute."));

    // The same text again, as a new string: no repaint.
    effacer();
    poser (juce::String ("Auto : j'") + texteUtf8 ("écoute."));
    tic (3);
    EXPECT_FALSE (e.repeint (e.zoneStatut));

    poser ({});
    tic();
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
    EXPECT_TRUE (e.texteAuto.isEmpty());
}

TEST_F (MinuterieEditeur, NouvelEditeurRattrape)
{
    // A second window opened while the link is up and a text is held
    // repaints the push area and the status box at its first tick.
    p.membre.connecte.store (true);
    {
        const std::lock_guard<std::mutex> garde (p.autoReglage.verrou);
        p.autoReglage.texte = texteUtf8 ("Auto : calcul…");
    }
    EditeurEspion second (p);
    second.timerCallback();
    EXPECT_TRUE (second.repeint (zonePoussee));
    EXPECT_TRUE (second.repeint (second.zoneStatut));
}

TEST_F (MinuterieEditeur, RepeindreStatut)
{
    e.repeindreStatut();
    EXPECT_EQ (e.fois (e.zoneStatut), 1);

    // The Auto button calls it after each click.
    effacer();
    ASSERT_TRUE (e.boutonAuto->surClic != nullptr);
    e.boutonAuto->surClic();
    EXPECT_EQ (e.fois (e.zoneStatut), 1);
}

TEST_F (MinuterieEditeur, EtiquetteAuto)
{
    // The button's label follows the request at the next tick.
    tic();
    effacer();
    p.autoReglage.etat.store (morvane::autoreglage::Auto::traitement);
    tic();
    EXPECT_TRUE (e.repeint (e.boutonAuto->getBounds()));
    EXPECT_EQ (e.boutonAuto->etatAffiche, (int) morvane::autoreglage::Auto::traitement);
    p.autoReglage.etat.store (morvane::autoreglage::Auto::repos);
}

TEST (FenetreEditeur, DestructionDetacheLesInfobulles)
{
    ConsoleProcessor p;
    auto e = std::make_unique<ConsoleEditor> (p);
    juce::Component::SafePointer<juce::Component> infobulles (&e->infobulles);
    e.reset();
    EXPECT_EQ (infobulles.getComponent(), nullptr);
    // The processor lives on without its editor.
    EXPECT_EQ (p.getActiveEditor(), nullptr);
}
} // namespace
