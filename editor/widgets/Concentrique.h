#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::Concentrique : public juce::Component,
                          public juce::SettableTooltipClient
{
};
