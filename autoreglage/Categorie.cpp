/*
 * Looks up the display name of a category in a fixed table.
 */
#include "autoreglage/Categorie.h"

namespace morvane::autoreglage
{
const char* nomCategorie (int categorie)
{
    // Indexed by the Categorie value, so the order must follow the enum.
    static const char* const noms[] = {
        "Voix", "Chœurs", "Kick", "Caisse claire", "Charley / percussions", "Batterie", "Basse",
        "Sub / 808", "Guitare", "Lead / synthé", "Accords / nappes", "Effets", "Bus", "Master",
        "Voix ou instrument"
    };

    if (categorie < 0 || categorie > voixOuInstrument)
        return "Instrument";

    return noms[categorie];
}
} // namespace morvane::autoreglage
