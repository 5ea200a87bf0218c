// The help windows of the built Wyx.vst3 in a real window: the pointer rests
// on each control in turn, and the help window that appears is read from
// the screen by telling which of the help windows the editor can draw it is.
#include "editor/ConsoleEditor.h"
#include "editor/widgets/Ecran.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "tests/commun/PointsAide.h"
#include "tests/vst3/SaisieX11.h"
#include "tests/vst3/AideFenetre.h"

#include <iostream>
#include <iterator>

namespace
{
using fenetre::EnFenetre;

// The help window the in-process editor shows for that text, with the
// pointer at that point of the editor: its place and its picture.
fenetre::Vue infobulleDessinee (ConsoleEditor& e, juce::Point<int> pointeur, const juce::String& texte)
{
    e.infobulles.displayTip (pointeur, texte);
    fenetre::Vue v { e.infobulles.getBounds(), e.infobulles.createComponentSnapshot (e.infobulles.getLocalBounds(), true, 1.0f) };
    e.infobulles.hideTip();
    return v;
}

TEST_F (EnFenetre, ChaqueControleMontreSonAide)
{
    ConsoleProcessor p;
    const std::unique_ptr<juce::AudioProcessorEditor> editeur (p.createEditorIfNeeded());
    auto& e = dynamic_cast<ConsoleEditor&> (*editeur);
    juce::StringArray textes;
    for (const auto& c : pointsAide)
        textes.add (c.aide != nullptr ? texteUtf8 (c.aide) : e.ecran->getTooltip());

    auto hote = fenetre::ouvrir ({});
    ASSERT_NE (hote, nullptr);
    const auto fond = hote->zone.getPosition() + juce::Point<int> { 500, 770 };
    juce::StringArray vus;
    for (int n = 0; n < (int) std::size (pointsAide); ++n)
    {
        const auto& c = pointsAide[n];
        // Every help text as it would show with the pointer here.
        std::vector<fenetre::Vue> candidates;
        for (const auto& t : textes)
            candidates.push_back (infobulleDessinee (e, c.point, t));

        // From the page background, where the last help window goes away
        // (it may cover the next control), to the control, without a click:
        // the help window comes after the framework's delay, whatever the
        // machine's load (up to 5 s for it to appear).
        fenetre::pointer (fond);
        juce::Thread::sleep (400);
        fenetre::pointer (hote->zone.getPosition() + c.point);
        int lu = -1;
        juce::Image capture;
        for (const auto fin = juce::Time::getMillisecondCounterHiRes() + 5000.0;
             lu != n && juce::Time::getMillisecondCounterHiRes() < fin;)
        {
            juce::Thread::sleep (150);
            capture = fenetre::capturerSousLePointeur (*hote, "aide");
            lu = fenetre::reconnaitre (capture, candidates);
        }
        vus.add (juce::String (juce::CharPointer_UTF8 (c.nom)) + ": " + (lu >= 0 ? textes[lu] : "(no help window)"));
        EXPECT_EQ (lu, n) << c.nom << " at " << c.point.toString() << " shows " << (lu >= 0 ? textes[lu] : "no help window");
        if (lu != n)
            fenetre::garder (capture, juce::String ("aide-") + juce::String (n));
    }
    std::cout << "help windows seen:\n" << vus.joinIntoString ("\n") << std::endl;
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    p.editorBeingDeleted (editeur.get());
}
} // namespace
