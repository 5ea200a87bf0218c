#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// One wheel event as a step: +1 up, -1 down, 0 when too small to count.
// The larger of the two axes decides; a horizontal move to the left counts
// as up.
int sensMolette (const juce::MouseWheelDetails& molette);

// Where a click on a label counts: its text box grown by 3 px on each side.
juce::Rectangle<float> zoneLibelle (juce::Rectangle<float> boite);

// The drag gesture a control holds open on one parameter. It is always
// closed on the parameter it was opened on: at mouse-up, before any
// one-shot change (so the host never sees two open gestures on one
// parameter, whatever order the double click arrives in), and at the
// latest when the control goes away in the middle of a drag.
// Declare it after the attachments it refers to.
class GesteGlisse
{
public:
    GesteGlisse() = default;
    ~GesteGlisse();

    // Opens a gesture on `attache`, closing any gesture still open.
    void ouvrir (juce::ParameterAttachment& attache);
    // A new value inside the open gesture; nothing when none is open.
    void envoyer (float valeur);
    void fermer();
    bool ouvert() const { return attache != nullptr; }

    // A one-shot change (click on a value, wheel step, double click): the
    // open drag, if any, is closed first; nothing is sent when the value
    // would not change.
    void reglerEnUnGeste (juce::ParameterAttachment& cible, float valeur);

private:
    juce::ParameterAttachment* attache = nullptr;

    JUCE_DECLARE_NON_COPYABLE (GesteGlisse)
};
