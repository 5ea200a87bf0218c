/*
 * Builds fuzz inputs by copying a random seed text and applying a few random edits to the copy.
 * Choices of seed, edit, place and byte all draw from one generator, so within one build the same
 * seeds and number replay the same series. A draw added or moved, here or through hasard(),
 * changes every input after it. The list of seeds must not be empty.
 */
#include "tests/commun/Mutation.h"

#include <cstdlib>

namespace aide
{
namespace
{
// Held as std::string so that the token made of one zero byte keeps its length; as a C string it
// would be empty.
const std::string jetons[] = {
    "{", "}", "[", "]", "\"", "'", "\\", ":", ",", "-", ".", "e", "E+", "e-", "0", "nan", "inf", "-inf", "null",
    "true", "1e999999999999", "99999999999999999999", "-1.7976931348623157e308", "\\u0000", "\\ud800", "\\u",
    "\xC3", "\xE2\x86", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", std::string (1, '\0'), "<", ">", "/>",
    "</", "<!", "<!DOCTYPE a [<!ENTITY e \"&e;\">]>", "&e;", "&amp;", "&#0;", "&#xFFFFFFFF;", "<?", "?>", "=",
    " value=\"", " id=\"", "PARAM", "CONSOLEEQ", "regler", "brut", "valeur", "parametre", "gainMicro",
};
} // namespace

int nombreEssais()
{
    // Text that is not a number reads as 0 and is raised to 1, so a test runs at least one input.
    if (const char* n = std::getenv ("WYX_FUZZ_ESSAIS"))
        return juce::jmax (1, juce::String (n).getIntValue());
    return 3000;
}

juce::int64 germe (juce::int64 base)
{
    const char* g = std::getenv ("WYX_FUZZ_GERME");
    return base + (g != nullptr ? juce::String (g).getLargeIntValue() : 0);
}

Mutation::Mutation (std::vector<std::string> g, juce::int64 germe) : graines (std::move (g)), aleatoire (germe) {}

std::string Mutation::suivant()
{
    auto s = graines[(std::size_t) aleatoire.nextInt ((int) graines.size())];
    // Mostly one or two edits, so that many inputs stay close to valid.
    const int n = 1 + (aleatoire.nextInt (4) == 0 ? aleatoire.nextInt (8) : aleatoire.nextInt (2));
    // One time in four there are 1 to 8 edits, otherwise 1 or 2.
    for (int i = 0; i < n; ++i)
        modifier (s);
    return s;
}

void Mutation::modifier (std::string& s)
{
    auto& r = aleatoire;
    // The end of the text counts as a position, so insertions can also append. An empty text gives
    // 0.
    const auto position = [&] { return s.empty() ? (std::size_t) 0 : (std::size_t) r.nextInt ((int) s.size() + 1); };
    switch (r.nextInt (9))
    {
        case 0:
            if (! s.empty())
                s[(std::size_t) r.nextInt ((int) s.size())] ^= (char) (1 << r.nextInt (8));
            break;
        case 1:
            if (! s.empty())
                s[(std::size_t) r.nextInt ((int) s.size())] = (char) r.nextInt (256);
            break;
        case 2:
            s.insert (position(), 1 + (std::size_t) r.nextInt (4), (char) r.nextInt (256));
            break;
        case 3:
        {
            const auto p = position();
            // Removes up to 31 bytes; erase stops at the end of the text and accepts a start
            // there.
            s.erase (p, (std::size_t) r.nextInt (32));
            break;
        }
        case 4:
        {
            // One of the tokens, sometimes repeated many times over.
            const auto& j = jetons[r.nextInt ((int) std::size (jetons))];
            // One time in ten the token is repeated up to 20000 times, which can nest brackets
            // very deeply.
            const int fois = r.nextInt (10) == 0 ? 1 + r.nextInt (20000) : 1;
            std::string bloc;
            for (int k = 0; k < fois; ++k)
                bloc += j;
            s.insert (position(), bloc);
            break;
        }
        case 5:
        {
            const auto p = position();
            const auto longueur = (std::size_t) r.nextInt (64);
            // Nothing is left to copy when p is the end. Otherwise substr makes its own copy, so
            // inserting into the same text is sound.
            if (p < s.size())
                s.insert (position(), s.substr (p, longueur));
            break;
        }
        case 6:
        {
            const auto& autre = graines[(std::size_t) r.nextInt ((int) graines.size())];
            const auto p = autre.empty() ? 0 : (std::size_t) r.nextInt ((int) autre.size());
            // Joins the start of this text to the tail of a seed, which may be the one it came
            // from.
            s = s.substr (0, position()) + autre.substr (p);
            break;
        }
        case 7:
            // The position is at most the current size, so this can only shorten the text.
            s.resize (position());
            break;
        default:
        {
            // A digit run of random length.
            s.insert (position(), (std::size_t) r.nextInt (40), (char) ('0' + r.nextInt (10)));
            break;
        }
    }
}
} // namespace aide
