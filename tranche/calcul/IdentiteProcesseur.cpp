/*
 * Reads CPUID leaves 0 and 1; an unsupported leaf leaves its fields empty or zero.
 */
#include "tranche/calcul/IdentiteProcesseur.h"

#include <cpuid.h>

IdentiteProcesseur identiteProcesseur()
{
    IdentiteProcesseur identite;
    unsigned int a, b, c, d;
    // The name's letters run through EBX, EDX, ECX, lowest byte first.
    if (__get_cpuid (0, &a, &b, &c, &d))
        for (const unsigned int registre : { b, d, c })
            for (int octet = 0; octet < 4; ++octet)
                identite.fabricant += (char) ((registre >> (8 * octet)) & 0xff);

    if (__get_cpuid (1, &a, &b, &c, &d))
    {
        const unsigned int base = (a >> 8) & 0xf, modele = (a >> 4) & 0xf;
        // The extended family is added only at 15: 15 + 11 = 26.
        identite.famille = base == 0xf ? base + ((a >> 20) & 0xff) : base;
        // The extended model becomes the high digit: 0x50 | 5 = 85.
        identite.modele = base == 0x6 || base == 0xf ? modele | ((a >> 12) & 0xf0) : modele;
    }
    return identite;
}
