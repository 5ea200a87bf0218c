#include "bench/Processeur.h"

#include <cpuid.h>
#include <cstring>

std::string descriptionProcesseur()
{
    unsigned int r[12] = {}, a, b, c, d;
    for (unsigned int i = 0; i < 3; ++i)
        __get_cpuid (0x80000002u + i, r + 4 * i, r + 4 * i + 1, r + 4 * i + 2, r + 4 * i + 3);
    char nom[sizeof r + 1] = {};
    std::memcpy (nom, r, sizeof r);
    std::string texte (nom);
    texte.erase (0, texte.find_first_not_of (' '));

    if (__get_cpuid (1, &a, &b, &c, &d))
    {
        const unsigned int base = (a >> 8) & 0xf, modele = (a >> 4) & 0xf;
        const unsigned int famille = base == 0xf ? base + ((a >> 20) & 0xff) : base;
        const unsigned int numero = base == 0x6 || base == 0xf ? modele | ((a >> 12) & 0xf0) : modele;
        texte += " (family " + std::to_string (famille) + ", model " + std::to_string (numero) + ")";
    }
    return texte;
}
