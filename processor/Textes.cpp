/*
 * Makes JUCE strings from numbers, swapping the point for a comma, and from UTF-8 bytes.
 */
#include "processor/Textes.h"

juce::String texteNombre (double x, int n)
{
    if (n <= 0)
        return juce::String (juce::roundToInt (x));

    return juce::String (x, n, false).replace (".", ",");
}

juce::String texteUtf8 (const char* utf8)
{
    if (utf8 == nullptr)
        return {};

    return juce::String::fromUTF8 (utf8);
}
