#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace morvane::theme
{
// Whether the dark palette is wanted: the system's dark mode as the desktop
// reports it.
bool estSombre();

// Follows the system's dark mode for one editor: registered with the
// desktop for its whole life, it calls `rappel` once per change it sees.
class Suivi : public juce::DarkModeSettingListener
{
public:
    explicit Suivi (std::function<void (bool)> rappelTheme);
    ~Suivi() override;

    void darkModeSettingChanged() override;

    std::function<void (bool)> rappel;
    bool sombre;

private:
    JUCE_DECLARE_NON_COPYABLE (Suivi)
};
} // namespace morvane::theme
