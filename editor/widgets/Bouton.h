#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::Bouton : public juce::Component,
                          public juce::SettableTooltipClient
{
};
