#pragma once

#include "tools/vue/Bureau.h"
#include "tools/vue/ObjetHote.h"

#include <pluginterfaces/gui/iplugview.h>

#include <set>
#include <vector>

// The run loop that the view host's frames offer the plug-in on Linux. It
// keeps each (descriptor, handler) pair and each timer as registered, holding
// a reference to the handler, calls the handlers of the descriptors that
// become readable and of the timers that fall due, and takes registrations
// off as Bureau::Retrait says, releasing a reference for each.
//
// A plug-in may delete a handler once it has unregistered it, or once its
// view is released: a registration that an event or a timer would reach after
// that (left by an unregistration that took off one pair of several, or left
// when the view was released) is never called or released again, and counts
// as a fault, printed on the standard error.
class BoucleExecution : public ObjetHote<Steinberg::Linux::IRunLoop>
{
public:
    explicit BoucleExecution (Bureau::Retrait choisi) : retrait (choisi) {}

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* gestionnaire,
                                                        Steinberg::Linux::FileDescriptor descripteur) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* gestionnaire) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* gestionnaire,
                                                 Steinberg::Linux::TimerInterval ms) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* gestionnaire) override;

    // Waits at most that long for the registered descriptors and the other
    // one, handling what arrives meanwhile; true once the other one is
    // readable.
    bool attendre (int ms, int autre);

    // Every registration still there is left by the released view.
    void vueLiberee();

    int fautes() const { return nombreFautes; }

private:
    struct Inscription
    {
        int numero;
        Steinberg::Linux::IEventHandler* evenement;
        Steinberg::Linux::ITimerHandler* minuteur;
        Steinberg::Linux::FileDescriptor descripteur;
        Steinberg::Linux::TimerInterval intervalle;
        double echeance;
        // Left behind: never called or released; its fault said once.
        bool delaissee = false, signalee = false;

        Steinberg::FUnknown* gestionnaire() const;
    };

    Steinberg::tresult inscrire (Inscription inscription);
    Steinberg::tresult desinscrire (Steinberg::FUnknown* gestionnaire);
    // Calls a registration's handler unless it is left behind or its handler unregistered.
    void appeler (int numero);
    void faute (const juce::String& texte);

    const Bureau::Retrait retrait;
    std::vector<Inscription> inscriptions;
    // Handlers unregistered and not registered again since.
    std::set<Steinberg::FUnknown*> desinscrits;
    int prochainNumero = 0, nombreFautes = 0;
};
