// Real-time safety as a host sees it: the built Wyx.vst3's audio callback,
// watched from inside the process.

#include "PluginCharge.h"
#include "SurveillanceAudio.h"
#include "tools/hote/ModuleVst3.h"

namespace
{
using TempsReelVst3 = PluginCharge;

// Thousands of blocks with parameter changes between them, bypass on and
// off: the plug-in's audio callback neither allocates nor locks. (What the
// framework's wrapper and the hosting do around it is counted apart.)
TEST_F (TempsReelVst3, NiAllocationNiVerrouEnTraitement)
{
#if ! WYX_SURVEILLANCE_AUDIO
    GTEST_SKIP() << surveillanceAudioAbsente;
#else
    ASSERT_TRUE (hote->preparer (48000.0, 256, 2));
    const auto zones = SurveillanceAudio::zonesDuModule (
        ModuleVst3::binaire (juce::File (WYX_VST3_CHEMIN)),
        { "ConsoleProcessor::processBlock", "ConsoleProcessor::processBlockBypassed" });
    ASSERT_GE (zones.size(), 2);

    juce::AudioBuffer<float> bloc (2, 256);
    juce::Random alea (5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            bloc.setSample (c, i, 0.3f * (2.0f * alea.nextFloat() - 1.0f));
    juce::MidiBuffer midi;
    const auto& params = plugin().getParameters();

    long allocations = 0, verrous = 0, allocationsTotales = 0, verrousTotaux = 0;
    const int nbBlocs = 4000;
    for (int i = 0; i < nbBlocs; ++i)
    {
        if (i % 7 == 0)
            params[(i / 7) % 13]->setValueNotifyingHost (alea.nextFloat());
        if (i == 2000 || i == 3000)
            hote->contourner (i == 2000);

        SurveillanceAudio surveillance (zones);
        plugin().processBlock (bloc, midi);
        allocations += surveillance.allocations();
        verrous += surveillance.verrous();
        allocationsTotales += surveillance.allocationsTotales();
        verrousTotaux += surveillance.verrousTotaux();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (verrous, 0);

    // The watch does see the plug-in's own work: restoring a state allocates
    // and takes the parameter tree's lock inside the plug-in.
    const auto etat = hote->sauverEtat();
    const auto zonesEtat = SurveillanceAudio::zonesDuModule (
        ModuleVst3::binaire (juce::File (WYX_VST3_CHEMIN)), { "ConsoleProcessor::setStateInformation" });
    SurveillanceAudio temoin (zonesEtat);
    hote->chargerEtat (etat);
    EXPECT_GT (temoin.allocations(), 0);
    EXPECT_GT (temoin.verrous(), 0);
    std::cout << "around the plug-in, per block: " << (double) allocationsTotales / nbBlocs
              << " allocation(s) and " << (double) verrousTotaux / nbBlocs << " lock(s) by the framework" << std::endl;
#endif
}
} // namespace
