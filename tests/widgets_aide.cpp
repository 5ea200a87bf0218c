/*
 * Calls a widget's mouse callbacks directly, without a window or real pointer, and records what
 * parameter listeners are told in return. Souris turns each script action into one or more
 * callbacks, whose events all come from evenement and share the press point, the last point and
 * the drag flag. Journal listens to a processor's parameters for its whole life and files what it
 * hears by parameter index; identifiers come in only when the record is read. A last function
 * draws a widget on a plain background.
 */
#include "tests/widgets_aide.h"

#include "tests/RenduReference.h"

namespace widgets_aide
{
Souris::Souris (juce::Component& c)
    : cible (c)
{
}

// The press point is depart, so distances measured by the widget start at the last press. The
// modifiers are empty even for a press: a widget that checks for a button or key sees none held.
juce::MouseEvent Souris::evenement (juce::Point<float> p, int clics, bool glisse) const
{
    const auto maintenant = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &cible, &cible,
                             maintenant, depart, maintenant, clics, glisse);
}

void Souris::survoler (juce::Point<float> p)
{
    dernier = p;
    cible.mouseMove (evenement (p, 0, false));
}

void Souris::entrer (juce::Point<float> p)
{
    dernier = p;
    cible.mouseEnter (evenement (p, 0, false));
}

void Souris::sortir()
{
    // The script gives no point for an exit, so the last one used stands in.
    cible.mouseExit (evenement (dernier, 0, false));
}

void Souris::appuyer (juce::Point<float> p)
{
    depart = dernier = p;
    aGlisse = false;
    cible.mouseDown (evenement (p, 1, false));
}

void Souris::glisser (juce::Point<float> p)
{
    dernier = p;
    // Any drag sets the flag, even one that stays on the press point; the next relacher reports
    // it, and only a new press clears it.
    aGlisse = true;
    cible.mouseDrag (evenement (p, 1, true));
}

void Souris::relacher (juce::Point<float> p)
{
    dernier = p;
    cible.mouseUp (evenement (p, 1, aGlisse));
}

// The first click goes through appuyer and relacher, which report a click count of 1. The second
// is written out because its events must carry 2.
void Souris::doubleCliquer (juce::Point<float> p, bool pendantAppui)
{
    appuyer (p);
    relacher (p);
    depart = dernier = p;
    aGlisse = false;
    cible.mouseDown (evenement (p, 2, false));
    if (pendantAppui)
        cible.mouseDoubleClick (evenement (p, 2, false));
    cible.mouseUp (evenement (p, 2, false));
    if (! pendantAppui)
        cible.mouseDoubleClick (evenement (p, 2, false));
}

void Souris::tourner (juce::Point<float> p, float dx, float dy)
{
    dernier = p;
    juce::MouseWheelDetails molette;
    molette.deltaX = dx;
    molette.deltaY = dy;
    molette.isReversed = false;
    molette.isSmooth = false;
    molette.isInertial = false;
    cible.mouseWheelMove (evenement (p, 0, false), molette);
}

void Souris::jouer (const juce::String& script)
{
    for (const auto& action : juce::StringArray::fromTokens (script, ",", ""))
    {
        auto mots = juce::StringArray::fromTokens (action.trim(), " ", "");
        mots.removeEmptyStrings();
        if (mots.isEmpty())
            continue;
        // An index past the last word yields an empty string, hence 0: "sortie" gets an unused
        // point (0, 0), and "molette 5 5" has zero deltas.
        const auto nombre = [&mots] (int i) { return mots[i].getFloatValue(); };
        const juce::Point<float> p (nombre (1), nombre (2));
        const auto& verbe = mots[0];
        if (verbe == "survol")
            survoler (p);
        else if (verbe == "entree")
            entrer (p);
        else if (verbe == "sortie")
            sortir();
        else if (verbe == "appui")
            appuyer (p);
        else if (verbe == "glisse")
            glisser (p);
        else if (verbe == "relache")
            relacher (p);
        else if (verbe == "clic")
        {
            appuyer (p);
            relacher (p);
        }
        else if (verbe == "double")
            doubleCliquer (p, false);
        else if (verbe == "double-appui")
            doubleCliquer (p, true);
        else if (verbe == "haut")
            tourner (p, 0.0f, 0.25f);
        else if (verbe == "bas")
            tourner (p, 0.0f, -0.25f);
        else if (verbe == "molette")
            tourner (p, nombre (3), nombre (4));
        else
            jassertfalse; // a mistyped script
    }
}

// Registers with each parameter; the destructor undoes it through the same reference, so the
// processor must outlive the journal.
Journal::Journal (juce::AudioProcessor& p)
    : processeur (p)
{
    for (auto* param : processeur.getParameters())
        param->addListener (this);
}

Journal::~Journal()
{
    for (auto* param : processeur.getParameters())
        param->removeListener (this);
}

void Journal::noter (int indice, const juce::String& quoi)
{
    vus[indice].add (quoi);
}

void Journal::parameterValueChanged (int indice, float valeur)
{
    // The listener is given a normalised value; ranged parameters are noted in their own units,
    // others as received.
    auto* param = dynamic_cast<juce::RangedAudioParameter*> (processeur.getParameters()[indice]);
    noter (indice, juce::String (param != nullptr ? param->convertFrom0to1 (valeur) : valeur));
}

void Journal::parameterGestureChanged (int indice, bool debut)
{
    // Open gestures on this parameter: begin, begin, end, end counts 1, 2, 1, 0 and leaves a
    // maximum of 2.
    int& n = ouverts[indice];
    n += debut ? 1 : -1;
    profondeurMax = std::max (profondeurMax, n);
    noter (indice, debut ? "(" : ")");
}

// An unknown identifier gives "?", a known parameter that saw nothing gives an empty string, so a
// misspelt name can be told from silence.
juce::String Journal::de (const juce::String& id) const
{
    const auto& params = processeur.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (auto* avecId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]); avecId != nullptr
            && avecId->getParameterID() == id)
        {
            const auto trouve = vus.find (i);
            return trouve == vus.end() ? juce::String() : trouve->second.joinIntoString (" ");
        }
    return "?";
}

// Lines follow the order of the parameters' indices, not the order in time between parameters.
juce::String Journal::tout() const
{
    juce::StringArray lignes;
    const auto& params = processeur.getParameters();
    for (const auto& [i, sequence] : vus)
        if (auto* avecId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]))
            lignes.add (avecId->getParameterID() + ": " + sequence.joinIntoString (" "));
    return lignes.joinIntoString (" | ");
}

// Meant for between gestures: if one is open, its count is forgotten and its end brings the count
// to -1.
void Journal::effacer()
{
    vus.clear();
    ouverts.clear();
    profondeurMax = 0;
}

namespace
{
// A flat patch of the faceplate's metal behind one widget.
struct Facade : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff545e69)); }
};
} // namespace

// Borrows the widget: it sits at the origin of a patch of its own size for the drawing, then is
// detached and gets its old bounds back. It stays visible afterwards, even if it was hidden
// before.
juce::Image rendreSurFacade (juce::Component& widget)
{
    jassert (widget.getParentComponent() == nullptr);
    const auto place = widget.getBounds();
    Facade facade;
    facade.setSize (widget.getWidth(), widget.getHeight());
    facade.addAndMakeVisible (widget);
    widget.setTopLeftPosition (0, 0);
    auto image = rendreComposant (facade);
    facade.removeChildComponent (&widget);
    widget.setBounds (place);
    return image;
}
} // namespace widgets_aide
