#pragma once

#include <juce_core/juce_core.h>

// x with exactly n decimals and a decimal comma; for n <= 0 the nearest
// integer (halves to even).
juce::String texteNombre (double x, int n);

// The decoded text of a zero-terminated UTF-8 literal; empty for null.
juce::String texteUtf8 (const char* utf8);
