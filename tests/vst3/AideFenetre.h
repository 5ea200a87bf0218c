#pragma once

#include "tests/vst3/Enfant.h"
#include "tests/vst3/SessionGraphique.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class ConsoleProcessor;

// Helpers of the real-window tests: the test host's window command run as a
// child process, screenshots and offscreen renders.
namespace fenetre
{
// A program run as a child process, with a pipe to its standard input and
// one from its standard output and error. Killed if still running when
// destroyed.
class Programme
{
public:
    // The program and its arguments; the program is a path.
    explicit Programme (const juce::StringArray& ligne);

    bool lance() const { return enfant.lance(); }

    // Reads output until a line starting with the text arrives (returned) or
    // the time runs out (none).
    std::optional<juce::String> attendre (const juce::String& debut, int delaiMs = 10000);

    // Sends one command line.
    void envoyer (const juce::String& commande);

    // Sends the command and waits for the exit; the exit code, or -1 when the
    // program had to be killed.
    int terminer (const juce::String& commande, int delaiMs = 15000);

    // Waits for the exit of a program that ends by itself, as terminer does.
    int attendreFin (int delaiMs);

    // Reads whatever arrives for that long.
    void lirePendant (int ms);

    // Everything read so far.
    const juce::StringArray& lignes() const { return toutes; }
    juce::String sortie() const { return toutes.joinIntoString ("\n"); }

private:
    bool lireLigne (int delaiMs);

    Enfant enfant;
    int lues = 0;
    std::string enCours;
    juce::StringArray toutes;
};

// `wyx-hote fenetre` on the built Wyx.vst3.
class Hote : public Programme
{
public:
    explicit Hote (const juce::StringArray& arguments);

    // Sends "fermer" and waits for the exit, as terminer does.
    int fermer (int delaiMs = 15000) { return terminer ("fermer", delaiMs); }

    // Where the editor lies on the screen ("window 0 at X Y size W H").
    juce::Rectangle<int> zone;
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

// A screenshot through the host's "capture" command, the pointer moved off
// the windows first when synthetic input has moved it since.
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

// Says that synthetic input has moved the pointer.
void pointeurDeplace();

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

// The real-window tests share one screen and one desktop theme: each takes
// the screen for itself, and is skipped (with the reason printed) when the
// session shows no windows.
class EnFenetre : public testing::Test
{
protected:
    void SetUp() override;

private:
    std::unique_ptr<session::Ecran> ecran;
};
} // namespace fenetre
