#include "tools/hote/Fabrique.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

bool Fabrique::lire (const juce::File& bundle, Fabrique& resultat)
{
    const auto module = bundle.getChildFile ("Contents/x86_64-linux")
                            .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    void* bibliotheque = dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == nullptr)
        return false;

    using Entree = bool (*) (void*);
    using Sortie = bool (*)();
    using ObtenirFabrique = Steinberg::IPluginFactory* (*)();
    auto entree = reinterpret_cast<Entree> (dlsym (bibliotheque, "ModuleEntry"));
    auto sortie = reinterpret_cast<Sortie> (dlsym (bibliotheque, "ModuleExit"));
    auto obtenir = reinterpret_cast<ObtenirFabrique> (dlsym (bibliotheque, "GetPluginFactory"));

    bool lu = false;
    if (obtenir != nullptr && (entree == nullptr || entree (bibliotheque)))
    {
        if (auto* fabrique = obtenir())
        {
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
                if (fabrique->getClassInfo (i, &classe) != Steinberg::kResultOk)
                    continue;

                resultat.classes.add ({ juce::String::fromUTF8 (classe.name),
                                        juce::String::fromUTF8 (classe.category),
                                        juce::String::toHexString (reinterpret_cast<const unsigned char*> (classe.cid),
                                                                   (int) sizeof (classe.cid), 0).toUpperCase() });
            }
            fabrique->release();
        }

        if (sortie != nullptr && entree != nullptr)
            sortie();
    }

    dlclose (bibliotheque);
    return lu;
}
