#pragma once

#include <pluginterfaces/base/funknown.h>

// One of the view host's own objects handed to the plug-in (its context, the
// frame, the run loop): they live as long as the run, so the plug-in's
// references are counted and never delete them.
template <typename Interface>
class ObjetHote : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID demande, void** objet) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (demande, Steinberg::FUnknown::iid)
            || Steinberg::FUnknownPrivate::iidEqual (demande, Interface::iid))
        {
            addRef();
            *objet = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }
        return autreInterface (demande, objet);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return (Steinberg::uint32) --references; }

protected:
    // What the object offers besides its interface; nothing by default.
    virtual Steinberg::tresult autreInterface (const Steinberg::TUID, void** objet)
    {
        *objet = nullptr;
        return Steinberg::kNoInterface;
    }

private:
    int references = 1;
};
