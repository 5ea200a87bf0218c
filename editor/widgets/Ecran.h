#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::Ecran : public juce::Component,
                          public juce::SettableTooltipClient
{
};
