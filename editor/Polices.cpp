/*
 * Builds fonts on the system's default faces, whose widths vary between platforms; the 0.14
 * kerning is a fraction of the font height.
 */
#include "editor/Polices.h"

juce::Font police (float hauteur, int style)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), hauteur, style);
}

juce::Font policeMono (float hauteur, int style)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), hauteur, style);
}

juce::Font policeGrasse (float hauteur)
{
    return police (hauteur, juce::Font::bold).withExtraKerningFactor (0.14f);
}
