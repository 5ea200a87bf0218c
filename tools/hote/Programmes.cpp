/*
 * Walks the program lists that a plug-in's unit interface offers and gathers their names, going
 * through lists by index but asking for names by list identifier.
 */
#include "tools/hote/Programmes.h"

#include "tools/hote/ComposantVst3.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

juce::StringArray nomsProgrammes (juce::AudioPluginInstance& instance)
{
    auto* composant = composantVst3 (instance);
    juce::StringArray noms;
    Steinberg::Vst::IUnitInfo* unites = nullptr;
    // A successful query hands over a reference, which the release at the end gives back.
    if (composant == nullptr
        || composant->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&unites))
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
            // Zeroed for each program, so a name the plug-in does not write becomes an empty entry
            // and later names keep their places.
            Steinberg::Vst::String128 nom {};
            unites->getProgramName (liste.id, p, nom);
            // String128 holds UTF-16 units.
            noms.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (nom))));
        }
    }
    unites->release();
    return noms;
}
