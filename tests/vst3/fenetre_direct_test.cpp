// The display live in a real window, through the real plug-in: while the host
// plays, the spectra and needles move and nothing else in the window does;
// once the host plays silence, they fall back to their rest.
#include "editor/ConsoleEditor.h"
#include "processor/ConsoleProcessor.h"
#include "tests/commun/PlanEditeur.h"
#include "tests/vst3/AideFenetre.h"
#include "tests/commun/AideReseau.h"
#include "tools/hote/Signaux.h"

namespace
{
using plan::zoneCourbe;
using plan::zoneEcran;
using plan::zoneStatut;
using plan::zoneVu;
const char* const signal = "bruit:-14:4";

// Whether the display draws what it hears yet: the in-process editor's display
// with half a second of the signal played against its rest.
bool ecranVivant()
{
    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    const auto repos = fenetre::rendre (p);
    juce::AudioBuffer<float> s;
    signaux::generer (signal, 48000.0, 2, s);
    const std::unique_ptr<juce::AudioProcessorEditor> e (p.createEditorIfNeeded());
    juce::AudioBuffer<float> bloc (2, 512);
    juce::MidiBuffer midi;
    for (int debut = 0; debut + 512 <= 24000; debut += 512)
    {
        for (int c = 0; c < 2; ++c)
            bloc.copyFrom (c, 0, s, c, debut, 512);
        p.processBlock (bloc, midi);
        aide::pomper (10);
    }
    const auto joue = e->createComponentSnapshot (e->getLocalBounds(), true, 1.0f);
    p.editorBeingDeleted (e.get());
    return fenetre::pixelsDifferents (repos, joue, zoneCourbe, 8) > 0 && fenetre::pixelsDifferents (repos, joue, zoneVu, 8) > 0;
}

// Pixels that differ outside the zones.
int differentsHors (const juce::Image& a, const juce::Image& b, std::initializer_list<juce::Rectangle<int>> zones)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (std::none_of (zones.begin(), zones.end(), [x, y] (auto z) { return z.contains (x, y); })
                && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

class EnFenetreEcran : public fenetre::EnFenetre
{
protected:
    void SetUp() override
    {
        EnFenetre::SetUp();
        if (! IsSkipped())
            ASSERT_TRUE (ecranVivant()) << "the display does not draw the live spectra and needles";
    }
};

TEST_F (EnFenetreEcran, BougePendantLaLectureEtRetombeApres)
{
    auto hote = fenetre::ouvrir ({ "--signal", signal });
    ASSERT_NE (hote, nullptr);
    juce::Thread::sleep (800);
    const auto a = fenetre::capturer (*hote, "direct-a");
    juce::Thread::sleep (1000);
    const auto b = fenetre::capturer (*hote, "direct-b");
    EXPECT_GT (fenetre::pixelsDifferents (a, b, zoneCourbe, 0), 0) << "the spectra did not move";
    EXPECT_GT (fenetre::pixelsDifferents (a, b, zoneVu, 0), 0) << "the needles did not move";
    EXPECT_EQ (differentsHors (a, b, { zoneEcran, zoneStatut }), 0) << "the window changed outside the display and the status box";

    // Silence: the spectra sink 1.2 dB a tick to the floor and the needles
    // settle; then nothing moves, and the curve area and the meters are those
    // of a display that never heard anything.
    hote->envoyer ("arreter");
    ASSERT_TRUE (hote->attendre ("stopped").has_value());
    juce::Thread::sleep (4000);
    const auto c = fenetre::capturer (*hote, "direct-c");
    juce::Thread::sleep (1000);
    const auto d = fenetre::capturer (*hote, "direct-d");
    EXPECT_EQ (fenetre::pixelsDifferents (c, d, zoneEcran, 0), 0) << "the display still moves after the host stopped";

    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    const auto repos = fenetre::rendre (p);
    for (const auto& [zone, nom] : { std::pair { zoneCourbe, "courbe" }, std::pair { zoneVu, "vu" } })
    {
        const int differents = fenetre::pixelsDifferents (c, repos, zone, 24);
        EXPECT_LE (differents, zone.getWidth() * zone.getHeight() / 500) << nom << ": not back to rest";
    }
    if (HasFailure())
        for (const auto& [image, nom] : { std::pair { a, "direct-a" }, std::pair { b, "direct-b" }, std::pair { c, "direct-c" },
                                          std::pair { repos, "direct-repos" } })
            fenetre::garder (image, nom);
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}
} // namespace
