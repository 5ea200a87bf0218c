/*
 * Checks that windows can show, reserves the screen through a named lock shared between processes,
 * and parks the pointer. The desktop's theme is only read here, not set.
 */
#if defined (_WIN32)

#include "tests/vst3/SessionGraphique.h"

#include "tests/commun/SousWine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <windows.h>

namespace session
{
std::optional<juce::String> sansAffichage()
{
    // Windows always has a display. Wine has one through its X11 driver on
    // an X display; its null driver (tools/windows.sh's headless prefix)
    // shows nothing.
    if (! sousWine())
        return std::nullopt;
    if (juce::WindowsRegistry::getValue ("HKEY_CURRENT_USER\\Software\\Wine\\Drivers\\Graphics") == "null")
        return juce::String ("Wine's null graphics driver shows no windows: tools/windows.sh runs these tests "
                             "on an X session, in a prefix of Wine's X11 driver");
    // Reached only under Wine, once the driver setting is known not to be "null".
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return juce::String ("no X display for Wine: run the tests through tools/session-x.sh (tools/windows.sh does)");
    return std::nullopt;
}

struct Ecran::Systeme
{
    juce::InterProcessLock verrou { "wyx-ecran" };
};

Ecran::Ecran() : systeme (std::make_unique<Systeme>())
{
    // Waits with no time limit while another process holds the lock of this name.
    systeme->verrou.enter();
}

Ecran::~Ecran()
{
    systeme->verrou.exit();
}

// The virtual screen spans all monitors and may start below zero: from -1920 with a width of 3840,
// x is 1910.
void eloignerPointeur()
{
    ::SetCursorPos (::GetSystemMetrics (SM_XVIRTUALSCREEN) + ::GetSystemMetrics (SM_CXVIRTUALSCREEN) - 10,
                    ::GetSystemMetrics (SM_YVIRTUALSCREEN) + ::GetSystemMetrics (SM_CYVIRTUALSCREEN) - 10);
}

bool bureauClair()
{
    return ! juce::Desktop::getInstance().isDarkModeActive();
}
} // namespace session

#endif
