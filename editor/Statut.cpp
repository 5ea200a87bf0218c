/*
 * Words the processor's current figures for display, reading them afresh at each call and keeping
 * nothing.
 */
#include "editor/Statut.h"

#include "editor/Textes.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"

// The leader tool's own name, as its command line knows it.
const char* const nomCoordination = "wyx-chef";

ChiffresChaine chiffresChaine (const ConsoleProcessor& p)
{
    const double frequence = p.getSampleRate();
    // The rate test also guards the division: 96 samples at 48 kHz give 2.0 ms.
    const bool prete = p.tranche.estPrepare && frequence > 0.0;
    return { p.tranche.facteur, prete ? (double) p.tranche.latence * 1000.0 / frequence : 2.2 };
}

juce::String texteLigneStatut (const ConsoleProcessor& p)
{
    const auto chaine = chiffresChaine (p);
    // The literals are split after some escapes because a hexadecimal escape takes in every hex
    // digit that follows: "\x92" joined to "90" would be read as one number.
    auto texte = texteUtf8 ("Préampli suréchantillonné \xc3\x97") + juce::String (chaine.facteur)
               + texteUtf8 (" (aliasing sous \xe2\x88\x92" "90 dB) \xc2\xb7 EQ à \xc3\x97" "2 \xc2\xb7 latence ")
               + texteNombre (chaine.latenceMs, 1) + texteUtf8 (" ms, compensée par le logiciel");
    if (p.membre.connecte.load())
        texte += texteUtf8 (" \xc2\xb7 relié à ") + nomCoordination;
    return texte;
}

juce::String textePoussee (double pousseeDb)
{
    return texteUtf8 ("poussée ") + texteSigne (pousseeDb, 1) + " dB";
}
