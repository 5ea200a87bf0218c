#pragma once

#include "editor/ConsoleEditor.h"

class ConsoleEditor::BoutonAuto : public juce::Component,
                          public juce::SettableTooltipClient
{
};
