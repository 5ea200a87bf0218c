#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::Poussoir : public juce::Component,
                          public juce::SettableTooltipClient
{
};
