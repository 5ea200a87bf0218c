/*
 * Reduces wheel events to single steps and keeps at most one drag gesture open per GesteGlisse,
 * each beginGesture being matched by one endGesture through fermer.
 */
#include "editor/widgets/GesteSouris.h"

#include <cmath>
#include <utility>

int sensMolette (const juce::MouseWheelDetails& molette)
{
    const float d = std::abs (molette.deltaY) > std::abs (molette.deltaX) ? molette.deltaY : -molette.deltaX;
    if (std::abs (d) < 0.01f)
        return 0;
    return d > 0.0f ? 1 : -1;
}

juce::Rectangle<float> zoneLibelle (juce::Rectangle<float> boite)
{
    return boite.expanded (3.0f);
}

GesteGlisse::~GesteGlisse()
{
    fermer();
}

void GesteGlisse::ouvrir (juce::ParameterAttachment& cible)
{
    fermer();
    attache = &cible;
    cible.beginGesture();
}

void GesteGlisse::envoyer (float valeur)
{
    if (attache != nullptr)
        attache->setValueAsPartOfGesture (valeur);
}

void GesteGlisse::fermer()
{
    // The pointer is cleared before endGesture runs, so a call to fermer made from within it finds
    // nothing open and cannot end the gesture twice.
    if (auto* a = std::exchange (attache, nullptr))
        a->endGesture();
}

void GesteGlisse::reglerEnUnGeste (juce::ParameterAttachment& cible, float valeur)
{
    fermer();
    cible.setValueAsCompleteGesture (valeur);
}
