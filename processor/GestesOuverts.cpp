/*
 * Counts the open gestures by listening to each parameter from construction to destruction. The
 * counts sit at the same positions as the parameters in the stored list, and the callback's index
 * addresses both.
 */
#include "processor/GestesOuverts.h"

GestesOuverts::GestesOuverts (juce::AudioProcessor& processeur)
    : parametres (processeur.getParameters()),
      ouverts ((size_t) parametres.size(), 0)
{
    for (auto* p : parametres)
        p->addListener (this);
}

GestesOuverts::~GestesOuverts()
{
    for (auto* p : parametres)
        p->removeListener (this);
}

bool GestesOuverts::ouvert (const juce::AudioProcessorParameter& parametre) const
{
    // A parameter of another processor gives -1 and reads as not open.
    const int i = parametres.indexOf (const_cast<juce::AudioProcessorParameter*> (&parametre));
    return i >= 0 && ouverts[(size_t) i] > 0;
}

void GestesOuverts::parameterGestureChanged (int indice, bool debut)
{
    if (! juce::isPositiveAndBelow (indice, parametres.size()))
        return;

    // An end without a begin leaves the count at zero.
    auto& n = ouverts[(size_t) indice];
    n = debut ? n + 1 : juce::jmax (0, n - 1);
}
