/*
 * Sorts tracks by the words in their names and lets the measured spectrum overrule some of the
 * results. classerPiste tests for a bus, then walks through word lists where the first hit wins;
 * corrigerClasse adds the spectrum check, and reconnaitreNom turns the outcome into a category.
 * Most words match anywhere in the lower-cased name, even inside a longer word, so changing the
 * order of the lists changes results.
 */
#include "autoreglage/NomPiste.h"

#include <algorithm>

namespace morvane::autoreglage
{
std::string minusculesAscii (std::string texte)
{
    for (auto& c : texte)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');
    return texte;
}

bool contientUnDe (const std::string& texte, ListeMots mots)
{
    return std::any_of (mots.begin(), mots.end(), [&] (const char* m) { return texte.find (m) != std::string::npos; });
}

bool commenceParUnDe (const std::string& texte, ListeMots mots)
{
    // Searching backwards from position 0 can only match at the very start.
    return std::any_of (mots.begin(), mots.end(), [&] (const char* m) { return texte.rfind (m, 0) == 0; });
}

bool nomContientUnDe (const juce::String& texte, ListeMots mots)
{
    return std::any_of (mots.begin(), mots.end(),
                        [&] (const char* m) { return texte.indexOf (juce::String::fromUTF8 (m)) >= 0; });
}

bool rimEnDebutDeMot (const std::string& nom)
{
    const auto estLettre = [] (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Each occurrence is tried in turn: "trim rim" fails at index 1, after the t, but passes at
    // index 5, after the space.
    for (auto i = nom.find ("rim"); i != std::string::npos; i = nom.find ("rim", i + 1))
        if (i == 0 || ! estLettre (nom[i - 1]))
            return true;
    return false;
}

bool estBus (const std::string& nom)
{
    const auto s = minusculesAscii (nom);
    // These words count anywhere, so "Kick/Snare" is a bus because of its slash; the second list
    // counts only at the start of the name.
    return contientUnDe (s, { "st out", "stereo out", "master", "/", "bus", "aux", "somme", "sum", "stack", "group" })
        || commenceParUnDe (s, { "out ", "out1", "output", "grp", "fx bus" });
}

ClassePiste classerPiste (const std::string& nom)
{
    if (estBus (nom))
        return ClassePiste::bus;

    const auto s = minusculesAscii (nom);
    if (contientUnDe (s, { "kick", "kck", "kic" }) || commenceParUnDe (s, { "bd" }))
        return ClassePiste::kick;
    if (contientUnDe (s, { "snare", "snr", "clap", "clp", "snap" }) || rimEnDebutDeMot (s) || commenceParUnDe (s, { "sn" }))
        return ClassePiste::caisseClaire;
    if (contientUnDe (s, { "kit", "drum", "drm", "batterie", "loop", "break" }))
        return ClassePiste::batterie;
    if (contientUnDe (s, { "hh", "h-h", "hat", "cym", "ride", "crash", "shak", "shk", "tamb", "perc", "conga", "bongo", "toms" }))
        return ClassePiste::charley;
    // Tested before the bass list, so "Sub Bass" becomes sub.
    if (contientUnDe (s, { "sub", "808" }))
        return ClassePiste::sub;
    if (contientUnDe (s, { "bass", "bss" }))
        return ClassePiste::basse;
    // Tested before the voice list, so "Back Vox" is a backing part although it also contains
    // "vox".
    if (contientUnDe (s, { "choir", "choeur", "chœur", "bvox", "bgv", "back", "adlib", "ad lib", "harmo" }))
        return ClassePiste::choeurs;
    if (contientUnDe (s, { "vox", "voc", "voix", "vocal", "chant", "rap" }))
        return ClassePiste::voix;
    if (contientUnDe (s, { "fx", "riser", "sweep", "impact", "noise", "uplift", "downlift", "whoosh", "atmo", "amb" }))
        return ClassePiste::effets;
    if (contientUnDe (s, { "pad", "string", "str", "violin", "viol", "cello", "chord", "piano", "pno", "keys", "organ",
                           "orgue", "harp", "glsp", "glock", "bell", "orch", "rhodes" }))
        return ClassePiste::accords;
    if (contientUnDe (s, { "lead", "trmpt", "trump", "trp", "sax", "flute", "flsolo", "solo", "gtr", "guit", "pluck",
                           "brass", "brs", "horn", "tbn", "trombone", "melo", "arp" }))
        return ClassePiste::lead;
    return ClassePiste::autre;
}

ClassePiste corrigerClasse (const std::string& nom, const Bilan& bilan)
{
    const auto c = classerPiste (nom);
    // A bus keeps its class whatever was measured, and without a valid spectrum the name alone
    // decides.
    if (c == ClassePiste::bus || ! bilan.valide || ! bilan.spectreValide)
        return c;

    const auto& b = bilan.bandes;
    // The louder of the two lowest bands decides: at −20 and −14 dB the maximum is −14, under −12,
    // so the name is overruled; at −20 and −10 it stands.
    const bool sansGraves = (c == ClassePiste::kick || c == ClassePiste::basse || c == ClassePiste::sub)
                            && std::max (b[0], b[1]) < -12.0;
    const bool sansAigus = c == ClassePiste::charley && std::max (b[4], b[5]) < -15.0;
    if (sansGraves || sansAigus || c == ClassePiste::autre)
        return bilan.classerParSpectre();
    return c;
}

bool reconnaitreNom (const juce::String& nomPiste, const Bilan& bilan, Proposition& out)
{
    const std::string s = nomPiste.toStdString();
    // The byte string feeds the classifiers, and this lower-cased juce::String feeds
    // nomContientUnDe.
    const juce::String bas = nomPiste.toLowerCase();

    if (estBus (s))
    {
        // Drum words come before the master words, so "Drum Master" gets batterie.
        if (nomContientUnDe (bas, { "drum", "drm", "kit", "batt", "perc" }))
            out.categorie = batterie;
        else if (nomContientUnDe (bas, { "master", "st out", "stereo out", "2bus", "2-bus", "mix bus", "mixbus", "output" })
                 || bas.startsWith ("out"))
            out.categorie = master;
        else
            out.categorie = bus;
        return true;
    }

    // Guitars are caught before classerPiste, which would file "gtr" under lead and "Guitar Loop"
    // under batterie.
    if (nomContientUnDe (bas, { "gtr", "guit", "guitar", "guitare" }))
    {
        out.categorie = guitare;
        return true;
    }

    // A name without a known word ends here, so corrigerClasse's spectral fallback for autre is
    // not reached from this method.
    if (classerPiste (s) == ClassePiste::autre)
        return false;

    const int categorie = categorieDeClasse (corrigerClasse (s, bilan));
    if (categorie < 0)
        return false;

    out.categorie = categorie;
    return true;
}
} // namespace morvane::autoreglage
