#include "tools/hote/Arrangements.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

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
    struct Visiteur : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { composant = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* composant = nullptr;
    } visiteur;
    instance.getExtensions (visiteur);

    auto* composant = visiteur.composant;
    if (composant == nullptr)
        return false;

    Steinberg::Vst::IAudioProcessor* processeur = nullptr;
    if (composant->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processeur))
            != Steinberg::kResultOk
        || processeur == nullptr)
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
