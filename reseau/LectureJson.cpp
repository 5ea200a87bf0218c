#include "reseau/Protocole.h"
#include "reseau/Utf8.h"

// Reading a received payload. Every byte comes from whatever listens or
// connects on the loopback ports, so the text is checked before the
// framework's parser sees it: that parser recurses once per bracket, and its
// integer and exponent accumulators overflow on long digit runs.
namespace morvane::reseau
{
namespace
{
bool estChiffre (juce::uint8 c) { return c >= '0' && c <= '9'; }

// Walks the text as the framework's parser splits it (strings in double or
// single quotes, a backslash escaping the next byte) and refuses, outside the
// strings: nesting deeper than profondeurJsonMax, an integer part of more
// than 18 digits, an exponent of more than 9, and a minus sign not followed
// by a digit. The first byte that is not a blank must open an object.
bool structureAcceptable (const juce::uint8* o, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && (o[i] == ' ' || o[i] == '\t' || o[i] == '\n' || o[i] == '\r'))
        ++i;
    if (i == n || o[i] != '{')
        return false;

    int profondeur = 0;
    juce::uint8 guillemet = 0;
    for (; i < n; ++i)
    {
        const auto c = o[i];
        if (guillemet != 0)
        {
            if (c == '\\')
                ++i;
            else if (c == guillemet)
                guillemet = 0;
            continue;
        }

        if (c == '"' || c == '\'')
            guillemet = c;
        else if (c == '{' || c == '[')
        {
            if (++profondeur > profondeurJsonMax)
                return false;
        }
        else if (c == '}' || c == ']')
            profondeur = juce::jmax (0, profondeur - 1);
        else if (c == '-' && (i + 1 == n || ! estChiffre (o[i + 1])))
            return false;
        else if (estChiffre (c))
        {
            const auto p = i > 0 ? o[i - 1] : (juce::uint8) 0;
            const auto pp = i > 1 ? o[i - 2] : (juce::uint8) 0;
            const bool exposant = p == 'e' || p == 'E' || ((p == '+' || p == '-') && (pp == 'e' || pp == 'E'));
            std::size_t fin = i;
            while (fin < n && estChiffre (o[fin]))
                ++fin;
            const auto longueur = fin - i;
            if (p != '.' && longueur > (exposant ? 9u : 18u))
                return false;
            i = fin - 1;
        }
    }
    return true;
}
} // namespace

juce::var lireJson (const juce::MemoryBlock& charge)
{
    const auto* octets = static_cast<const juce::uint8*> (charge.getData());
    const auto n = charge.getSize();
    if (n == 0 || n > plafondChef || ! estUtf8Valide (octets, n) || ! structureAcceptable (octets, n))
        return {};

    auto valeur = juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (charge.getData()), (int) n));
    if (valeur.getDynamicObject() == nullptr)
        return {};
    return valeur;
}

juce::String typeMessage (const juce::var& message)
{
    if (message.getDynamicObject() == nullptr)
        return {};
    return message.getProperty ("type", {}).toString();
}
} // namespace morvane::reseau
