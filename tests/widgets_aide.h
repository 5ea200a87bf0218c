#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// Test aids for the faceplate widgets: a mouse that plays a script of
// actions on one widget, and what the host sees of each parameter.
namespace widgets_aide
{
// Plays mouse actions on a widget, as the framework would deliver them.
// A script is a list of actions separated by commas, each a word and, for
// most, a point in the widget's pixels:
//   "survol x y"   mouse move           "sortie"         mouse exit
//   "entree x y"   mouse enter          "appui x y"      mouse down
//   "glisse x y"   mouse drag           "relache x y"    mouse up
//   "clic x y"     down then up
//   "double x y"   down, up, down, up, double click (this framework's order)
//   "double-appui x y"  down, up, down, double click, up (the double click
//                  inside the second press, as other versions send it)
//   "haut x y"     one wheel step up    "bas x y"        one step down
//   "molette x y dx dy"  a wheel event with these deltas
class Souris
{
public:
    explicit Souris (juce::Component& cible);

    void jouer (const juce::String& script);

    void survoler (juce::Point<float> p);
    void entrer (juce::Point<float> p);
    void sortir();
    void appuyer (juce::Point<float> p);
    void glisser (juce::Point<float> p);
    void relacher (juce::Point<float> p);
    void doubleCliquer (juce::Point<float> p, bool pendantAppui);
    void tourner (juce::Point<float> p, float dx, float dy);

private:
    juce::MouseEvent evenement (juce::Point<float> p, int clics, bool glisse) const;

    juce::Component& cible;
    juce::Point<float> depart;
    juce::Point<float> dernier;
    bool aGlisse = false;
};

// What a host recording automation sees of each parameter, in order:
// "(" a gesture begins, the plain value of each change, ")" it ends;
// for instance "( 2 )" for one gesture that sets 2.
class Journal : private juce::AudioProcessorParameter::Listener
{
public:
    explicit Journal (juce::AudioProcessor& p);
    ~Journal() override;

    // The sequence seen by the parameter with this identifier, and by all of
    // them ("id: sequence" joined by " | ", only those that saw something).
    juce::String de (const juce::String& id) const;
    juce::String tout() const;
    // The deepest nesting of gestures seen on any one parameter.
    int imbricationMax() const { return profondeurMax; }
    void effacer();

private:
    void parameterValueChanged (int indice, float valeur) override;
    void parameterGestureChanged (int indice, bool debut) override;
    void noter (int indice, const juce::String& quoi);

    juce::AudioProcessor& processeur;
    std::map<int, juce::StringArray> vus;
    std::map<int, int> ouverts;
    int profondeurMax = 0;
};

// The widget (with no parent) on a plain patch of the faceplate's metal.
juce::Image rendreSurFacade (juce::Component& widget);
} // namespace widgets_aide
