#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's tooltip window. The framework shows a help text only while
// it takes the application for the active one, which in a plug-in on Linux
// it learns from the focus of the plug-in's own window alone: embedded in a
// host's window, that focus goes back and forth between the plug-in, the
// host and the window manager at every click, so the help texts would come
// and go at random. Here the help text of whatever the pointer rests on
// shows whenever no button is held and no modal window blocks it.
class Infobulles : public juce::TooltipWindow
{
public:
    using juce::TooltipWindow::TooltipWindow;

    juce::String getTipFor (juce::Component& c) override;
};
