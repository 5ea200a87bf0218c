#include "tools/hote/Programmes.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

juce::StringArray nomsProgrammes (juce::AudioPluginInstance& instance)
{
    struct Visiteur : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { composant = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* composant = nullptr;
    } visiteur;
    instance.getExtensions (visiteur);

    juce::StringArray noms;
    Steinberg::Vst::IUnitInfo* unites = nullptr;
    if (visiteur.composant == nullptr
        || visiteur.composant->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&unites))
               != Steinberg::kResultOk
        || unites == nullptr)
        return noms;

    for (Steinberg::int32 l = 0; l < unites->getProgramListCount(); ++l)
    {
        Steinberg::Vst::ProgramListInfo liste {};
        if (unites->getProgramListInfo (l, liste) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 p = 0; p < liste.programCount; ++p)
        {
            Steinberg::Vst::String128 nom {};
            unites->getProgramName (liste.id, p, nom);
            noms.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (nom))));
        }
    }
    unites->release();
    return noms;
}
