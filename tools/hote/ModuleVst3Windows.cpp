/*
 * Opens a plug-in module with LoadLibraryW, calls its InitDll, and on destruction calls ExitDll
 * before freeing the library.
 */
#if defined (_WIN32)

#include "tools/hote/ModuleVst3.h"

#include <windows.h>

juce::File ModuleVst3::binaire (const juce::File& bundle)
{
    // The framework's description of a plug-in names the module itself.
    if (! bundle.isDirectory())
        return bundle;
    // The module keeps the bundle's full name, extension included: Gain.vst3 gives
    // Contents/x86_64-win/Gain.vst3.
    return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
}

juce::File ModuleVst3::pourLeFramework (const juce::File& bundle) { return binaire (bundle); }

ModuleVst3::ModuleVst3 (const juce::File& bundle)
{
    bibliotheque = ::LoadLibraryW (binaire (bundle).getFullPathName().toWideCharPointer());
    if (bibliotheque == nullptr)
        return;

    using Entree = bool (*)();
    auto entree = reinterpret_cast<Entree> (symbole ("InitDll"));
    entre = entree != nullptr;
    if (entre && ! entree())
    {
        ::FreeLibrary (static_cast<HMODULE> (bibliotheque));
        // After a refused InitDll the library is already freed; the null handle makes ouvert()
        // false and the destructor return early.
        bibliotheque = nullptr;
        entre = false;
    }
}

ModuleVst3::~ModuleVst3()
{
    if (bibliotheque == nullptr)
        return;

    using Sortie = bool (*)();
    // ExitDll pairs with a successful InitDll, and must run while the library is still loaded.
    if (auto sortie = reinterpret_cast<Sortie> (symbole ("ExitDll")); entre && sortie != nullptr)
        sortie();
    ::FreeLibrary (static_cast<HMODULE> (bibliotheque));
}

void* ModuleVst3::symbole (const char* nom) const
{
    return reinterpret_cast<void*> (::GetProcAddress (static_cast<HMODULE> (bibliotheque), nom));
}

#endif
