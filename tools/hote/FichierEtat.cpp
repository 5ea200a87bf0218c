#include "tools/hote/FichierEtat.h"

namespace
{
constexpr juce::uint32 magiqueXml = 0x21324356;
// A state the test host writes is a few kilobytes.
constexpr juce::int64 tailleMax = 16 * 1024 * 1024;
constexpr int profondeurMax = 16;

// The nesting depth of the elements of an XML text, or -1 for a declaration
// of any kind ("<!": DOCTYPE, entities, comments, CDATA), which such a file
// never holds.
int profondeur (const juce::String& texte)
{
    int niveau = 0, maximum = 0;
    for (auto c = texte.getCharPointer(); ! c.isEmpty(); ++c)
    {
        if (*c == '/' && c[1] == '>')
            --niveau;
        if (*c != '<')
            continue;
        if (c[1] == '!')
            return -1;
        if (c[1] == '/')
            --niveau;
        else if (c[1] != '?')
            maximum = juce::jmax (maximum, ++niveau);
    }
    return maximum;
}

// The framework's base-64 text: the byte count, a dot, then exactly the
// characters its writer puts for that many bytes.
bool base64Acceptable (const juce::String& texte)
{
    const auto point = texte.indexOfChar ('.');
    const auto compte = texte.substring (0, point);
    const auto donnees = texte.substring (point + 1);
    if (point <= 0 || point > 10 || ! compte.containsOnly ("0123456789"))
        return false;

    const auto n = compte.getLargeIntValue();
    return donnees.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+")
           && (juce::int64) donnees.length() == (n * 8 + 5) / 6;
}
} // namespace

bool lireFichierEtat (const juce::File& fichier, juce::MemoryBlock& etat, juce::String& erreur)
{
    if (! fichier.existsAsFile() || fichier.getSize() > tailleMax || ! fichier.loadFileAsData (etat))
    {
        erreur = fichier.existsAsFile() && fichier.getSize() > tailleMax ? "larger than a state file" : "cannot read it";
        return false;
    }

    const auto* octets = static_cast<const char*> (etat.getData());
    const auto taille = (juce::int64) etat.getSize();
    const auto longueur = taille > 8 ? (juce::int64) juce::ByteOrder::littleEndianInt (octets + 4) : 0;
    if (taille <= 8 || juce::ByteOrder::littleEndianInt (octets) != magiqueXml || longueur <= 0 || longueur > taille - 8)
    {
        erreur = "not a state file (header)";
        return false;
    }

    const auto texte = juce::String::fromUTF8 (octets + 8, (int) longueur);
    const auto niveaux = profondeur (texte);
    if (niveaux < 0 || niveaux > profondeurMax)
    {
        erreur = "not a state file (XML nesting)";
        return false;
    }

    const auto xml = juce::parseXML (texte);
    if (xml == nullptr || ! xml->hasTagName ("VST3PluginState"))
    {
        erreur = "not a state file (XML)";
        return false;
    }

    for (const auto* e : xml->getChildIterator())
        if (! base64Acceptable (e->getAllSubText()))
        {
            erreur = "not a state file (" + e->getTagName() + " data)";
            return false;
        }
    return true;
}
