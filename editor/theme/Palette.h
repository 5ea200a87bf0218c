#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours of the editor's screen-like surfaces (page, header logo,
// shadow under the faceplate, status box, display, Auto button, tooltips),
// in a dark and a light version. The faceplate widgets keep fixed colours.
struct Palette
{
    bool sombre;
    juce::Colour fond;
    juce::Colour fondEncadre;
    juce::Colour bordEncadre;
    juce::Colour fondSurvol;
    juce::Colour texte;
    juce::Colour texteDiscret;
    juce::Colour alerte;
    juce::Colour logoNom;
    juce::Colour logoDebut;
    juce::Colour logoFin;
    juce::Colour ombrePanneau;
    juce::Colour ecranHaut;
    juce::Colour ecranBas;
    juce::Colour grille;
    juce::Colour grilleForte;
    juce::Colour spectreSortie;
    juce::Colour spectreEntree;
    juce::Colour accent;
    juce::Colour courbe;
    juce::Colour titreStatut;
    juce::Colour eteint;
    juce::Colour valeur;
    juce::Colour titreEcran;
    juce::Colour etiquetteFrequence;
    juce::Colour etiquetteDb;
    // Read only when the light palette is applied; zero in the dark one.
    juce::Colour infobulleFond;
    juce::Colour infobulleTexte;
    juce::Colour infobulleBord;
};

extern const Palette paletteSombre;
extern const Palette paletteClaire;

// The palette in use, shared by every editor of the process; paint code
// asks for it again at each paint.
const Palette* paletteActive();

// Only the editor's theme switch changes it.
void choisirPalette (const Palette& palette);
