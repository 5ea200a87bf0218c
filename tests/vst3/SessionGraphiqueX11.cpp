/*
 * On an X session, reserves the screen with a lock file and sends pointer moves and theme changes
 * through the fenetre helpers.
 */
#if ! defined (_WIN32)

#include "tests/vst3/SessionGraphique.h"

#include "tests/vst3/SaisieX11.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace session
{
std::optional<juce::String> sansAffichage()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return juce::String ("no X display: run the tests through tools/session-x.sh (tools/tester.sh does)");
    return std::nullopt;
}

struct Ecran::Systeme
{
    int verrou = -1;
};

Ecran::Ecran() : systeme (std::make_unique<Systeme>())
{
    const auto affichage = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    // One file per display, so that tests on different displays don't wait for each other: ":99"
    // gives wyx-ecran99.verrou.
    const auto chemin = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("wyx-ecran" + affichage.removeCharacters (":.") + ".verrou");
    // Without O_CLOEXEC, a program started by the test would inherit the descriptor and could keep
    // the lock held after the close below.
    systeme->verrou = open (chemin.getFullPathName().toRawUTF8(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (systeme->verrou >= 0)
        flock (systeme->verrou, LOCK_EX);
}

Ecran::~Ecran()
{
    // Closing releases the lock; the file stays for the next taker.
    if (systeme->verrou >= 0)
        close (systeme->verrou);
}

void eloignerPointeur()
{
    fenetre::xdotool ({ "mousemove", "1910", "1690" });
}

bool bureauClair()
{
    // The daemon reloads its settings a little after the signal.
    if (! fenetre::changerTheme ("Adwaita"))
        return false;
    juce::Thread::sleep (300);
    return true;
}
} // namespace session

#endif
