/*
 * Records what a parameter's listeners are told, and plays a mouse on a component without a real
 * pointer. The journal listens to the processor's parameters for its whole lifetime and, under one
 * lock, appends text entries and tracks the balance of gesture begins and ends. The mouse keeps
 * the press point, position, modifiers and click count between calls, so a drag or release takes
 * its meaning from the press before it.
 */
#include "tests/editor/widgets/EssaiWidgets.h"
#include "tools/hote/HoteVst3.h"

#include <thread>

JournalGestes::JournalGestes (juce::AudioProcessor& processeur)
    : parametres (processeur.getParameters())
{
    for (auto* p : parametres)
        p->addListener (this);
}

// Detaches from the parameters, so the processor has to outlive the journal.
JournalGestes::~JournalGestes()
{
    for (auto* p : parametres)
        p->removeListener (this);
}

std::string JournalGestes::nom (int index) const
{
    if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (parametres[index]))
        return p->getParameterID().toStdString();
    return std::to_string (index);
}

void JournalGestes::parameterValueChanged (int index, float valeur)
{
    // Listeners receive the normalised value; a ranged parameter is logged in plain units, others
    // as received.
    auto* p = dynamic_cast<juce::RangedAudioParameter*> (parametres[index]);
    const float brut = p != nullptr ? p->convertFrom0to1 (valeur) : valeur;
    const juce::ScopedLock l (verrou);
    journal.push_back (nom (index) + " " + juce::String (brut).toStdString());
}

void JournalGestes::parameterGestureChanged (int index, bool debut)
{
    const juce::ScopedLock l (verrou);
    journal.push_back (nom (index) + (debut ? " debut" : " fin"));
    // A parameter's counter starts at zero. Begin, begin, end gives 1, 2, 1 and one fault at the
    // 2. An end at zero is a fault too, and the reset keeps it from cancelling a later begin.
    int& n = enCours[index];
    n += debut ? 1 : -1;
    if (n > 1)
        erreurs.push_back (nom (index) + ": deux gestes ouverts");
    if (n < 0)
    {
        erreurs.push_back (nom (index) + ": fin sans debut");
        n = 0;
    }
}

std::vector<std::string> JournalGestes::evenements() const
{
    const juce::ScopedLock l (verrou);
    return journal;
}

void JournalGestes::vider()
{
    const juce::ScopedLock l (verrou);
    // Faults and open counts survive, so the balance still covers the whole run.
    journal.clear();
}

int JournalGestes::ouverts() const
{
    const juce::ScopedLock l (verrou);
    int total = 0;
    for (const auto& [index, n] : enCours)
        total += n;
    return total;
}

std::vector<std::string> JournalGestes::fautes() const
{
    const juce::ScopedLock l (verrou);
    return erreurs;
}

juce::MouseEvent Souris::evenement (juce::Point<float> p, juce::ModifierKeys touches, int clics, bool glisse)
{
    // Each event a little later than the previous one, as a real mouse.
    instant = instant + juce::RelativeTime::milliseconds (10);
    // The press point goes in as the mouse-down position, from which widgets measure drags. The
    // event's own time doubles as the press time, so the press length reads as zero.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, touches,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &composant, &composant, instant, depart, instant, clics, glisse);
}

void Souris::deplacer (juce::Point<float> p)
{
    position = depart = p;
    composant.mouseMove (evenement (p, {}, 1, false));
}

void Souris::entrer (juce::Point<float> p)
{
    position = depart = p;
    composant.mouseEnter (evenement (p, {}, 1, false));
}

void Souris::sortir()
{
    composant.mouseExit (evenement (position, {}, 1, false));
}

void Souris::appuyer (juce::Point<float> p, juce::ModifierKeys touches, int clics)
{
    position = depart = p;
    touchesAppui = touches.withFlags (juce::ModifierKeys::leftButtonModifier);
    clicsAppui = clics;
    aGlisse = false;
    composant.mouseDown (evenement (p, touchesAppui, clics, false));
}

void Souris::glisser (float dx, float dy)
{
    // Measured from the press, not the last position: glisser (5, 0) then glisser (8, 0) ends 8 px
    // away, not 13.
    position = depart + juce::Point<float> (dx, dy);
    aGlisse = true;
    composant.mouseDrag (evenement (position, touchesAppui, clicsAppui, true));
}

void Souris::relacher()
{
    relacher (position);
}

void Souris::relacher (juce::Point<float> p)
{
    position = p;
    // The press's keyboard modifiers are kept without the button, and aGlisse tells the end of a
    // drag from a plain click.
    composant.mouseUp (evenement (p, touchesAppui.withoutMouseButtons(), clicsAppui, aGlisse));
}

void Souris::cliquer (juce::Point<float> p)
{
    appuyer (p);
    relacher();
}

void Souris::doubleCliquer (juce::Point<float> p)
{
    cliquer (p);
    appuyer (p, {}, 2);
    relacher();
    composant.mouseDoubleClick (evenement (p, {}, 2, false));
}

void Souris::doubleCliquerPendantAppui (juce::Point<float> p)
{
    cliquer (p);
    appuyer (p, {}, 2);
    composant.mouseDoubleClick (evenement (p, touchesAppui, 2, false));
    relacher();
}

void Souris::molette (juce::Point<float> p, float deltaY, float deltaX)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    position = p;
    composant.mouseWheelMove (evenement (p, {}, 1, false), details);
}

Plaque::Plaque (juce::Component& widget)
{
    setOpaque (true);
    setSize (widget.getWidth(), widget.getHeight());
    widget.setTopLeftPosition (0, 0);
    addAndMakeVisible (widget);
}

void Plaque::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2b3036));
}

bool pomperJusqua (const std::function<bool()>& fait)
{
    // The condition is tested before each pump and once more at the end, so one met during the
    // last 10 ms still counts.
    for (int i = 0; i < 200 && ! fait(); ++i)
        pomperMessages (10);
    return fait();
}

void reglerParHote (juce::AudioProcessorValueTreeState& arbre, const char* id, float brut)
{
    auto* p = arbre.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (brut));
}

void reglerParHoteDepuisUnFil (juce::AudioProcessorValueTreeState& arbre, const char* id, float brut)
{
    // The lambda borrows the arguments, which join keeps alive. Listeners run on this thread,
    // hence the journal's lock.
    std::thread fil ([&] { reglerParHote (arbre, id, brut); });
    fil.join();
}
