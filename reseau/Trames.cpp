/*
 * Builds length-prefixed frames and cuts a received byte stream back into payloads, whatever the
 * size of the pieces it arrives in. The counter recus lives across calls: below 8 the header is
 * being filled, from 8 on the payload, and a finished frame sets it back to 0. The caller advances
 * by *consommes and calls again with the bytes left over.
 */
#include "reseau/Trames.h"

#include "reseau/Protocole.h"

#include <cstring>

namespace morvane::reseau
{
juce::MemoryBlock composerTrame (const juce::MemoryBlock& charge)
{
    juce::MemoryBlock trame (8 + charge.getSize());
    auto* o = static_cast<juce::uint8*> (trame.getData());
    const juce::uint32 entete[2] = { juce::ByteOrder::swapIfBigEndian (nombreMagique),
                                     juce::ByteOrder::swapIfBigEndian ((juce::uint32) charge.getSize()) };
    std::memcpy (o, entete, 8);
    if (charge.getSize() > 0)
        std::memcpy (o + 8, charge.getData(), charge.getSize());
    return trame;
}

LecteurTrames::LecteurTrames (std::size_t plafondCharge) : plafond (plafondCharge) {}

LecteurTrames::Etat LecteurTrames::ajouter (const void* octets, std::size_t n, std::size_t* consommes)
{
    const auto* o = static_cast<const juce::uint8*> (octets);
    std::size_t pris = 0;
    auto resultat = [&] (Etat e)
    {
        *consommes = pris;
        return e;
    };

    if (enErreur)
        return resultat (Etat::erreur);

    while (pris < n)
    {
        if (recus < 8)
        {
            const auto k = juce::jmin (8 - recus, n - pris);
            std::memcpy (entete + recus, o + pris, k);
            recus += k;
            pris += k;
            if (recus < 8)
                continue;

            longueur = juce::ByteOrder::littleEndianInt (entete + 4);
            // The length is held to the cap before it sizes the buffer.
            if (juce::ByteOrder::littleEndianInt (entete) != nombreMagique || longueur == 0 || longueur > plafond)
            {
                enErreur = true;
                return resultat (Etat::erreur);
            }
            chargeCourante.setSize (longueur);
            continue;
        }

        // With a 5-byte payload and recus at 10, deja is 2 and at most 3 more bytes are taken.
        const auto deja = recus - 8;
        const auto k = juce::jmin (longueur - deja, n - pris);
        std::memcpy (static_cast<juce::uint8*> (chargeCourante.getData()) + deja, o + pris, k);
        recus += k;
        pris += k;
        if (recus - 8 == longueur)
        {
            // Only the counter is reset: the payload bytes must stay readable through charge().
            recus = 0;
            return resultat (Etat::trame);
        }
    }
    return resultat (Etat::attente);
}
} // namespace morvane::reseau
