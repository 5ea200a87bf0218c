#pragma once

#include "tools/vue/Bureau.h"

#include <functional>

namespace Steinberg::Vst
{
class IEditController;
} // namespace Steinberg::Vst

// What the view host does with each view.
struct OptionsVue
{
    juce::String capture;     // screenshot of the window at the last opening
    double echelle = 0.0;     // content scale given once attached; 0: none
    int dureeMax = 5000;      // ms to wait for the editor to fill its window
};

// Opens the controller's editor view in a window of the view's size as a host
// does (setFrame, attached, the content scale if asked), handles the events
// until the editor fills the window (at least 600 ms, at most dureeMax), says
//   open <n>: frame <w> x <h>, background <b> px (right edge <r>, bottom edge <e>): filled | not filled
// then closes it in the order of hosts that clear the frame first
// (setFrame (nullptr), removed(), the view released) and closes the window.
// False when the plug-in refused a step (said on the standard error).
bool ouvrirVue (Steinberg::Vst::IEditController& controleur, Bureau& bureau, const OptionsVue& options, int numero,
                const std::function<void (const juce::String&)>& dire);
