#include "editor/theme/Suivi.h"

namespace morvane::theme
{
bool estSombre()
{
    return juce::Desktop::getInstance().isDarkModeActive();
}

Suivi::Suivi (std::function<void (bool)> rappelTheme)
    : rappel (std::move (rappelTheme)), sombre (estSombre())
{
    juce::Desktop::getInstance().addDarkModeSettingListener (this);
}

Suivi::~Suivi()
{
    juce::Desktop::getInstance().removeDarkModeSettingListener (this);
    rappel = nullptr;
}

// Stores the new state before calling back, so that the editor's own poll
// finds no difference afterwards and the palette is applied once per change.
void Suivi::darkModeSettingChanged()
{
    const bool s = estSombre();
    if (s == sombre)
        return;

    sombre = s;
    if (rappel)
        rappel (s);
}
} // namespace morvane::theme
