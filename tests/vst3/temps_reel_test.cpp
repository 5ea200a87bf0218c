// Real-time safety as a host sees it: the built Wyx.vst3's process call,
// watched from inside the process.

#include "tests/vst3/PluginCharge.h"
#include "tests/commun/SurveillanceAudio.h"
#include "tools/hote/ModuleVst3.h"

namespace
{
using TempsReelVst3 = PluginCharge;

// Thousands of blocks with parameter changes between them, bypass on and
// off, every fifth block longer than the host prepared for, watched twice.
// The whole VST3 process call of the module (the framework's wrapper, which
// a host sees as part of the plug-in, and our callback inside it) does not
// allocate; our callback does not lock either.
// (The wrapper's own locks, its callback lock and the parameters' listener
// locks, and what the hosting does around the call, are counted apart.)
TEST_F (TempsReelVst3, NiAllocationNiVerrouEnTraitement)
{
#if ! WYX_SURVEILLANCE_AUDIO
    GTEST_SKIP() << surveillanceAudioAbsente;
#else
    ASSERT_TRUE (hote->preparer (48000.0, 256, 2));
    const auto module = ModuleVst3::binaire (juce::File (WYX_VST3_CHEMIN));
    const auto appel = SurveillanceAudio::zonesDuModule (module, { "juce::JuceVST3Component::process(" });
    ASSERT_GE (appel.size(), 1);
    const auto rappel = SurveillanceAudio::zonesDuModule (module, { "ConsoleProcessor::processBlock" });
    ASSERT_GE (rappel.size(), 2);

    juce::AudioBuffer<float> bloc (2, 256), blocLong (2, 3 * 256 + 5);
    juce::MidiBuffer midi;
    const auto& params = plugin().getParameters();
    const int nbBlocs = 4000;

    const struct
    {
        const char* quoi;
        juce::Array<SurveillanceAudio::Zone> zones;
        bool sansVerrou;
    } veilles[] = { { "the VST3 process call", appel, false }, { "the plug-in's callback", rappel, true } };

    for (const auto& veille : veilles)
    {
        juce::Random alea (5);
        for (auto* b : { &bloc, &blocLong })
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < b->getNumSamples(); ++i)
                    b->setSample (c, i, 0.3f * (2.0f * alea.nextFloat() - 1.0f));

        long allocations = 0, verrous = 0, allocationsTotales = 0, verrousTotaux = 0;
        for (int i = 0; i < nbBlocs; ++i)
        {
            if (i % 7 == 0)
                params[(i / 7) % 13]->setValueNotifyingHost (alea.nextFloat());
            if (i == 2000 || i == 3000)
                hote->contourner (i == 2000);

            SurveillanceAudio surveillance (veille.zones);
            plugin().processBlock (i % 5 == 0 ? blocLong : bloc, midi);
            allocations += surveillance.allocations();
            verrous += surveillance.verrous();
            allocationsTotales += surveillance.allocationsTotales();
            verrousTotaux += surveillance.verrousTotaux();
        }
        EXPECT_EQ (allocations, 0) << veille.quoi;
        if (veille.sansVerrou)
        {
            EXPECT_EQ (verrous, 0) << veille.quoi;
        }
        std::cout << "in " << veille.quoi << ", per block: " << (double) allocations / nbBlocs << " allocation(s) and "
                  << (double) verrous / nbBlocs << " lock(s); around it: " << (double) (allocationsTotales - allocations) / nbBlocs
                  << " allocation(s) and " << (double) (verrousTotaux - verrous) / nbBlocs << " lock(s)" << std::endl;
    }

    // The watch does see the plug-in's own work: restoring a state allocates
    // and takes the parameter tree's lock inside the plug-in.
    const auto etat = hote->sauverEtat();
    const auto zonesEtat = SurveillanceAudio::zonesDuModule (module, { "ConsoleProcessor::setStateInformation" });
    SurveillanceAudio temoin (zonesEtat);
    hote->chargerEtat (etat);
    EXPECT_GT (temoin.allocations(), 0);
    EXPECT_GT (temoin.verrous(), 0);
#endif
}
} // namespace
