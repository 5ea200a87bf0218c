#include "tools/hote/Arrangements.h"

#include "tools/hote/ComposantVst3.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace
{
Steinberg::Vst::SpeakerArrangement arrangement (int canaux)
{
    switch (canaux)
    {
        case 0:  return Steinberg::Vst::SpeakerArr::kEmpty;
        case 1:  return Steinberg::Vst::SpeakerArr::kMono;
        case 2:  return Steinberg::Vst::SpeakerArr::kStereo;
        default: return Steinberg::Vst::SpeakerArr::k51;
    }
}
} // namespace

bool accepteArrangements (juce::AudioPluginInstance& instance, int canauxEntree, int canauxSortie)
{
    auto* processeur = processeurVst3 (instance);
    if (processeur == nullptr)
        return false;

    auto entree = arrangement (canauxEntree);
    auto sortie = arrangement (canauxSortie);
    const bool accepte = processeur->setBusArrangements (&entree, 1, &sortie, 1) == Steinberg::kResultTrue;

    // Put the plug-in back on its stereo default.
    auto stereo = Steinberg::Vst::SpeakerArr::kStereo, stereoSortie = Steinberg::Vst::SpeakerArr::kStereo;
    processeur->setBusArrangements (&stereo, 1, &stereoSortie, 1);
    processeur->release();
    return accepte;
}
