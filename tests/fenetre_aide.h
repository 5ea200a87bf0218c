#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class ConsoleProcessor;

// Helpers of the real-window tests: the test host's window command run as a
// child process, synthetic X input, screenshots and offscreen renders.
namespace fenetre
{
// The status box, in the window.
inline const juce::Rectangle<int> zoneStatut { 306, 594, 388, 146 };

// `wyx-hote fenetre` on the built Wyx.vst3, with a pipe to its standard input
// and one from its standard output and error. Killed if still running when
// destroyed.
class Hote
{
public:
    explicit Hote (const juce::StringArray& arguments);
    ~Hote();

    bool lance() const { return pid > 0; }

    // Reads output until a line starting with the text arrives (returned) or
    // the time runs out (none).
    std::optional<juce::String> attendre (const juce::String& debut, int delaiMs = 10000);

    // Sends one command line.
    void envoyer (const juce::String& commande);

    // Sends "fermer" and waits for the exit; the exit code, or -1 when the
    // host had to be killed.
    int fermer (int delaiMs = 15000);

    // Reads whatever arrives for that long.
    void lirePendant (int ms);

    // Everything read so far.
    const juce::StringArray& lignes() const { return toutes; }
    juce::String sortie() const { return toutes.joinIntoString ("\n"); }

    // Where the editor lies on the screen ("window 0 at X Y size W H").
    juce::Rectangle<int> zone;

private:
    bool lireLigne (int delaiMs);
    int attendreFin (int delaiMs);

    int pid = -1, entree = -1, sortieFd = -1, lues = 0;
    std::string enCours;
    juce::StringArray toutes;
};

// Opens the window on a fresh Wyx: the host is started, "ready" is awaited and
// the editor's place read. Fails the test when that does not happen.
std::unique_ptr<Hote> ouvrir (const juce::StringArray& arguments);

// What the host saw of one parameter in the lines read from the given one
// on: gesture begins and ends, values, values sent while no gesture was open,
// the most gestures open at once, the gestures that carried a value, and the
// last value (its text, e.g. "+55").
struct Gestes
{
    int debuts = 0, fins = 0, valeurs = 0, horsGeste = 0, ouvertsMax = 0, avecValeur = 0;
    juce::String dernierTexte;
};
Gestes gestes (const Hote& hote, const juce::String& nomParametre, int aPartirDe = 0);

// Synthetic input through XTest (xdotool), in screen pixels.
void xdotool (const juce::StringArray& arguments);
void cliquer (juce::Point<int> p, int clics = 1);
void glisser (juce::Point<int> depart, juce::Point<int> arrivee);
void molette (juce::Point<int> p, bool haut, int crans = 1);
// The pointer brought there and left at rest, no button pressed.
void pointer (juce::Point<int> p);
// A drag in parts, for what must happen while the button is held: the
// press, moves with the button down (in small steps, as a hand drags), the
// release where the pointer is.
void appuyer (juce::Point<int> p);
void tirer (juce::Point<int> depuis, juce::Point<int> vers);
void relacher();

// A screenshot through the host's "capture" command, the pointer moved off
// the windows first.
juce::Image capturer (Hote& hote, const juce::String& nom);
// The same with the pointer left where it is, hover looks and help windows
// included.
juce::Image capturerSousLePointeur (Hote& hote, const juce::String& nom);

// A picture expected at a place of the editor.
struct Vue
{
    juce::Rectangle<int> zone;
    juce::Image image;
};
// Which of the pictures a screenshot of the editor shows, each in its place:
// the one it differs least from, when it differs from it in at most 1 % of
// its pixels and from every other one at least four times as much; -1 when
// none does.
int reconnaitre (const juce::Image& capture, const std::vector<Vue>& candidates);

// Prepares an in-process ConsoleProcessor as the test host prepares the
// plug-in (48 kHz, blocks of 512, stereo).
void preparerCommeLHote (ConsoleProcessor& processeur);

// Sets "id=valeur" settings on an in-process ConsoleProcessor as the test
// host sets them on the plug-in.
void regler (ConsoleProcessor& processeur, const juce::StringArray& reglages);

// The editor of an in-process ConsoleProcessor, opened, given a few timer
// ticks and rendered offscreen.
juce::Image rendre (ConsoleProcessor& processeur);

// Pixels whose channels differ by more than the tolerance.
int pixelsDifferents (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> zone, int tolerance);

// Writes an image next to the build for a person to look at.
void garder (const juce::Image& image, const juce::String& nom);

// Dark mode on the X session: the XSETTINGS daemon's theme name, reloaded.
bool changerTheme (const juce::String& nom);

// The real-window tests share one screen and one desktop theme: each takes
// the screen for itself, and is skipped (with the reason printed) when there
// is no X display at all.
class EnFenetre : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    int verrou = -1;
};
} // namespace fenetre
