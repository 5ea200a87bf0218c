#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::BoutonGain : public juce::Component,
                          public juce::SettableTooltipClient
{
};
