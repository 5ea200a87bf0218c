/*
 * Checks a buffer in one pass, taking the sequence length from each lead byte, rebuilding the code
 * point and then testing its range; an empty buffer is valid.
 */
#include "reseau/Utf8.h"

#include <cstdint>

namespace morvane
{
bool estUtf8Valide (const void* octets, std::size_t n)
{
    const auto* o = static_cast<const unsigned char*> (octets);
    for (std::size_t i = 0; i < n;)
    {
        const auto c = o[i];
        if (c == 0)
            return false;
        if (c < 0x80)
        {
            ++i;
            continue;
        }

        int suite;
        std::uint32_t point;
        if (c >= 0xC2 && c <= 0xDF)      { suite = 1; point = c & 0x1Fu; }
        else if (c >= 0xE0 && c <= 0xEF) { suite = 2; point = c & 0x0Fu; }
        else if (c >= 0xF0 && c <= 0xF4) { suite = 3; point = c & 0x07u; }
        else return false;

        // The sequence needs suite + 1 bytes from i, so 2 bytes left with suite at 2 are refused
        // before any read past the end.
        if (n - i <= (std::size_t) suite)
            return false;
        for (int k = 1; k <= suite; ++k)
        {
            const auto s = o[i + (std::size_t) k];
            if ((s & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (s & 0x3Fu);
        }

        // E0 80 AF rebuilds to 0x2F, below the 0x800 a three-byte form must reach, so it is
        // refused.
        const std::uint32_t minimum = suite == 1 ? 0x80 : (suite == 2 ? 0x800 : 0x10000);
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += (std::size_t) suite + 1;
    }
    return true;
}
} // namespace morvane
