#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::Commutateur : public juce::Component,
                          public juce::SettableTooltipClient
{
};
