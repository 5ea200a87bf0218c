#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

// What the host sees of the processor's parameters, in order: for each
// parameter "id debut", "id <plain value>", "id fin". It also checks that
// no parameter ever has two gestures open at once, nor an end without a
// begin.
class JournalGestes : private juce::AudioProcessorParameter::Listener
{
public:
    explicit JournalGestes (juce::AudioProcessor& processeur);
    ~JournalGestes() override;

    std::vector<std::string> evenements() const;
    void vider();
    // Gestures still open, all parameters together.
    int ouverts() const;
    // Every fault seen: "id: deux gestes ouverts", "id: fin sans debut".
    std::vector<std::string> fautes() const;

private:
    void parameterValueChanged (int index, float valeur) override;
    void parameterGestureChanged (int index, bool debut) override;
    std::string nom (int index) const;

    juce::Array<juce::AudioProcessorParameter*> parametres;
    mutable juce::CriticalSection verrou;
    std::vector<std::string> journal;
    std::vector<std::string> erreurs;
    std::map<int, int> enCours;
};

// Synthetic mouse events sent straight to one component, in its own
// coordinates, as the framework would deliver them.
class Souris
{
public:
    explicit Souris (juce::Component& cible) : composant (cible) {}

    void deplacer (juce::Point<float> p);
    void entrer (juce::Point<float> p);
    void sortir();
    void appuyer (juce::Point<float> p, juce::ModifierKeys touches = {}, int clics = 1);
    // Moves the held mouse to the press point plus (dx, dy).
    void glisser (float dx, float dy);
    void relacher();
    void relacher (juce::Point<float> p);
    // Press and release on the spot.
    void cliquer (juce::Point<float> p);
    // The framework's order: press, release, press, release, double click.
    void doubleCliquer (juce::Point<float> p);
    // The order some platforms use: press, press, double click, release.
    void doubleCliquerPendantAppui (juce::Point<float> p);
    void molette (juce::Point<float> p, float deltaY, float deltaX = 0.0f);

private:
    juce::MouseEvent evenement (juce::Point<float> p, juce::ModifierKeys touches, int clics, bool glisse);

    juce::Component& composant;
    juce::Point<float> depart;
    juce::Point<float> position;
    juce::ModifierKeys touchesAppui;
    int clicsAppui = 1;
    bool aGlisse = false;
    juce::Time instant { juce::Time::getCurrentTime() };
};

// A dark plate the size of the widget, as under the faceplate, so the
// reference pictures show the light texts.
class Plaque : public juce::Component
{
public:
    explicit Plaque (juce::Component& widget);
    void paint (juce::Graphics& g) override;
};

// Runs the message loop until `fait` holds (at most about two seconds).
bool pomperJusqua (const std::function<bool()>& fait);

// Sets a parameter from its plain value as the host does, outside any
// gesture, on the calling thread.
void reglerParHote (juce::AudioProcessorValueTreeState& arbre, const char* id, float brut);
// The same from another thread, joined before returning.
void reglerParHoteDepuisUnFil (juce::AudioProcessorValueTreeState& arbre, const char* id, float brut);
