#pragma once

#include <juce_graphics/juce_graphics.h>

// The faceplate's fixed colours: the controls keep them in the light and
// the dark palette alike.
namespace couleursFacade
{
// Scales, labels, active texts.
inline const juce::Colour ivoire { 0xfff3f1ea };
// Inactive texts.
inline const juce::Colour gris { 0xffc9d0d6 };
// Values away from neutral.
inline const juce::Colour surbrillance { 0xffeceab4 };
// The MIC lamp.
inline const juce::Colour lampeRouge { 0xffe0483a };
// The LINE and Ø PHASE lamps.
inline const juce::Colour lampeAmbre { 0xfff3cf7f };
// EQ, AUTO GAIN, the rings under the mouse.
inline const juce::Colour vertAccent { 0xffb9c25a };
inline const juce::Colour vertSombre { 0xff7e8a2e };
} // namespace couleursFacade
