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

ConsoleEditor::ConsoleEditor (ConsoleProcessor& p)
    : juce::AudioProcessorEditor (p),
      processeur (&p),
      infobulles (this, 500),
      suivi ([this] (bool sombre) { appliquerTheme (sombre); })
{
    setSize (largeur, hauteur);
    if (&infobulles.getLookAndFeel() != &apparence)
        infobulles.setLookAndFeel (&apparence);
    appliquerTheme (suivi.sombre);
    startTimer (33);
}

ConsoleEditor::~ConsoleEditor()
{
    stopTimer();
    infobulles.setLookAndFeel (nullptr);
}

void ConsoleEditor::paint (juce::Graphics& g)
{
    g.fillAll (paletteActive()->fond);
}

void ConsoleEditor::resized()
{
}

void ConsoleEditor::timerCallback()
{
}
