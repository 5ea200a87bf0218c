#pragma once

#include <juce_core/juce_core.h>

// What a VST3 module's factory declares, read straight from the module's
// entry point as a host's scanner does.
struct Fabrique
{
    struct Classe
    {
        juce::String nom, categorie, identifiant; // identifiant: 32 hex digits of the class id
    };

    juce::String vendeur, url, email;
    int drapeaux = 0;
    juce::Array<Classe> classes;

    // False when the bundle's module cannot be opened or has no factory.
    static bool lire (const juce::File& bundle, Fabrique& resultat);
};
