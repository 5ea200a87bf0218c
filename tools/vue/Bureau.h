#pragma once

#include <pluginterfaces/base/funknown.h>

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The desktop on which the view host shows its windows, for the whole run: on
// Linux its X display and the run loop that its frames offer the plug-in
// (IRunLoop), on Windows the thread's messages. Its windows are top-level
// windows that no window manager places or sizes, in the top-left corner of
// the screen, filled with a background colour that no editor draws.
class Bureau
{
public:
    // How the run loop takes a handler off at one unregisterEventHandler or
    // unregisterTimer call: one of its registrations (the first), or all.
    enum class Retrait { unePaire, toutes };

    explicit Bureau (Retrait retrait);
    ~Bureau();

    // Why there is no desktop, empty when there is one.
    juce::String erreur() const;

    // The platform type that attached() is given with a window.
    const char* typeFenetre() const;

    // What a frame offers besides itself (the run loop on Linux), as
    // queryInterface answers.
    Steinberg::tresult interfaceCadre (const Steinberg::TUID iid, void** objet);

    // Opens a window of that client size, shown, and returns its native
    // handle for attached().
    void* ouvrirFenetre (int largeur, int hauteur);
    void redimensionner (void* fenetre, int largeur, int hauteur);
    // Its client area on the screen, in physical pixels, as the window system has it.
    juce::Rectangle<int> zone (void* fenetre);
    void fermerFenetre (void* fenetre);

    // Handles the events that arrive for that long (the plug-in's among them).
    void attendre (int ms);

    // Said once the view is released: what it registered with the run loop
    // must be gone.
    void vueLiberee();

    // The faults seen so far (calls that would reach a handler after its
    // unregistration or its view's release), each also printed on the
    // standard error when seen.
    int fautes() const;

    // The windows' background, ARGB.
    static constexpr juce::uint32 fond = 0xffff00ff;

private:
    struct Systeme;
    std::unique_ptr<Systeme> systeme;
};
