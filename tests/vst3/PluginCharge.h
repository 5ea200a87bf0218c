#pragma once

#include "tools/hote/HoteVst3.h"

#include <gtest/gtest.h>

// The built Wyx.vst3, loaded through the framework's VST3 hosting as a host
// would load it.
class PluginCharge : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::String erreur;
        hote = HoteVst3::charger (WYX_VST3_CHEMIN, 48000.0, 512, erreur);
        ASSERT_NE (hote, nullptr) << erreur;
    }

    juce::AudioPluginInstance& plugin() { return *hote->instance; }

    std::unique_ptr<HoteVst3> hote;
};
