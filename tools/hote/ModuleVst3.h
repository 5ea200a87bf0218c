#pragma once

#include <juce_core/juce_core.h>

// A VST3 bundle's module, opened with this platform's loader and entered the
// way the platform's hosts enter it (ModuleEntry/ModuleExit on Linux,
// InitDll/ExitDll on Windows).
class ModuleVst3
{
public:
    // The module inside a bundle: Contents/x86_64-linux/<name>.so, or
    // Contents/x86_64-win/<name>.vst3 (on Windows, a module given itself is
    // its own).
    static juce::File binaire (const juce::File& bundle);

    // What the framework's VST3 hosting opens for a bundle here: the bundle
    // itself on Linux, the module inside it on Windows.
    static juce::File pourLeFramework (const juce::File& bundle);

    // Opens and enters the module; ouvert() tells whether both succeeded.
    explicit ModuleVst3 (const juce::File& bundle);
    ~ModuleVst3();

    bool ouvert() const { return bibliotheque != nullptr; }
    void* symbole (const char* nom) const;

private:
    void* bibliotheque = nullptr;
    bool entre = false;

    JUCE_DECLARE_NON_COPYABLE (ModuleVst3)
};
