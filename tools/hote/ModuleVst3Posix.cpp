/*
 * Opens a bundle's shared object with dlopen, calls its entry function with the library handle,
 * and on destruction calls the exit function before closing the library.
 */
#if ! defined (_WIN32)

#include "tools/hote/ModuleVst3.h"

#include <dlfcn.h>

juce::File ModuleVst3::binaire (const juce::File& bundle)
{
    // Gain.vst3 gives Contents/x86_64-linux/Gain.so: the bundle's extension is replaced.
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

juce::File ModuleVst3::pourLeFramework (const juce::File& bundle) { return bundle; }

ModuleVst3::ModuleVst3 (const juce::File& bundle)
{
    bibliotheque = dlopen (binaire (bundle).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == nullptr)
        return;

    using Entree = bool (*) (void*);
    auto entree = reinterpret_cast<Entree> (symbole ("ModuleEntry"));
    entre = entree != nullptr;
    if (entre && ! entree (bibliotheque))
    {
        // Refused entry: clearing the handle makes ouvert() false and keeps the destructor from
        // closing the library again.
        dlclose (bibliotheque);
        bibliotheque = nullptr;
        entre = false;
    }
}

ModuleVst3::~ModuleVst3()
{
    if (bibliotheque == nullptr)
        return;

    using Sortie = bool (*)();
    if (auto sortie = reinterpret_cast<Sortie> (symbole ("ModuleExit")); entre && sortie != nullptr)
        sortie();
    dlclose (bibliotheque);
}

void* ModuleVst3::symbole (const char* nom) const { return dlsym (bibliotheque, nom); }

#endif
