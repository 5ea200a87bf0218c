#include "processor/ConsoleProcessor.h"

#include "reseau/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

// The saved state: the parameter tree as single-line XML in the framework's
// binary wrapping. A block from the host is outside input: anything that is
// not a block this processor could have written, within bounds, is ignored,
// and only the values of known parameters that are finite numbers are taken.
// As the framework does for a parameter the block does not carry, one whose
// value is unusable goes back to its default.
namespace
{
constexpr juce::uint32 magiqueEtat = 0x21324356;
// A real block is under 1 kB; the XML parser recurses once per element.
constexpr int tailleEtatMax = 64 * 1024;
constexpr int elementsMax = 64;

bool entiteNommee (const char* t, std::size_t reste)
{
    for (const auto* e : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
        if (const auto n = std::strlen (e); n <= reste && std::memcmp (t, e, n) == 0)
            return true;
    return false;
}

// UTF-8, no declaration of any kind ("<!": DOCTYPE, entities, comments,
// CDATA), no processing instruction but the XML declaration at the start
// (the parser loops for ever on one followed by text inside an element), no
// character reference other than the five named ones (it reads past the end
// of a numeric one cut short), and a bounded count of tags. A block this
// processor writes has none of these.
bool texteAcceptable (const char* t, std::size_t n)
{
    if (! morvane::estUtf8Valide (t, n))
        return false;

    int elements = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (t[i] == '&' && ! entiteNommee (t + i, n - i))
            return false;
        if (t[i] != '<' || i + 1 == n)
            continue;
        if (t[i + 1] == '!' || (t[i + 1] == '?' && i > 0))
            return false;
        if (t[i + 1] != '/' && t[i + 1] != '?' && ++elements > elementsMax)
            return false;
    }
    return true;
}

// Tag names match whatever their case, as the framework's own comparison
// does; its comparison asserts on a match that differs in case, which a
// block from outside may well hold.
bool memeNom (const juce::XmlElement& e, const juce::String& nom) { return e.getTagName().equalsIgnoreCase (nom); }

bool lireNombre (const juce::String& texte, double& valeur)
{
    const auto s = texte.trim().toStdString();
    const auto* fin = s.data() + s.size();
    const auto r = std::from_chars (s.data(), fin, valeur);
    return r.ec == std::errc() && r.ptr == fin && std::isfinite (valeur);
}
} // namespace

void ConsoleProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto etat = parametres.copyState();
    if (const auto xml = etat.createXml())
        copyXmlToBinary (*xml, destination);
}

void ConsoleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > tailleEtatMax)
        return;

    const auto* octets = static_cast<const char*> (data);
    const auto longueur = (int) juce::ByteOrder::littleEndianInt (octets + 4);
    if (juce::ByteOrder::littleEndianInt (octets) != magiqueEtat || longueur <= 0)
        return;

    // A length beyond the bytes present is cut to them; the text ends at the
    // first NUL, as the writer's final zero byte does.
    const auto* texte = octets + 8;
    const auto present = (std::size_t) juce::jmin (sizeInBytes - 8, longueur);
    const auto* nul = static_cast<const char*> (std::memchr (texte, 0, present));
    const auto n = nul != nullptr ? (std::size_t) (nul - texte) : present;
    if (n == 0 || ! texteAcceptable (texte, n))
        return;

    // The parser makes an element of a block cut short (an unclosed root
    // reads as an empty one): only a text that closes its root is taken.
    const auto xmlTexte = juce::String::fromUTF8 (texte, (int) n);
    juce::XmlDocument document (xmlTexte);
    const auto xml = document.getDocumentElement();
    const auto type = parametres.state.getType();
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || ! memeNom (*xml, type.toString())
        || ! xmlTexte.trimEnd().endsWith ("</" + xml->getTagName() + ">"))
        return;

    // The last usable PARAM of each known identifier, in layout order.
    std::map<juce::String, double> valeurs;
    for (const auto* e : xml->getChildIterator())
    {
        double v = 0.0;
        if (! memeNom (*e, "PARAM"))
            continue;
        const auto id = e->getStringAttribute ("id");
        if (lireNombre (e->getStringAttribute ("value"), v))
            valeurs[id] = v;
    }

    juce::ValueTree arbre (type);
    for (const auto* id : identifiants)
        if (const auto v = valeurs.find (id); v != valeurs.end())
            arbre.appendChild (juce::ValueTree ("PARAM", { { "id", v->first }, { "value", v->second } }), nullptr);
    parametres.replaceState (arbre);
}
