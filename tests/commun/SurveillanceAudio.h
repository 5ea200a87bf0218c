#pragma once

#include <juce_core/juce_core.h>

// The watch takes the place of glibc's own entry points and reads the
// module's ELF symbols: elsewhere its tests are skipped, for this reason.
#if defined (__GLIBC__)
 #define WYX_SURVEILLANCE_AUDIO 1
#else
 #define WYX_SURVEILLANCE_AUDIO 0
#endif
inline constexpr const char* surveillanceAudioAbsente =
    "the allocation and lock watch replaces glibc's entry points and reads ELF symbols; this C library has neither";

// Watches what the calling thread does while a SurveillanceAudio is alive:
// heap allocations and mutex locks. The test binary replaces the C library's
// allocation functions and pthread_mutex_lock, so this sees everything,
// including a plug-in module loaded into the process.
//
// An event counts as the plug-in's own when one of the zones (code address
// ranges) given to the surveillance is on the call stack at that moment;
// every event also counts in the totals.
class SurveillanceAudio
{
public:
    struct Zone
    {
        juce::uint64 debut = 0, fin = 0;
    };

    explicit SurveillanceAudio (const juce::Array<Zone>& zones = {});
    ~SurveillanceAudio();

    long allocations() const;
    long verrous() const;
    long allocationsTotales() const;
    long verrousTotaux() const;

    // The code ranges of a module's functions whose demangled names start
    // with one of the prefixes; the module must be loaded in the process.
    static juce::Array<Zone> zonesDuModule (const juce::File& module, const juce::StringArray& prefixes);
};
