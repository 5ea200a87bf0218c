/*
 * Tries one input and one output arrangement on a hosted VST3 plug-in, keeps the answer, then asks
 * for stereo again.
 */
#include "tools/hote/Arrangements.h"

#include "tools/hote/ComposantVst3.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

bool accepteArrangements (juce::AudioPluginInstance& instance, int canauxEntree, int canauxSortie)
{
    auto* processeur = processeurVst3 (instance);
    if (processeur == nullptr)
        return false;

    Steinberg::Vst::SpeakerArrangement entree = arrangementVst3 (canauxEntree);
    Steinberg::Vst::SpeakerArrangement sortie = arrangementVst3 (canauxSortie);
    // The answer is stored before the stereo call, whose own result is ignored.
    const bool accepte = processeur->setBusArrangements (&entree, 1, &sortie, 1) == Steinberg::kResultTrue;

    // Put the plug-in back on its stereo default.
    auto stereo = Steinberg::Vst::SpeakerArr::kStereo, stereoSortie = Steinberg::Vst::SpeakerArr::kStereo;
    processeur->setBusArrangements (&stereo, 1, &stereoSortie, 1);
    // Gives back the reference that processeurVst3 obtained.
    processeur->release();
    return accepte;
}
