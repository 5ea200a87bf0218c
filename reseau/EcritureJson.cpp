/*
 * Walks a juce::var recursively and appends its JSON text to one std::string, which is then copied
 * into a memory block or a JUCE string. Doubles get a number of decimals chosen by magnitude and
 * lose their trailing zeros; strings are escaped and encoded as UTF-8 by hand. Non-finite doubles
 * and kinds of value not handled here are written as null.
 */
#include "reseau/Protocole.h"

#include <cmath>
#include <string>

// The single-line JSON writer of the wire: strings in plain UTF-8, doubles
// with at most 15 decimals in the framework's shortest rendering.
namespace morvane::reseau
{
namespace
{
// Strips the zeros a fixed or scientific rendering ends with: "40.500" ->
// "40.5", "1.000e+07" -> "1.0e7", "0.000e+00" -> "0.0".
std::string raccourcir (std::string s)
{
    std::string exposant;
    const auto e = s.find ('e');
    if (e != std::string::npos)
    {
        // The exponent is set aside so that trimming touches the mantissa's zeros only.
        std::string chiffres = s.substr (e + 1);
        s.erase (e);
        const bool negatif = ! chiffres.empty() && chiffres[0] == '-';
        if (! chiffres.empty() && (chiffres[0] == '-' || chiffres[0] == '+'))
            chiffres.erase (0, 1);
        // "+07" is now "07" and becomes "7". For "00" the search finds nothing and the whole text
        // is erased, so no exponent is written.
        chiffres.erase (0, chiffres.find_first_not_of ('0'));
        if (! chiffres.empty())
            exposant = std::string ("e") + (negatif ? "-" : "") + chiffres;
    }

    const auto point = s.find ('.');
    if (point != std::string::npos)
    {
        // In "40.000" the last character that is not a zero is the point itself; moving one
        // further keeps a digit after it, giving "40.0".
        auto fin = s.find_last_not_of ('0');
        if (fin == point)
            ++fin;
        s.erase (fin + 1);
    }
    return s + exposant;
}

// Keeps digits before and after the point at about 16 in total: 5.25 gets 1 + 15, 52.5 gets 2 +
// 14. The caller passes magnitudes below 1e6, so the last case covers six-digit numbers.
int decimalesPour (double a)
{
    if (a < 1.0e1) return 15;
    if (a < 1.0e2) return 14;
    if (a < 1.0e3) return 13;
    if (a < 1.0e4) return 12;
    if (a < 1.0e5) return 11;
    return 10;
}

std::string texteDouble (double x)
{
    if (! std::isfinite (x))
        return "null";

    const double a = std::abs (x);
    // Zero takes this branch too, as it is below 1e-5, and ends up as "0.0".
    if (a >= 1.0e6 || a <= 1.0e-5)
        return raccourcir (juce::String (x, 15, true).toStdString());

    // The cast to int cannot overflow, as larger magnitudes have already returned. A whole number
    // keeps one decimal, so 40 is written "40.0" and still looks like a double.
    if ((double) (int) x == x)
        return juce::String (x, 1).toStdString();

    return raccourcir (juce::String (x, decimalesPour (a)).toStdString());
}

// The first byte's high bits give the sequence length and each following byte carries six bits:
// U+00E9 becomes C3 A9. The caller has already replaced surrogates and values above U+10FFFF.
void ajouterUtf8 (std::string& sortie, juce::juce_wchar c)
{
    const auto u = (juce::uint32) c;
    if (u < 0x80)
        sortie += (char) u;
    else if (u < 0x800)
    {
        sortie += (char) (0xC0 | (u >> 6));
        sortie += (char) (0x80 | (u & 0x3F));
    }
    else if (u < 0x10000)
    {
        sortie += (char) (0xE0 | (u >> 12));
        sortie += (char) (0x80 | ((u >> 6) & 0x3F));
        sortie += (char) (0x80 | (u & 0x3F));
    }
    else
    {
        sortie += (char) (0xF0 | (u >> 18));
        sortie += (char) (0x80 | ((u >> 12) & 0x3F));
        sortie += (char) (0x80 | ((u >> 6) & 0x3F));
        sortie += (char) (0x80 | (u & 0x3F));
    }
}

void ecrireTexte (std::string& sortie, const juce::String& texte)
{
    static const char* const hexa = "0123456789abcdef";
    sortie += '"';
    for (auto p = texte.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        switch (c)
        {
            case '"':  sortie += "\\\""; break;
            case '\\': sortie += "\\\\"; break;
            case '\b': sortie += "\\b"; break;
            case '\f': sortie += "\\f"; break;
            case '\n': sortie += "\\n"; break;
            case '\r': sortie += "\\r"; break;
            case '\t': sortie += "\\t"; break;
            default:
                if (c < 0x20)
                {
                    sortie += "\\u00";
                    sortie += hexa[c >> 4];
                    sortie += hexa[c & 15];
                }
                else
                {
                    // A code point no UTF-8 text may carry becomes U+FFFD.
                    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
                        c = 0xFFFD;
                    ajouterUtf8 (sortie, c);
                }
        }
    }
    sortie += '"';
}

// Nested arrays and objects recurse into the same string, so the value must not contain itself.
void ecrire (std::string& sortie, const juce::var& v)
{
    if (v.isString())
        ecrireTexte (sortie, v.toString());
    else if (v.isBool())
        sortie += (bool) v ? "true" : "false";
    else if (v.isInt() || v.isInt64())
        sortie += std::to_string ((juce::int64) v);
    else if (v.isDouble())
        sortie += texteDouble ((double) v);
    else if (auto* tableau = v.getArray())
    {
        sortie += '[';
        for (int i = 0; i < tableau->size(); ++i)
        {
            if (i > 0)
                sortie += ", ";
            ecrire (sortie, tableau->getReference (i));
        }
        sortie += ']';
    }
    else if (auto* objet = v.getDynamicObject())
    {
        // Properties keep the order in which they were set, so an object built with "type" first
        // is also written that way.
        const auto& proprietes = objet->getProperties();
        sortie += '{';
        for (int i = 0; i < proprietes.size(); ++i)
        {
            if (i > 0)
                sortie += ", ";
            ecrireTexte (sortie, proprietes.getName (i).toString());
            sortie += ": ";
            ecrire (sortie, proprietes.getValueAt (i));
        }
        sortie += '}';
    }
    else
        sortie += "null";
}
} // namespace

juce::var construireObjet (std::initializer_list<std::pair<const char*, juce::var>> proprietes)
{
    // The returned var takes shared ownership of the object, so nobody deletes it by hand. A key
    // given twice keeps its last value.
    auto* objet = new juce::DynamicObject();
    for (const auto& [cle, valeur] : proprietes)
        objet->setProperty (cle, valeur);
    return juce::var (objet);
}

juce::MemoryBlock ecrireJson (const juce::var& valeur)
{
    std::string texte;
    ecrire (texte, valeur);
    // The block copies the bytes, without a terminating zero, so the local string may go.
    return { texte.data(), texte.size() };
}

juce::String texteJson (const juce::var& valeur)
{
    const auto bloc = ecrireJson (valeur);
    // The size is passed explicitly because the block has no terminator.
    return juce::String::fromUTF8 (static_cast<const char*> (bloc.getData()), (int) bloc.getSize());
}
} // namespace morvane::reseau
