#pragma once

#include "editor/ConsoleEditor.h"

#include <vector>

// An editor on a desktop window of its own that draws nothing and records
// every area the editor asks to repaint.
class EditeurEspion : public ConsoleEditor
{
public:
    explicit EditeurEspion (ConsoleProcessor& p);
    ~EditeurEspion() override;

    // How many of the areas asked for since the last clear equal `zone`.
    int fois (juce::Rectangle<int> zone) const;
    bool repeint (juce::Rectangle<int> zone) const { return fois (zone) > 0; }

    std::vector<juce::Rectangle<int>> zonesRepeintes;

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void* fenetreNative) override;
};
