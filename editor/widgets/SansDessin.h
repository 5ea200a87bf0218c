#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the knobs' sliders: the framework's, except that a rotary
// slider draws nothing (the knob draws itself). One instance is shared by
// every knob through juce::SharedResourcePointer: it is made with the first
// knob and goes with the last, so it never outlives the framework.
struct SansDessin : public juce::LookAndFeel_V4
{
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
};
