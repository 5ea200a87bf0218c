#pragma once

#include "tools/vue/ObjetHote.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

// The host context that the view host gives the plug-in's factory, component
// and controller: its name, and no objects of its own (the component and the
// controller are connected directly, with no messages between them).
class ContexteHote : public ObjetHote<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 nom) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID classe, Steinberg::TUID interface, void** objet) override;
};
