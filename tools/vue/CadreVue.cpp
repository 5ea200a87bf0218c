/*
 * Answers a view's resize requests and passes other interface queries to the desktop.
 */
#include "tools/vue/CadreVue.h"

using namespace Steinberg;

tresult PLUGIN_API CadreVue::resizeView (IPlugView* vue, ViewRect* taille)
{
    if (vue == nullptr || taille == nullptr)
        return kInvalidArgument;

    ViewRect actuelle;
    if (vue->getSize (&actuelle) == kResultTrue && actuelle.getWidth() == taille->getWidth()
        && actuelle.getHeight() == taille->getHeight())
        return kResultTrue;
    // The window changes first, so that onSize finds it already at the new size.
    bureau.redimensionner (fenetre, taille->getWidth(), taille->getHeight());
    return vue->onSize (taille);
}

tresult CadreVue::autreInterface (const TUID demande, void** objet)
{
    return bureau.interfaceCadre (demande, objet);
}
