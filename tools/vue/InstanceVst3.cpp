/*
 * Brings one plug-in up from its module and takes it down again: factory, component, edit
 * controller, then the connection between the last two. A failing step leaves its reason in
 * probleme and stops there, and the destructor undoes just what was reached, going by the null
 * pointers and flags. The controller may be a separate object or the component itself, and
 * editionInitialisee tells the two cases apart.
 */
#include "tools/vue/InstanceVst3.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstring>

using namespace Steinberg;

namespace
{
// The interface of an object, with a reference the caller releases; null when
// it has none.
template <typename Interface>
Interface* interrogerInterface (FUnknown* objet)
{
    void* resultat = nullptr;
    if (objet == nullptr || objet->queryInterface (Interface::iid, &resultat) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (resultat);
}
} // namespace

InstanceVst3::InstanceVst3 (const juce::File& bundle, FUnknown& contexte) : module (bundle)
{
    if (! creer (contexte))
        return;
    connecter (true);
}

bool InstanceVst3::creer (FUnknown& contexte)
{
    using ObtenirFabrique = IPluginFactory* (*)();
    // The symbol is looked up only in a module that opened.
    auto obtenir = module.ouvert() ? reinterpret_cast<ObtenirFabrique> (module.symbole ("GetPluginFactory")) : nullptr;
    fabrique = obtenir != nullptr ? obtenir() : nullptr;
    if (fabrique == nullptr)
    {
        probleme = "the module cannot be opened or has no factory";
        return false;
    }
    // Optional interface: the context has to be given before the factory creates anything.
    if (auto* fabrique3 = interrogerInterface<IPluginFactory3> (fabrique))
    {
        fabrique3->setHostContext (&contexte);
        fabrique3->release();
    }

    PClassInfo classe {};
    bool trouvee = false;
    // Stops at the first audio effect class; later ones in the same module are ignored.
    for (int32 i = 0; i < fabrique->countClasses() && ! trouvee; ++i)
        trouvee = fabrique->getClassInfo (i, &classe) == kResultOk && std::strcmp (classe.category, kVstAudioEffectClass) == 0;
    void* objet = nullptr;
    if (! trouvee || fabrique->createInstance (classe.cid, Vst::IComponent::iid, &objet) != kResultOk || objet == nullptr)
    {
        probleme = "the factory gives no audio effect component";
        return false;
    }
    composant = static_cast<Vst::IComponent*> (objet);
    // Remembered for the destructor, which calls terminate only after a successful initialize.
    composantInitialise = composant->initialize (&contexte) == kResultOk;
    if (! composantInitialise)
    {
        probleme = "the component refuses to initialise";
        return false;
    }

    // A plug-in whose component is its own controller gives no controller class.
    TUID classeEdition {};
    // Still holds the component: cleared so that it cannot pass for a controller if createInstance
    // leaves it untouched.
    objet = nullptr;
    if (composant->getControllerClassId (classeEdition) == kResultOk
        && fabrique->createInstance (classeEdition, Vst::IEditController::iid, &objet) == kResultOk && objet != nullptr)
    {
        edition = static_cast<Vst::IEditController*> (objet);
        editionInitialisee = edition->initialize (&contexte) == kResultOk;
        if (! editionInitialisee)
        {
            probleme = "the edit controller refuses to initialise";
            return false;
        }
    }
    else if ((edition = interrogerInterface<Vst::IEditController> (composant)) == nullptr)
    {
        probleme = "the plug-in gives no edit controller";
        return false;
    }
    return true;
}

// Connects or disconnects the component and the controller, each to the
// other, when they are two objects with connection points.
void InstanceVst3::connecter (bool relier)
{
    auto* cote = interrogerInterface<Vst::IConnectionPoint> (composant);
    // A controller that is the component itself is not connected to itself.
    auto* autre = editionInitialisee ? interrogerInterface<Vst::IConnectionPoint> (edition) : nullptr;
    // Asking for the state already reached does nothing, so the destructor may disconnect even
    // when creation failed half-way.
    if (cote != nullptr && autre != nullptr && relier != connectes)
    {
        if (relier)
        {
            cote->connect (autre);
            autre->connect (cote);
        }
        else
        {
            autre->disconnect (cote);
            cote->disconnect (autre);
        }
        connectes = relier;
    }
    // Gives back the references taken by the two queries, whether or not a connection was made.
    for (auto* point : { cote, autre })
        if (point != nullptr)
            point->release();
}

InstanceVst3::~InstanceVst3()
{
    // Disconnected while both objects are still alive. The module is a member, so its code
    // outlives every release below.
    connecter (false);
    if (edition != nullptr)
    {
        // When the component is its own controller, only the extra reference is released here;
        // terminate is called once, below.
        if (editionInitialisee)
            edition->terminate();
        edition->release();
    }
    if (composant != nullptr)
    {
        if (composantInitialise)
            composant->terminate();
        composant->release();
    }
    if (fabrique != nullptr)
        fabrique->release();
}
