#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::SelecteurMicLigne : public juce::Component,
                          public juce::SettableTooltipClient
{
};
