#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// What the real-window tests need of the desktop they run on, on an X
// session (tools/session-x.sh) or on Windows (under Wine, Wine's X11 driver
// on such a session).
namespace session
{
// Why this session shows no windows (no X display; Wine's null graphics
// driver), or none when it shows them.
std::optional<juce::String> sansAffichage();

// The screen, taken by one test at a time until destroyed: clicks and
// screenshots go by screen position, and the desktop's theme is shared.
class Ecran
{
public:
    Ecran();
    ~Ecran();

private:
    struct Systeme;
    std::unique_ptr<Systeme> systeme;
};

// The pointer moved away from every window (to the screen's bottom-right
// corner).
void eloignerPointeur();

// Puts the desktop in its light mode where the tests set it (the X session's
// theme); false when it stays dark.
bool bureauClair();
} // namespace session
