#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the faceplate widgets share: their fixed colours (the faceplate does
// not follow the light or dark palette), the wheel rule and the unlit lamp.
namespace facade
{
constexpr juce::uint32 ivoire = 0xfff3f1ea;     // scales, labels, active texts
constexpr juce::uint32 gris = 0xffc9d0d6;       // inactive texts
constexpr juce::uint32 surligne = 0xffeceab4;   // values away from neutral
constexpr juce::uint32 lampeRouge = 0xffe0483a; // MIC
constexpr juce::uint32 ambre = 0xfff3cf7f;      // LINE, Ø PHASE
constexpr juce::uint32 vert = 0xffb9c25a;       // EQ, AUTO GAIN, hover rings
constexpr juce::uint32 vertSombre = 0xff7e8a2e;

// One wheel step: +1 up, −1 down, 0 for a movement too small to count.
// The vertical movement counts when it is the larger one, else the
// horizontal one with its sign turned.
int sensMolette (const juce::MouseWheelDetails& molette);

// A lamp that is off: red, green and blue each at 5/16, alpha kept.
juce::Colour lampeEteinte (juce::Colour couleur);
} // namespace facade
