/*
 * Reaches the SDK interfaces behind a plug-in hosted by JUCE: a visitor picks up the component,
 * and a query on that component gives the audio processor.
 */
#include "tools/hote/ComposantVst3.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

Steinberg::Vst::IComponent* composantVst3 (juce::AudioPluginInstance& instance)
{
    struct Visiteur : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { composant = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* composant = nullptr;
    } visiteur;
    // For another plug-in format the VST3 visit is not made, and composant stays null.
    instance.getExtensions (visiteur);
    return visiteur.composant;
}

Steinberg::Vst::IAudioProcessor* processeurVst3 (juce::AudioPluginInstance& instance)
{
    auto* composant = composantVst3 (instance);
    Steinberg::Vst::IAudioProcessor* processeur = nullptr;
    // A successful queryInterface adds a reference, which the caller must release; composantVst3
    // adds none itself.
    if (composant == nullptr
        || composant->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processeur))
               != Steinberg::kResultOk)
        return nullptr;
    return processeur;
}

juce::uint64 arrangementVst3 (int canaux)
{
    switch (canaux)
    {
        case 0:  return Steinberg::Vst::SpeakerArr::kEmpty;
        case 1:  return Steinberg::Vst::SpeakerArr::kMono;
        case 2:  return Steinberg::Vst::SpeakerArr::kStereo;
        // Any other count lands here, so 3 channels also ask for 5.1.
        default: return Steinberg::Vst::SpeakerArr::k51;
    }
}
