/*
 * Registers on each parameter of a plug-in and turns its callbacks into text lines for dire. The
 * plug-in must outlive this object, whose destructor walks the parameters again to unregister.
 */
#include "tools/hote/Ecouteur.h"

Ecouteur::Ecouteur (juce::AudioPluginInstance& p, std::function<void (const juce::String&)> d)
    : plugin (p), dire (std::move (d))
{
    for (auto* parametre : plugin.getParameters())
        parametre->addListener (this);
}

Ecouteur::~Ecouteur()
{
    for (auto* parametre : plugin.getParameters())
        parametre->removeListener (this);
}

// Runs on whichever thread notifies the change, and so does dire.
void Ecouteur::parameterValueChanged (int indice, float valeur)
{
    const auto* p = plugin.getParameters()[indice];
    dire ("value \"" + p->getName (128) + "\" " + juce::String (valeur, 6) + " \"" + p->getText (valeur, 128) + "\"");
}

void Ecouteur::parameterGestureChanged (int indice, bool debut)
{
    dire (juce::String (debut ? "begin" : "end") + " \"" + plugin.getParameters()[indice]->getName (128) + "\"");
}
