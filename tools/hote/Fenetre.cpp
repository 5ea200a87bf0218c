/*
 * Shows a plug-in's editor in a native desktop window, and works out where that editor lies on the
 * screen in physical pixels.
 */
#include "tools/hote/Fenetre.h"

#include "tools/hote/Capture.h"

Fenetre::Fenetre (juce::AudioPluginInstance& p, juce::Point<int> coin, std::function<void()> f)
    : juce::DocumentWindow (p.getName(), juce::Colours::darkgrey, juce::DocumentWindow::closeButton),
      plugin (p), editeur (p.createEditorIfNeeded()), surFermeture (std::move (f))
{
    setUsingNativeTitleBar (true);
    // The window does not own the editor, which editeur deletes; true makes the window follow the
    // editor's size.
    if (editeur != nullptr)
        setContentNonOwned (editeur.get(), true);
    setTopLeftPosition (coin);
    setVisible (true);
}

Fenetre::~Fenetre()
{
    if (editeur != nullptr)
    {
        // The plug-in is told while the editor still exists, and the window lets go of it before
        // it is deleted.
        plugin.editorBeingDeleted (editeur.get());
        clearContentComponent();
        editeur.reset();
    }
}

juce::Rectangle<int> Fenetre::zoneEditeur() const
{
    auto* pair = getPeer();
    if (editeur == nullptr || pair == nullptr)
        return {};

    const auto* ecran = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    const auto echelle = ecran != nullptr ? ecran->scale : 1.0;
    // Scales to physical pixels and rounds outwards: at scale 1.5, a width of 401 from x 0 becomes
    // 601.5, then 602.
    const auto dansFenetre = (getLocalArea (editeur.get(), editeur->getLocalBounds()).toDouble() * echelle).getSmallestIntegerContainer();
    const auto coin = capture::origine (pair->getNativeHandle());
    return coin.has_value() ? dansFenetre + *coin : juce::Rectangle<int>();
}

void Fenetre::closeButtonPressed()
{
    if (surFermeture)
        surFermeture();
}
