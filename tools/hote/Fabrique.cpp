/*
 * Opens a VST3 module, calls its entry point and copies the maker's details and the class list
 * into resultat. The return value follows the maker's details alone, so classes may be filled even
 * when it is false.
 */
#include "tools/hote/Fabrique.h"

#include "tools/hote/ModuleVst3.h"

#include <pluginterfaces/base/ipluginbase.h>

bool Fabrique::lire (const juce::File& bundle, Fabrique& resultat)
{
    // The factory's code lives in this module, which therefore has to stay in scope until after
    // the release below.
    const ModuleVst3 module (bundle);
    if (! module.ouvert())
        return false;

    using ObtenirFabrique = Steinberg::IPluginFactory* (*)();
    auto obtenir = reinterpret_cast<ObtenirFabrique> (module.symbole ("GetPluginFactory"));
    auto* fabrique = obtenir != nullptr ? obtenir() : nullptr;
    if (fabrique == nullptr)
        return false;

    bool lu = false;
    Steinberg::PFactoryInfo info;
    if (fabrique->getFactoryInfo (&info) == Steinberg::kResultOk)
    {
        resultat.vendeur = juce::String::fromUTF8 (info.vendor);
        resultat.url = juce::String::fromUTF8 (info.url);
        resultat.email = juce::String::fromUTF8 (info.email);
        resultat.drapeaux = info.flags;
        lu = true;
    }

    for (Steinberg::int32 i = 0; i < fabrique->countClasses(); ++i)
    {
        Steinberg::PClassInfo classe;
        // An unreadable class is skipped, so positions in classes can differ from the factory's
        // indices.
        if (fabrique->getClassInfo (i, &classe) != Steinberg::kResultOk)
            continue;

        // The SDK's own text of the id: a Windows module keeps its bytes in
        // COM order.
        char identifiant[40] = {};
        Steinberg::FUID::fromTUID (classe.cid).toString (identifiant);
        // Entries are appended: a resultat that already holds classes keeps them.
        resultat.classes.add ({ juce::String::fromUTF8 (classe.name),
                                juce::String::fromUTF8 (classe.category),
                                juce::String (identifiant) });
    }
    fabrique->release();
    return lu;
}
