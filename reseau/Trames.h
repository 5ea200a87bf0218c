#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace morvane::reseau
{
// The frame of one message: the magic number, the payload length (both
// 32-bit little-endian), then the payload.
juce::MemoryBlock composerTrame (const juce::MemoryBlock& charge);

// Cuts a received byte stream into frame payloads. A header whose magic
// number is wrong, or whose length is 0 or above the cap, puts the reader in
// error for good: the stream has lost step and the link must be dropped.
class LecteurTrames
{
public:
    explicit LecteurTrames (std::size_t plafondCharge);

    enum class Etat { attente, trame, erreur };

    // Takes bytes from the stream, at most up to the end of the frame being
    // read; *consommes tells how many were taken. Etat::trame means a whole
    // payload is ready in charge() (until the next call).
    Etat ajouter (const void* octets, std::size_t n, std::size_t* consommes);

    const juce::MemoryBlock& charge() const { return chargeCourante; }

    // True while a frame has begun and not ended: at the end of the stream
    // it is a short frame, never delivered.
    bool trameEntamee() const { return recus > 0; }

private:
    std::size_t plafond;
    juce::uint8 entete[8] {};
    std::size_t recus = 0;
    std::size_t longueur = 0;
    juce::MemoryBlock chargeCourante;
    bool enErreur = false;
};
} // namespace morvane::reseau
