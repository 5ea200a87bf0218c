/*
 * Reads the processor's brand string, 16 bytes from each of three CPUID leaves, strips its leading
 * spaces and appends the family and model.
 */
#include "bench/Processeur.h"
#include "tranche/calcul/IdentiteProcesseur.h"

#include <cpuid.h>
#include <cstring>

std::string descriptionProcesseur()
{
    unsigned int r[12] = {};
    for (unsigned int i = 0; i < 3; ++i)
        __get_cpuid (0x80000002u + i, r + 4 * i, r + 4 * i + 1, r + 4 * i + 2, r + 4 * i + 3);
    // The extra zero byte ends the string even when all 48 are filled.
    char nom[sizeof r + 1] = {};
    std::memcpy (nom, r, sizeof r);
    std::string texte (nom);
    texte.erase (0, texte.find_first_not_of (' '));

    const IdentiteProcesseur identite = identiteProcesseur();
    return texte + " (family " + std::to_string (identite.famille) + ", model " + std::to_string (identite.modele) + ")";
}
