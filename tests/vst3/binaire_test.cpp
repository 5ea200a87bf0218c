#include "tools/hote/ModuleVst3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
// The shipped module holds what a plug-in needs: neither the framework's
// plug-in hosting nor its modal loops, which belong to the tools.
TEST (Binaire, SansHebergementNiBouclesModales)
{
    const auto module = ModuleVst3::binaire (juce::File (WYX_VST3_CHEMIN));
    juce::MemoryBlock octets;
    ASSERT_TRUE (module.loadFileAsData (octets)) << module.getFullPathName();

    for (const char* nom : { "VST3PluginInstance", "VST3PluginFormat", "runModalLoop",
                             "runEventLoopForCurrentComponent", "runDispatchLoopUntil" })
    {
        const auto taille = std::strlen (nom);
        const auto* debut = static_cast<const char*> (octets.getData());
        const auto* fin = debut + octets.getSize();
        EXPECT_EQ (std::search (debut, fin, nom, nom + taille), fin) << nom;
    }
}
} // namespace
