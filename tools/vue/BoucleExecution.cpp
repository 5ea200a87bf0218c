/*
 * Serves plug-in handlers from a single poll call that also watches one descriptor of the
 * caller's. Registrations live in one list, for descriptors and timers alike, and are called by
 * number, because a handler may change that list while it runs. Unregistered handlers are
 * remembered by address, so that a registration left behind is recognised before its pointer is
 * used.
 */
#if ! defined (_WIN32)

#include "tools/vue/BoucleExecution.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace Steinberg;

namespace
{
double maintenant() { return juce::Time::getMillisecondCounterHiRes(); }

juce::String nommer (const void* gestionnaire)
{
    return "handler 0x" + juce::String::toHexString ((juce::pointer_sized_int) gestionnaire);
}
} // namespace

// One of the two pointers is set, the other null. The common base gives a single address to
// compare and to look up in desinscrits.
FUnknown* BoucleExecution::Inscription::gestionnaire() const
{
    return evenement != nullptr ? static_cast<FUnknown*> (evenement) : static_cast<FUnknown*> (minuteur);
}

tresult PLUGIN_API BoucleExecution::registerEventHandler (Linux::IEventHandler* gestionnaire, Linux::FileDescriptor descripteur)
{
    if (gestionnaire == nullptr || descripteur < 0)
        return kInvalidArgument;
    return inscrire ({ 0, gestionnaire, nullptr, descripteur, 0, 0.0 });
}

tresult PLUGIN_API BoucleExecution::registerTimer (Linux::ITimerHandler* gestionnaire, Linux::TimerInterval ms)
{
    // An interval of 0 would always be due and keep poll from ever waiting.
    if (gestionnaire == nullptr || ms == 0)
        return kInvalidArgument;
    // The first call comes one interval from now: registered at 1000 with 40 ms, it is due at
    // 1040. Descriptor -1 marks that there is none.
    return inscrire ({ 0, nullptr, gestionnaire, -1, ms, maintenant() + (double) ms });
}

tresult BoucleExecution::inscrire (Inscription inscription)
{
    inscription.numero = prochainNumero++;
    inscription.gestionnaire()->addRef();
    // A handler registered again, or a new one at the same address, is live: without this its
    // calls would count as faults.
    desinscrits.erase (inscription.gestionnaire());
    inscriptions.push_back (inscription);
    return kResultTrue;
}

tresult PLUGIN_API BoucleExecution::unregisterEventHandler (Linux::IEventHandler* gestionnaire)
{
    return desinscrire (gestionnaire);
}

tresult PLUGIN_API BoucleExecution::unregisterTimer (Linux::ITimerHandler* gestionnaire)
{
    return desinscrire (gestionnaire);
}

tresult BoucleExecution::desinscrire (FUnknown* gestionnaire)
{
    if (gestionnaire == nullptr)
        return kInvalidArgument;

    int retirees = 0;
    for (auto i = inscriptions.begin(); i != inscriptions.end();)
    {
        // With a handler on descriptors 5 and 7, unePaire takes off 5 and leaves 7, while toutes
        // takes off both. Those left by a released view are skipped, since their handler may be
        // gone and must not be released.
        if (i->delaissee || i->gestionnaire() != gestionnaire || (retrait == Bureau::Retrait::unePaire && retirees > 0))
        {
            ++i;
            continue;
        }
        gestionnaire->release();
        i = inscriptions.erase (i);
        ++retirees;
    }
    // Noted even when pairs remain: this is how appeler tells that they should no longer be
    // reached.
    desinscrits.insert (gestionnaire);
    // Taking all of them off answers true even when there was none, as hosts
    // that do so answer.
    return retirees > 0 || retrait == Bureau::Retrait::toutes ? kResultTrue : kResultFalse;
}

void BoucleExecution::faute (const juce::String& texte)
{
    ++nombreFautes;
    std::cerr << "fault: " << texte << std::endl;
}

void BoucleExecution::appeler (int numero)
{
    // A handler called earlier in the same pass may have taken this registration off.
    const auto i = std::find_if (inscriptions.begin(), inscriptions.end(), [numero] (const auto& x) { return x.numero == numero; });
    if (i == inscriptions.end() || i->signalee)
        return;

    const auto quoi = i->evenement != nullptr ? "an event on descriptor " + juce::String (i->descripteur) : juce::String ("a timer");
    // The handler may already be deleted here, so its address is printed but never dereferenced.
    if (i->delaissee || desinscrits.count (i->gestionnaire()) > 0)
    {
        faute (quoi + " would reach " + nommer (i->gestionnaire()) + ", "
               + (i->delaissee ? "registered by a view released since" : "unregistered already"));
        // Both marks are needed: one keeps desinscrire from releasing it, the other takes it out
        // of later polls, so the fault counts once.
        i->delaissee = i->signalee = true;
        return;
    }

    if (i->evenement != nullptr)
    {
        i->evenement->onFDIsSet (i->descripteur);
        return;
    }
    // Set before the call, as onTimer may unregister and invalidate i. Counting from now means
    // that late ticks are not caught up.
    i->echeance = maintenant() + (double) i->intervalle;
    i->minuteur->onTimer();
}

bool BoucleExecution::attendre (int ms, int autre)
{
    // The caller's descriptor stays first: the search below skips it and the result reads it.
    std::vector<pollfd> attendus { { autre, POLLIN, 0 } };
    double prochaineEcheance = maintenant() + ms;
    for (const auto& i : inscriptions)
    {
        // Nobody would read this descriptor any more, and poll would return at once each time.
        if (i.signalee)
            continue;
        if (i.evenement != nullptr)
            attendus.push_back ({ i.descripteur, POLLIN, 0 });
        else
            prochaineEcheance = std::min (prochaineEcheance, i.echeance);
    }

    // Rounded up, so that 2.3 ms left waits 3 rather than waking before the timer is due; an
    // overdue timer gives 0.
    const auto delai = std::max (0, (int) std::ceil (prochaineEcheance - maintenant()));
    // No handler is called after a failed or interrupted poll; the caller can simply wait again.
    if (poll (attendus.data(), (nfds_t) attendus.size(), delai) < 0)
        return false;

    // The handlers may register and unregister as they are called: the
    // registrations due are noted first, then each called if still there.
    std::vector<int> dus;
    for (const auto& i : inscriptions)
    {
        const bool pret = i.evenement != nullptr
                              ? std::any_of (attendus.begin() + 1, attendus.end(), [&i] (const pollfd& p) {
                                    // Hang-ups and errors count too: poll reports them unasked,
                                    // and the handler has to learn of them.
                                    return p.fd == i.descripteur && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
                                })
                              : i.echeance <= maintenant();
        if (pret && ! i.signalee)
            dus.push_back (i.numero);
    }
    for (const int numero : dus)
        appeler (numero);
    return (attendus.front().revents & POLLIN) != 0;
}

void BoucleExecution::vueLiberee()
{
    juce::StringArray laissees;
    // One fault names all that this view left. The entries stay listed, so an event reaching one
    // later adds a fault of its own.
    for (auto& i : inscriptions)
        if (! i.delaissee)
        {
            i.delaissee = true;
            laissees.add ((i.evenement != nullptr ? "descriptor " + juce::String (i.descripteur) : juce::String ("a timer"))
                          + " with " + nommer (i.gestionnaire()));
        }
    if (! laissees.isEmpty())
        faute ("the released view left " + juce::String (laissees.size()) + " registration(s): "
               + laissees.joinIntoString (", "));
}

#endif
