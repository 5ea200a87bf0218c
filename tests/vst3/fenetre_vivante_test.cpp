// The editor of the built Wyx.vst3 in a real window keeps showing what
// happens, as a host opens it: drawn at the colours its palette and faceplate
// fix, live while the host plays, following a parameter the host sets, and
// so again once it has been closed and opened again. Windows' windows repaint
// only when their display's vertical blank comes: these run under Wine too.
#include "editor/ConsoleEditor.h"
#include "editor/widgets/Bouton.h"
#include "processor/ConsoleProcessor.h"
#include "tests/commun/PlanEditeur.h"
#include "tests/vst3/AideFenetre.h"

namespace
{
const char* const musique = "bruit:-14:4";

// On the light desktop, whose palette the colours are checked against.
class EnFenetreClaire : public fenetre::EnFenetre
{
protected:
    void SetUp() override
    {
        EnFenetre::SetUp();
        if (! IsSkipped())
        {
            ASSERT_TRUE (session::bureauClair()) << "the desktop stays in its dark mode";
        }
    }
};

void auxCouleursFixees (const juce::Image& capture, const juce::String& nom)
{
    ASSERT_EQ (capture.getBounds(), juce::Rectangle<int> (0, 0, 720, 800));
    for (const auto& point : plan::pointsFixes)
    {
        const auto obtenue = capture.getPixelAt (point.x, point.y), attendue = point.couleur (paletteClaire);
        const int ecartCanal = std::max ({ std::abs (obtenue.getRed() - attendue.getRed()),
                                           std::abs (obtenue.getGreen() - attendue.getGreen()),
                                           std::abs (obtenue.getBlue() - attendue.getBlue()) });
        EXPECT_LE (ecartCanal, point.tolerance) << point.quoi << " at " << point.x << ", " << point.y << ": "
                                                << obtenue.toDisplayString (true) << " for " << attendue.toDisplayString (true);
    }
    if (testing::Test::HasFailure())
        fenetre::garder (capture, nom);
}

// What screenshots taken one after the other for a while saw of an area
// against a first one: how long after the start it first differed, with how
// many pixels, and how many screenshots differed from the one before.
struct Releve
{
    std::optional<double> premierChangementMs;
    int pixels = 0, captures = 0, changements = 0;
    juce::Image derniere;
};

Releve suivre (fenetre::Hote& hote, const juce::Image& premiere, double depart, juce::Rectangle<int> zone, int dureeMs)
{
    Releve s;
    auto avant = premiere;
    while (premiere.isValid() && juce::Time::getMillisecondCounterHiRes() < depart + dureeMs)
    {
        juce::Thread::sleep (30);
        const auto prise = juce::Time::getMillisecondCounterHiRes();
        s.derniere = fenetre::capturer (hote, "suivi");
        if (! s.derniere.isValid())
            break;
        ++s.captures;
        s.changements += fenetre::pixelsDifferents (avant, s.derniere, zone, 0) > 0 ? 1 : 0;
        if (! s.premierChangementMs.has_value())
            if (const int n = fenetre::pixelsDifferents (premiere, s.derniere, zone, 0); n > 0)
            {
                s.premierChangementMs = prise - depart;
                s.pixels = n;
            }
        avant = s.derniere;
    }
    return s;
}

void afficherReleve (const Releve& s, const char* quoi, juce::Rectangle<int> zone)
{
    if (s.premierChangementMs.has_value())
        std::cout << quoi << " changed " << juce::roundToInt (*s.premierChangementMs) << " ms after the start ("
                  << s.pixels << " of its " << zone.getWidth() * zone.getHeight() << " pixels); " << s.changements << " of "
                  << s.captures << " screenshots differed from the one before" << std::endl;
    else
        std::cout << quoi << " did not change in " << s.captures << " screenshots" << std::endl;
}

// The display moves while the host plays noise: within 2 s, and on and on.
void vivantEnJouant (fenetre::Hote& hote)
{
    const auto premiere = fenetre::capturer (hote, "vivant");
    const auto s = suivre (hote, premiere, juce::Time::getMillisecondCounterHiRes(), plan::zoneEcran, 2000);
    afficherReleve (s, "the display", plan::zoneEcran);
    ASSERT_GT (s.captures, 0) << "no screenshot";
    ASSERT_TRUE (s.premierChangementMs.has_value()) << "the display stayed as it was first drawn";
    EXPECT_LT (*s.premierChangementMs, 2000.0);
    EXPECT_GE (s.changements, juce::jmin (3, s.captures)) << "the display changed only now and then";
}

TEST_F (EnFenetreClaire, DessineeAuxCouleursFixees)
{
    auto hote = fenetre::ouvrir ({});
    ASSERT_NE (hote, nullptr);
    juce::Thread::sleep (400);
    const auto capture = fenetre::capturer (*hote, "couleurs");
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    ASSERT_TRUE (capture.isValid());
    auxCouleursFixees (capture, "couleurs");
}

TEST_F (EnFenetreClaire, VivantePendantLaLecture)
{
    auto hote = fenetre::ouvrir ({ "--signal", musique });
    ASSERT_NE (hote, nullptr);
    juce::Thread::sleep (400);
    vivantEnJouant (*hote);
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

TEST_F (EnFenetreClaire, SuitUnReglageDeLHote)
{
    juce::Rectangle<int> zoneAigu;
    {
        ConsoleProcessor p;
        const std::unique_ptr<juce::AudioProcessorEditor> e (p.createEditorIfNeeded());
        if (auto* bouton = dynamic_cast<ConsoleEditor&> (*e).boutonAigu.get())
            zoneAigu = bouton->getBounds();
        p.editorBeingDeleted (e.get());
    }
    ASSERT_FALSE (zoneAigu.isEmpty()) << "the editor has no HIGH knob";

    auto hote = fenetre::ouvrir ({});
    ASSERT_NE (hote, nullptr);
    juce::Thread::sleep (400);
    const auto avant = fenetre::capturer (*hote, "avant");
    hote->envoyer ("regler gainAigu=12");
    ASSERT_TRUE (hote->attendre ("set gainAigu").has_value()) << hote->sortie();
    const auto s = suivre (*hote, avant, juce::Time::getMillisecondCounterHiRes(), zoneAigu, 2000);
    afficherReleve (s, "the HIGH knob", zoneAigu);
    ASSERT_GT (s.captures, 0) << "no screenshot";
    ASSERT_TRUE (s.premierChangementMs.has_value()) << "the HIGH knob stayed where it was";
    EXPECT_GT (s.pixels, zoneAigu.getWidth() * zoneAigu.getHeight() / 100);

    // Where the same value puts it in the in-process editor.
    ConsoleProcessor p;
    fenetre::preparerCommeLHote (p);
    fenetre::regler (p, { "gainAigu=12" });
    const auto rendu = fenetre::rendre (p);
    const int differents = fenetre::pixelsDifferents (s.derniere, rendu, zoneAigu, 24);
    EXPECT_LE (differents, zoneAigu.getWidth() * zoneAigu.getHeight() / 200) << "the knob does not show +12 dB";
    if (HasFailure())
    {
        fenetre::garder (s.derniere, "aigu-capture");
        fenetre::garder (rendu, "aigu-rendu");
    }
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
}

TEST_F (EnFenetreClaire, FermeeEtRouverteSansPlantage)
{
    auto hote = fenetre::ouvrir ({ "--signal", musique, "--cycles", "3" });
    ASSERT_NE (hote, nullptr);
    EXPECT_TRUE (hote->lignes().contains ("cycle 3")) << hote->sortie();
    juce::Thread::sleep (400);
    auxCouleursFixees (fenetre::capturer (*hote, "rouverte"), "rouverte");
    vivantEnJouant (*hote);
    EXPECT_EQ (hote->fermer(), 0) << hote->sortie();
    EXPECT_TRUE (hote->lignes().contains ("closed")) << hote->sortie();
}
} // namespace
