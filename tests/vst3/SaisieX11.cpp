/*
 * Sends pointer input by running xdotool, and changes the desktop theme by rewriting a settings
 * file and signalling the process that the environment names. Moves to a given point first call
 * pointeurDeplace, so the next capture clears the pointer away again. A drag takes separate runs
 * for press, moves and release, with the button held down in between, so appuyer must come before
 * tirer and relacher.
 */
#if ! defined (_WIN32)

#include "tests/vst3/SaisieX11.h"

#include "tests/vst3/AideFenetre.h"

#include <csignal>

namespace fenetre
{
// A failed assertion returns from this function only; the caller's next steps still run.
void xdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess p;
    juce::StringArray ligne { "xdotool" };
    ligne.addArray (arguments);
    ASSERT_TRUE (p.start (ligne, 0)) << "xdotool cannot be started";
    if (! p.waitForProcessToFinish (10000))
    {
        p.kill();
        FAIL() << "xdotool did not finish";
    }
    ASSERT_EQ (p.getExitCode(), 0u) << ligne.joinIntoString (" ");
}

namespace
{
juce::String texte (int n) { return juce::String (n); }
} // namespace

void cliquer (juce::Point<int> p, int clics)
{
    pointeurDeplace();
    // The pause lets the move arrive before the click. One run sends all the clicks, 60 ms apart,
    // with no program start between them.
    xdotool ({ "mousemove", texte (p.x), texte (p.y), "sleep", "0.05", "click", "--repeat", texte (clics), "--delay", "60", "1" });
}

void glisser (juce::Point<int> depart, juce::Point<int> arrivee)
{
    appuyer (depart);
    tirer (depart, arrivee);
    relacher();
}

void pointer (juce::Point<int> p)
{
    pointeurDeplace();
    xdotool ({ "mousemove", texte (p.x), texte (p.y) });
}

void appuyer (juce::Point<int> p)
{
    pointeurDeplace();
    xdotool ({ "mousemove", texte (p.x), texte (p.y), "sleep", "0.05", "mousedown", "1" });
}

void tirer (juce::Point<int> depuis, juce::Point<int> vers)
{
    // In small moves, as a hand drags, so the framework sees a drag.
    juce::StringArray a;
    for (int i = 1; i <= 8; ++i)
    {
        // Multiplying before dividing makes the eighth step land exactly on the target: 20 pixels
        // go 2, 5, 7, 10, 12, 15, 17, 20.
        const auto q = depuis + (vers - depuis) * i / 8;
        a.addArray ({ "sleep", "0.03", "mousemove", texte (q.x), texte (q.y) });
    }
    xdotool (a);
}

void relacher()
{
    xdotool ({ "sleep", "0.05", "mouseup", "1" });
}

void molette (juce::Point<int> p, bool haut, int crans)
{
    pointeurDeplace();
    // X reports the wheel as buttons, 4 for up and 5 for down.
    xdotool ({ "mousemove", texte (p.x), texte (p.y), "sleep", "0.05", "click", "--repeat", texte (crans), "--delay", "80",
               haut ? "4" : "5" });
}

bool changerTheme (const juce::String& nom)
{
    const juce::File fichier (juce::SystemStats::getEnvironmentVariable ("WYX_XSETTINGS", {}));
    const auto pid = juce::SystemStats::getEnvironmentVariable ("WYX_XSETTINGS_PID", {}).getIntValue();
    // A pid of 0 or below would make kill address a group of processes.
    if (! fichier.existsAsFile() || pid <= 0)
        return false;

    // The other settings of the session stay as they are.
    auto reglages = juce::StringArray::fromLines (fichier.loadFileAsString());
    // Going backwards, a removal does not shift the lines still to be visited.
    for (int i = reglages.size(); --i >= 0;)
        if (reglages[i].isEmpty() || reglages[i].startsWith ("Net/ThemeName "))
            reglages.remove (i);
    reglages.add ("Net/ThemeName \"" + nom + "\"");
    // The signal goes out only once the new file is in place.
    return fichier.replaceWithText (reglages.joinIntoString ("\n") + "\n") && kill (pid, SIGHUP) == 0;
}
} // namespace fenetre

#endif
