#include "tests/editor/EditeurEspion.h"

#include <algorithm>

namespace
{
class PairEspion : public juce::ComponentPeer
{
public:
    PairEspion (EditeurEspion& e, int styles) : juce::ComponentPeer (e, styles), editeur (e) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>&, bool) override {}
    juce::Rectangle<int> getBounds() const override { return editeur.getBounds(); }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p; }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p; }
    using juce::ComponentPeer::localToGlobal;
    using juce::ComponentPeer::globalToLocal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return editeur.getLocalBounds().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& zone) override { editeur.zonesRepeintes.push_back (zone); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    EditeurEspion& editeur;
};
} // namespace

EditeurEspion::EditeurEspion (ConsoleProcessor& p) : ConsoleEditor (p)
{
    setVisible (true);
    addToDesktop (0);
    zonesRepeintes.clear();
}

EditeurEspion::~EditeurEspion()
{
    removeFromDesktop();
}

int EditeurEspion::fois (juce::Rectangle<int> zone) const
{
    return (int) std::count (zonesRepeintes.begin(), zonesRepeintes.end(), zone);
}

juce::ComponentPeer* EditeurEspion::createNewPeer (int styleFlags, void*)
{
    return new PairEspion (*this, styleFlags);
}
