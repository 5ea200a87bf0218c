#pragma once

#include "tools/hote/ModuleVst3.h"

namespace Steinberg
{
class FUnknown;
class IPluginFactory;
namespace Vst
{
class IComponent;
class IEditController;
} // namespace Vst
} // namespace Steinberg

// A plug-in instance made straight from a bundle's factory with the VST3
// interfaces, as a host makes one: the module opened, the first audio
// effect's component and its edit controller created and initialised with
// the host's context, and connected to each other. Destroyed in the reverse
// order: disconnected, terminated, released, and the module unloaded.
class InstanceVst3
{
public:
    InstanceVst3 (const juce::File& bundle, Steinberg::FUnknown& contexte);
    ~InstanceVst3();

    // What went wrong, empty once the instance is ready.
    const juce::String& erreur() const { return probleme; }

    Steinberg::Vst::IEditController* controleur() const { return edition; }

private:
    bool creer (Steinberg::FUnknown& contexte);
    void connecter (bool relier);

    ModuleVst3 module;
    Steinberg::IPluginFactory* fabrique = nullptr;
    Steinberg::Vst::IComponent* composant = nullptr;
    Steinberg::Vst::IEditController* edition = nullptr;
    bool composantInitialise = false, editionInitialisee = false, connectes = false;
    juce::String probleme;

    JUCE_DECLARE_NON_COPYABLE (InstanceVst3)
};
