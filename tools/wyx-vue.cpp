// View host: opens a VST3 plug-in's editor straight through the VST3
// interfaces, as the hosts that are not built on the framework do, in a window
// of its own with a frame of its own, and checks what those hosts rely on.
//
//   wyx-vue <bundle.vst3> [--reouvertures n] [--echelle f] [--retrait une|toutes] [--duree-max ms] [--capture f.png]
//
// It loads the module, creates the component and the edit controller from its
// factory and connects them, opens the editor (tools/vue/Ouverture.h) once
// and again n times in the same process, then terminates and releases them
// and unloads the module. --echelle gives each view that content scale once
// attached; --retrait says how the run loop that the frames offer on Linux
// takes a handler off at one unregistration: one of its (descriptor,
// handler) pairs (une, the default) or all (toutes). Ends with
//   faults <n>
// the calls that would have reached a handler after its unregistration or
// its view's release (each described on the standard error); the exit code
// is 0 only when every step was accepted and there was none.

#include "tools/vue/ContexteHote.h"
#include "tools/vue/InstanceVst3.h"
#include "tools/vue/Ouverture.h"

#include <iostream>

namespace
{
struct Options : OptionsVue
{
    juce::String bundle;
    int reouvertures = 0;
    Bureau::Retrait retrait = Bureau::Retrait::unePaire;
};

void dire (const juce::String& ligne) { std::cout << ligne << std::endl; }

bool lireOptions (int argc, char** argv, Options& o)
{
    juce::StringArray a;
    for (int i = 1; i < argc; ++i)
        a.add (juce::String::fromUTF8 (argv[i]));
    if (a.isEmpty())
        return false;

    o.bundle = a[0];
    for (int i = 1; i < a.size(); ++i)
    {
        const auto& x = a[i];
        const auto suivant = [&] { return i + 1 < a.size() ? a[++i] : juce::String(); };
        if (x == "--reouvertures")   o.reouvertures = suivant().getIntValue();
        else if (x == "--echelle")   o.echelle = suivant().getDoubleValue();
        else if (x == "--duree-max") o.dureeMax = suivant().getIntValue();
        else if (x == "--capture")   o.capture = suivant();
        else if (x == "--retrait")
        {
            const auto r = suivant();
            if (r != "une" && r != "toutes")
                return false;
            o.retrait = r == "une" ? Bureau::Retrait::unePaire : Bureau::Retrait::toutes;
        }
        else return false;
    }
    return o.reouvertures >= 0 && o.echelle >= 0.0 && o.dureeMax > 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options o;
    if (! lireOptions (argc, argv, o))
    {
        std::cerr << "usage: wyx-vue <bundle.vst3> [--reouvertures n] [--echelle f] [--retrait une|toutes] [--duree-max ms]"
                     " [--capture f.png]\n";
        return 2;
    }

    ContexteHote contexte;
    Bureau bureau (o.retrait);
    if (bureau.erreur().isNotEmpty())
    {
        std::cerr << bureau.erreur() << std::endl;
        return 1;
    }

    bool accepte = true;
    {
        const InstanceVst3 instance (juce::File::getCurrentWorkingDirectory().getChildFile (o.bundle), contexte);
        if (instance.erreur().isNotEmpty())
        {
            std::cerr << "cannot load " << o.bundle << ": " << instance.erreur() << std::endl;
            return 1;
        }
        for (int n = 1; accepte && n <= o.reouvertures + 1; ++n)
        {
            accepte = ouvrirVue (*instance.controleur(), bureau, o, n, dire);
            if (accepte)
                dire ("closed " + juce::String (n));
        }
    }
    dire ("unloaded");
    dire ("faults " + juce::String (bureau.fautes()));
    return accepte && bureau.fautes() == 0 ? 0 : 1;
}
