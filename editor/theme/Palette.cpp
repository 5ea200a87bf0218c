#include "editor/theme/Palette.h"

const Palette paletteSombre {
    true,
    juce::Colour (0xff0d0e10), // fond
    juce::Colour (0xff17191c), // fondEncadre
    juce::Colour (0xff2a2e33), // bordEncadre
    juce::Colour (0xff3a3f46), // fondSurvol
    juce::Colour (0xfff1f0ec), // texte
    juce::Colour (0x99eceff1), // texteDiscret
    juce::Colour (0xfff59e0b), // alerte
    juce::Colour (0xffffffff), // logoNom
    juce::Colour (0xffeceab4), // logoDebut
    juce::Colour (0xff7e8a2e), // logoFin
    juce::Colour (0x80000000), // ombrePanneau
    juce::Colour (0xff101215), // ecranHaut
    juce::Colour (0xff07080a), // ecranBas
    juce::Colour (0x16eceff1), // grille
    juce::Colour (0x2ceceff1), // grilleForte
    juce::Colour (0xfff3f1ea), // spectreSortie
    juce::Colour (0xff989ea6), // spectreEntree
    juce::Colour (0xffb9c25a), // accent
    juce::Colour (0xffeceab4), // courbe
    juce::Colour (0xffb9c25a), // titreStatut
    juce::Colour (0xffe0483a), // eteint
    juce::Colour (0xfff3f1ea), // valeur
    juce::Colour (0xb2eceff1), // titreEcran
    juce::Colour (0x8ceceff1), // etiquetteFrequence
    juce::Colour (0x80eceff1), // etiquetteDb
    juce::Colour (0x00000000), // infobulleFond
    juce::Colour (0x00000000), // infobulleTexte
    juce::Colour (0x00000000), // infobulleBord
};

const Palette paletteClaire {
    false,
    juce::Colour (0xfff4f3f8), // fond
    juce::Colour (0xffffffff), // fondEncadre
    juce::Colour (0xffdddbe6), // bordEncadre
    juce::Colour (0xffcbc8d8), // fondSurvol
    juce::Colour (0xff17151f), // texte
    juce::Colour (0xff6d6a80), // texteDiscret
    juce::Colour (0xffad650a), // alerte
    juce::Colour (0xff17151f), // logoNom
    juce::Colour (0xff7e8a2e), // logoDebut
    juce::Colour (0xff7e8a2e).darker (0.5f), // logoFin
    juce::Colour (0x40000000), // ombrePanneau
    juce::Colour (0xffffffff), // ecranHaut
    juce::Colour (0xfff7f6fa), // ecranBas
    juce::Colour (0x1a17151f), // grille
    juce::Colour (0x3317151f), // grilleForte
    juce::Colour (0xff2b2840), // spectreSortie
    juce::Colour (0xff4b485e), // spectreEntree
    juce::Colour (0xff7e8a2e), // accent
    juce::Colour (0xff5a6418), // courbe
    juce::Colour (0xff5a6418), // titreStatut
    juce::Colour (0xffc0392b), // eteint
    juce::Colour (0xff17151f), // valeur
    juce::Colour (0xff5f5c72), // titreEcran
    juce::Colour (0xff6d6a80), // etiquetteFrequence
    juce::Colour (0xff6d6a80), // etiquetteDb
    juce::Colour (0xffffffff), // infobulleFond
    juce::Colour (0xff17151f), // infobulleTexte
    juce::Colour (0xffc6c3d3), // infobulleBord
};

namespace
{
const Palette* enUsage = &paletteSombre;
}

const Palette* paletteActive()
{
    return enUsage;
}

void choisirPalette (const Palette& palette)
{
    enUsage = &palette;
}
