#pragma once

#include "tools/vue/Bureau.h"
#include "tools/vue/ObjetHote.h"

#include <pluginterfaces/gui/iplugview.h>

// The frame of a view in its window, as the view host reads the interface's
// resize order: when the plug-in asks for a size with resizeView, the view's
// getSize still reports the size it has, and only if that differs from the
// size asked for is the window resized and onSize called with the new size.
// It offers what the desktop adds to a frame (the run loop on Linux).
class CadreVue : public ObjetHote<Steinberg::IPlugFrame>
{
public:
    CadreVue (Bureau& leBureau, void* laFenetre) : bureau (leBureau), fenetre (laFenetre) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* vue, Steinberg::ViewRect* taille) override;

protected:
    Steinberg::tresult autreInterface (const Steinberg::TUID demande, void** objet) override;

private:
    Bureau& bureau;
    void* fenetre;
};
