/*
 * Builds the plug-in's window, lays it out and keeps it in step with the processor. The
 * constructor creates the controls on the processor's parameters, then sets the size, which runs
 * resized, and last starts a timer. resized derives four zones from the window's width and places
 * the controls by them; the faceplate's drawing and the repaints use the same zones. On each tick
 * timerCallback compares the processor's state with the values last shown and repaints the areas
 * that differ.
 */
#include "editor/ConsoleEditor.h"

#include "editor/Aides.h"
#include "editor/Textes.h"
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

#include <cmath>
#include <mutex>
#include <utility>

namespace
{
// The control, its help text set right after its creation.
template <typename Controle>
std::unique_ptr<Controle> avecAide (std::unique_ptr<Controle> controle, const char* aide)
{
    controle->setTooltip (texteUtf8 (aide));
    return controle;
}

constexpr const char* moins16 = "\xe2\x88\x92" "16";
constexpr const char* moins30 = "\xe2\x88\x92" "30";
} // namespace

// chaineAffichee starts from the current figures, so the first tick repaints for them only if they
// have changed since. The processor must outlive the editor, which keeps a plain pointer to it.
ConsoleEditor::ConsoleEditor (ConsoleProcessor& p)
    : juce::AudioProcessorEditor (p),
      processeur (&p),
      infobulles (this, 500),
      suivi ([this] (bool sombre) { appliquerTheme (sombre); }),
      chaineAffichee (chiffresChaine (p))
{
    ecran = std::make_unique<Ecran> (p);
    addAndMakeVisible (*ecran);

    auto& arbre = p.parametres;
    // The id must name a declared parameter: getParameter returns null for an unknown one, and the
    // result is dereferenced at once.
    const auto parametre = [&arbre] (const char* id) -> juce::RangedAudioParameter& { return *arbre.getParameter (id); };

    boutonGain = avecAide (std::make_unique<BoutonGain> (arbre), aides::gain);
    selecteur = avecAide (std::make_unique<SelecteurMicLigne> (arbre), aides::selecteur);
    boutonAigu = avecAide (std::make_unique<Bouton> (arbre, "gainAigu", 19.0f, 50.0f, texteAigu,
                                                     std::vector<Graduation> { { -16.0, moins16 }, { 0.0, "0" }, { 16.0, "+16" } },
                                                     2.0, 0.0),
                           aides::aigu);
    boutonSortie = avecAide (std::make_unique<Bouton> (arbre, "sortie", 15.0f, 46.0f, texteSortie,
                                                       std::vector<Graduation> { { -30.0, moins30 }, { 0.0, "0" }, { 10.0, "+10" } },
                                                       5.0, 0.0),
                             aides::sortie);
    // The two tables run in parallel: the short mark and the full reading of one frequency share
    // an index, as "1.6k" and "1,6 kHz" at index 2. A new step needs an entry in both, at the same
    // place.
    medium = avecAide (std::make_unique<Concentrique> (arbre, "freqMedium", "gainMedium",
                                                       tableauDeTextes ({ "360", "700", "1.6k", "3.2k", "4.8k", "7.2k" }),
                                                       tableauDeTextes ({ "360 Hz", "700 Hz", "1,6 kHz", "3,2 kHz",
                                                                         "4,8 kHz", "7,2 kHz" }),
                                                       18.0),
                       aides::medium);
    grave = avecAide (std::make_unique<Concentrique> (arbre, "freqGrave", "gainGrave",
                                                      tableauDeTextes ({ "35", "60", "110", "220" }),
                                                      tableauDeTextes ({ "35 Hz", "60 Hz", "110 Hz", "220 Hz" }), 16.0),
                      aides::grave);
    passeHaut = avecAide (creerCommutateur (parametre ("passeHaut"), tableauDeTextes ({ "OFF", "50", "80", "160", "300" })),
                          aides::passeHaut);
    poussoirEq = avecAide (std::make_unique<Poussoir> (parametre ("eq"), "EQ", 0xffb9c25a), aides::eq);
    poussoirPhase = avecAide (std::make_unique<Poussoir> (parametre ("phase"), texteUtf8 ("\xc3\x98 PHASE"), 0xfff3cf7f),
                              aides::phase);
    poussoirAutoGain = avecAide (std::make_unique<Poussoir> (parametre ("autoGain"), "AUTO GAIN", 0xffb9c25a),
                                 aides::autoGain);

    for (juce::Component* c : { (juce::Component*) boutonGain.get(), (juce::Component*) selecteur.get(),
                                (juce::Component*) boutonAigu.get(), (juce::Component*) medium.get(),
                                (juce::Component*) grave.get(), (juce::Component*) passeHaut.get(),
                                (juce::Component*) poussoirEq.get(), (juce::Component*) poussoirPhase.get(),
                                (juce::Component*) boutonSortie.get(), (juce::Component*) poussoirAutoGain.get() })
        addAndMakeVisible (c);

    // The Auto button sets its own cursor, help text and first label.
    boutonAuto = std::make_unique<BoutonAuto> (p);
    boutonAuto->surClic = [this] { repeindreStatut(); };
    addAndMakeVisible (*boutonAuto);

    // Runs resized before it returns, so the controls placed there must exist by now.
    setSize (largeur, hauteur);
    if (&infobulles.getLookAndFeel() != &apparence)
        infobulles.setLookAndFeel (&apparence);
    appliquerTheme (suivi.sombre);
    startTimer (33);
}

ConsoleEditor::~ConsoleEditor()
{
    // No tick may run once the controls start to go.
    stopTimer();
    // Mirrors the constructor: the tooltip window lets go of apparence before the members are
    // destroyed.
    if (&infobulles.getLookAndFeel() == &apparence)
        infobulles.setLookAndFeel (nullptr);
}

void ConsoleEditor::resized()
{
    const int w = getWidth();
    zoneEntete = { 26, 10, w - 52, 38 };
    zonePanneau = { 26, 56, 268, 684 };
    // At the built size, w = 720: the panel spans x 26 to 294 and the display x 306 to 694, which
    // leaves 26 px on the right as on the left. The status box ends at y 594 + 146 = 740, level
    // with the panel's 56 + 684.
    zoneEcran = { 306, 56, w - 332, 528 };
    zoneStatut = { 306, 594, w - 332, 146 };

    // ecran is the first control the constructor creates; until it exists a resize sets just the
    // zones.
    if (ecran == nullptr)
        return;

    const auto e = zoneEntete;
    const auto p = zonePanneau;
    boutonAuto->setBounds (e.getX() + e.getWidth() - 196, e.getY() + e.getHeight() / 2 - 16, 196, 32);
    ecran->setBounds (zoneEcran);
    boutonGain->setBounds (p.getX() + 10, p.getY() + 34, 190, 146);
    selecteur->setBounds (p.getX() + 200, p.getY() + 70, 62, 74);
    boutonAigu->setBounds (p.getX() + 70, p.getY() + 188, 192, 82);
    medium->setBounds (p.getX() + 62, p.getY() + 274, 200, 120);
    grave->setBounds (p.getX() + 62, p.getY() + 400, 200, 120);
    passeHaut->setBounds (p.getX() + 8, p.getY() + 538, 124, 64);
    poussoirEq->setBounds (p.getX() + 146, p.getY() + 540, 54, 50);
    poussoirPhase->setBounds (p.getX() + 206, p.getY() + 540, 54, 50);
    boutonSortie->setBounds (p.getX() + 8, p.getY() + 618, 134, 66);
    poussoirAutoGain->setBounds (p.getX() + 160, p.getY() + 624, 92, 50);
}

void ConsoleEditor::timerCallback()
{
    // The desktop's notification may never come: look for ourselves about
    // once a second.
    if (++tics >= 30)
    {
        // 30 ticks of 33 ms make 990 ms.
        tics = 0;
        suivi.darkModeSettingChanged();
    }

    // The status line: the link, and the chain's figures, which change when
    // the host prepares the processor with the window open.
    const bool relie = processeur->membre.connecte.load();
    const auto chaine = chiffresChaine (*processeur);
    if (relie != lienAffiche || chaine != chaineAffichee)
    {
        lienAffiche = relie;
        chaineAffichee = chaine;
        repaint (zoneStatut);
    }

    rafraichirEcran();

    const double poussee = processeur->lireReglages().poussee();
    if (std::abs (poussee - pousseeAffichee) > 1e-6)
    {
        pousseeAffichee = poussee;
        const auto s = selecteur->getBounds();
        // The read-out is painted by dessinerPanneau under the selector, not by a control, so the
        // area around the selector is invalidated. The text lies 4 to 15 px below it and reaches 8
        // px beyond its sides, inside the 20 and 12 px margins used here; moving the text means
        // checking these margins.
        repaint (s.getX() - 12, s.getY() - 20, std::max (0, s.getWidth() + 24), std::max (0, s.getHeight() + 40));
    }

    boutonAuto->majTexte();

    juce::String copie;
    {
        // The lock lasts for the copy alone; the comparison and the repaint run after its release.
        const std::lock_guard<std::mutex> garde (processeur->autoReglage.verrou);
        copie = processeur->autoReglage.texte;
    }
    if (copie != texteAuto)
    {
        texteAuto = copie;
        repaint (zoneStatut);
    }
}

void ConsoleEditor::repeindreStatut()
{
    repaint (zoneStatut);
}
