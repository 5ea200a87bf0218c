/*
 * Connects the network member to the parameters through three callbacks: one describes the whole
 * list, two set a single parameter, from a normalised or a raw value. Both setters drop a request
 * for an unknown identifier, a value that is not finite or a parameter already held by a gesture.
 */
#include "processor/ConsoleProcessor.h"

#include "processor/Geste.h"
#include "reseau/Protocole.h"

#include <cmath>

void ConsoleProcessor::preparerReseau (morvane::reseau::Membre& m, juce::AudioProcessorValueTreeState&)
{
    m.logiciel = juce::PluginHostType().getHostDescription();
    m.lireParametres = [this] { return lireParametresReseau(); };
    m.reglerNormalise = [this] (const juce::String& id, float v) { reglerNormalise (id, v); };
    m.reglerBrut = [this] (const juce::String& id, float v) { reglerBrut (id, v); };
    // The callbacks are in place before the thread starts, so it cannot find them empty.
    if (! m.isThreadRunning())
        m.startThread (juce::Thread::Priority::low);
}

juce::var ConsoleProcessor::lireParametresReseau() const
{
    juce::Array<juce::var> liste;
    for (auto* p : getParameters())
    {
        const auto* r = dynamic_cast<const juce::RangedAudioParameter*> (p);
        if (r == nullptr)
            continue;

        const auto& plage = r->getNormalisableRange();
        const float v = r->getValue();
        auto texte = r->getCurrentValueAsText();
        const auto etiquette = r->getLabel();
        // The unit is added only when the text lacks it: "3.0" with label "dB" becomes "3.0 dB",
        // while "3.0 dB" stays as it is.
        if (etiquette.isNotEmpty() && ! texte.endsWith (etiquette))
            texte << " " << etiquette;

        // "valeur" is the 0 to 1 position and "brut" the same setting in the parameter's units,
        // snapped to a legal step. On a linear 0 to 10 range with steps of 0.5, 0.52 converts to
        // 5.2 and gives 5.0.
        liste.add (morvane::reseau::construireObjet ({
            { "id", r->getParameterID() },
            { "nom", r->getName (40) },
            { "valeur", (double) v },
            { "brut", (double) plage.snapToLegalValue (plage.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v))) },
            { "texte", texte },
            { "pas", r->getNumSteps() } }));
    }
    return liste;
}

// A parameter under the user's hand (a gesture open on it, a drag in the
// editor) is left as it is: the host must never see two gestures open on
// one parameter, and the next "parametres" tells the leader what it holds.
void ConsoleProcessor::reglerNormalise (const juce::String& identifiant, float valeur)
{
    auto* p = parametres.getParameter (identifiant);
    // The finite test is needed because jlimit lets a NaN through: both its comparisons are false.
    if (p == nullptr || ! std::isfinite (valeur) || gestesOuverts.ouvert (*p))
        return;

    p->beginChangeGesture();
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, valeur));
    p->endChangeGesture();
}

void ConsoleProcessor::reglerBrut (const juce::String& identifiant, float valeur)
{
    auto* p = parametres.getParameter (identifiant);
    if (p == nullptr || ! std::isfinite (valeur) || gestesOuverts.ouvert (*p))
        return;

    // The value is in the parameter's own units and is passed on without being limited here.
    reglerEnGeste (*p, valeur);
}
