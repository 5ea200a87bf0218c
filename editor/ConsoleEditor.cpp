#include "editor/ConsoleEditor.h"

#include "editor/Aides.h"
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
// A control built with its arguments, its help text set at once.
template <typename Controle, typename... Arguments>
std::unique_ptr<Controle> avecAide (const char* aide, Arguments&&... arguments)
{
    auto controle = std::make_unique<Controle> (std::forward<Arguments> (arguments)...);
    controle->setTooltip (texteUtf8 (aide));
    return controle;
}
} // namespace

ConsoleEditor::ConsoleEditor (ConsoleProcessor& p)
    : juce::AudioProcessorEditor (p),
      processeur (&p),
      infobulles (this, 500),
      suivi ([this] (bool sombre) { appliquerTheme (sombre); })
{
    ecran = std::make_unique<Ecran>();
    addAndMakeVisible (*ecran);

    boutonGain = avecAide<BoutonGain> (aides::gain);
    selecteur = avecAide<SelecteurMicLigne> (aides::selecteur);
    boutonAigu = avecAide<Bouton> (aides::aigu);
    boutonSortie = avecAide<Bouton> (aides::sortie);
    medium = avecAide<Concentrique> (aides::medium);
    grave = avecAide<Concentrique> (aides::grave);
    passeHaut = avecAide<Commutateur> (aides::passeHaut);
    poussoirEq = avecAide<Poussoir> (aides::eq);
    poussoirPhase = avecAide<Poussoir> (aides::phase);
    poussoirAutoGain = avecAide<Poussoir> (aides::autoGain);

    for (juce::Component* c : { (juce::Component*) boutonGain.get(), (juce::Component*) selecteur.get(),
                                (juce::Component*) boutonAigu.get(), (juce::Component*) medium.get(),
                                (juce::Component*) grave.get(), (juce::Component*) passeHaut.get(),
                                (juce::Component*) poussoirEq.get(), (juce::Component*) poussoirPhase.get(),
                                (juce::Component*) boutonSortie.get(), (juce::Component*) poussoirAutoGain.get() })
        addAndMakeVisible (c);

    // The Auto button sets its own cursor and help text and computes its
    // label; the editor gives it the after-click call.
    // TO WIRE with the button: std::make_unique<BoutonAuto> (p), then
    // boutonAuto->surClic = [this] { repeindreStatut(); };
    boutonAuto = avecAide<BoutonAuto> (aides::autoReglage);
    boutonAuto->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (*boutonAuto);

    setSize (largeur, hauteur);
    if (&infobulles.getLookAndFeel() != &apparence)
        infobulles.setLookAndFeel (&apparence);
    appliquerTheme (suivi.sombre);
    startTimer (33);
}

ConsoleEditor::~ConsoleEditor()
{
    stopTimer();
    if (&infobulles.getLookAndFeel() == &apparence)
        infobulles.setLookAndFeel (nullptr);
}

void ConsoleEditor::resized()
{
    const int w = getWidth();
    zoneEntete = { 26, 10, w - 52, 38 };
    zonePanneau = { 26, 56, 268, 684 };
    zoneEcran = { 306, 56, w - 332, 528 };
    zoneStatut = { 306, 594, w - 332, 146 };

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
        tics = 0;
        suivi.darkModeSettingChanged();
    }

    const bool relie = processeur->membre.connecte.load();
    if (relie != lienAffiche)
    {
        lienAffiche = relie;
        repaint (zoneStatut);
    }

    rafraichirEcran();

    const double poussee = processeur->lireReglages().poussee();
    if (std::abs (poussee - pousseeAffichee) > 1e-6)
    {
        pousseeAffichee = poussee;
        const auto s = selecteur->getBounds();
        repaint (s.getX() - 12, s.getY() - 20, std::max (0, s.getWidth() + 24), std::max (0, s.getHeight() + 40));
    }

    // TO WIRE with the Auto button: boutonAuto->majTexte();

    juce::String copie;
    {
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
