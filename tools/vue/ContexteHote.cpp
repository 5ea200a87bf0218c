/*
 * Gives plug-ins the host's name and refuses to create objects.
 */
#include "tools/vue/ContexteHote.h"

using namespace Steinberg;

tresult PLUGIN_API ContexteHote::getName (Vst::String128 nom)
{
    // sizeof counts the terminating zero, which is copied too.
    const char texte[] = "wyx-vue";
    for (size_t i = 0; i < sizeof (texte); ++i)
        nom[i] = (Vst::TChar) texte[i];
    return kResultOk;
}

tresult PLUGIN_API ContexteHote::createInstance (TUID, TUID, void** objet)
{
    *objet = nullptr;
    return kResultFalse;
}
