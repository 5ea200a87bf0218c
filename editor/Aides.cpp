/*
 * Defines the UTF-8 help texts, in French, that ConsoleEditor attaches to its controls as
 * tooltips. The text is plain char data, so it has to pass through texteUtf8 to become a
 * juce::String, as avecAide does. Including the header matters for linkage: a const pointer at
 * namespace scope is internal to its file unless an extern declaration comes first, and without it
 * other files could not link to these.
 */
#include "editor/Aides.h"

namespace aides
{
// The literal is cut after \x92 because a hex escape takes in each hex digit that follows: joined
// to the "10" it would read as \x9210, too large for a char. Keep the cut when editing a number
// after such an escape.
const char* const gain =
    "GAIN : le gain du préampli, cranté par 5 dB comme sur le module. En LINE : \xe2\x88\x92" "10 à +20 dB "
    "(LINE 0 = le niveau normal de la console, une couleur discrète). En MIC : 20 à 80 dB, le gros "
    "transformateur d'entrée travaille en plus : plus d'épaisseur et de grave saturé. Plus on monte, plus "
    "la 2e puis la 3e harmonique montent. Glisse, clique sur une valeur ou tourne la molette ; double-clic : "
    "LINE 0 / MIC 40.";

const char* const selecteur =
    "MIC / LINE : l'entrée du préampli. Chacune garde son propre gain : tu peux comparer sans rien perdre.";

// Same cut after \xb1, before the digits of 16.
const char* const aigu =
    "HIGH : le plateau aigu à 12 kHz, \xc2\xb1" "16 dB, en pente douce (la moitié du gain à 12 kHz : de l'air, "
    "sans dureté). Double-clic : 0.";

const char* const sortie =
    "OUTPUT : le volume de sortie (\xe2\x88\x92" "30 à +10 dB). Avec Auto Gain éteint, c'est lui qui rattrape "
    "le gain du préampli.";

const char* const medium =
    "MID : la BAGUE choisit la fréquence (360 Hz à 7,2 kHz), le CENTRE règle le gain (\xc2\xb1" "18 dB). "
    "Glisse sur la bague ou sur le centre, clique sur une fréquence, ou tourne la molette au-dessus de l'un "
    "ou de l'autre ; double-clic : gain à 0 (centre) ou fréquence de départ (bague).";

const char* const grave =
    "LOW : la BAGUE choisit la fréquence (35, 60, 110 ou 220 Hz), le CENTRE règle le gain (\xc2\xb1" "16 dB). "
    "Comme sur les EQ à bobines, en montant il fait une bosse juste sous la fréquence et un creux juste "
    "au-dessus ; en baissant, l'inverse.";

const char* const passeHaut =
    "HIGH PASS : coupe le grave sous 50, 80, 160 ou 300 Hz, 18 dB par octave. OFF : rien n'est coupé.";

const char* const eq =
    "EQ : allumée, l'EQ agit ; éteinte, il est contourné pour comparer (le préampli, lui, reste "
    "\xe2\x80\x94 comme sur le module).";

const char* const phase =
    "\xc3\x98 PHASE : inverse la polarité (utile quand deux micros se contredisent, ou une piste doublée).";

const char* const autoGain =
    "AUTO GAIN : la sortie garde le volume qu'aurait le même EQ sans le préampli, quel que soit le gain "
    "\xe2\x80\x94 pour juger la couleur, pas le volume (plus fort paraît toujours \xc2\xab mieux \xc2\xbb). "
    "Éteint : le gain agit vraiment sur le volume, comme sur le module.";

const char* const autoReglage =
    "Auto : lance la lecture et clique. Il écoute ta piste 6 secondes, puis règle les boutons d'après le son. "
    "Clique encore pour revenir aux réglages d'avant.";
} // namespace aides
