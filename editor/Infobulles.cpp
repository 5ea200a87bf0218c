/*
 * Finds the help text of the component under the pointer, or an empty one for no tooltip.
 */
#include "editor/Infobulles.h"

juce::String Infobulles::getTipFor (juce::Component& c)
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() || c.isCurrentlyBlockedByAnotherModalComponent())
        return {};
    auto* client = dynamic_cast<juce::TooltipClient*> (&c);
    return client != nullptr ? client->getTooltip() : juce::String();
}
