/*
 * Brings a plain value into a parameter's range and notifies the host between the begin and end of
 * a gesture.
 */
#include "processor/Geste.h"

void reglerEnGeste (juce::RangedAudioParameter& parametre, float brut)
{
    const auto& plage = parametre.getNormalisableRange();
    const float borne = brut < plage.start ? plage.start : juce::jmin (plage.end, brut);
    parametre.beginChangeGesture();
    parametre.setValueNotifyingHost (plage.convertTo0to1 (plage.snapToLegalValue (borne)));
    parametre.endChangeGesture();
}
