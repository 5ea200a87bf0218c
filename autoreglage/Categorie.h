#pragma once

namespace morvane::autoreglage
{
// The kinds of track the automatic setting has rules for. Any value outside
// 0..14 is treated as `instrument`.
enum Categorie : int
{
    voix = 0,
    choeurs = 1,
    kick = 2,
    caisseClaire = 3,
    charley = 4,
    batterie = 5,
    basse = 6,
    sub = 7,
    guitare = 8,
    lead = 9,
    accords = 10,
    effets = 11,
    bus = 12,
    master = 13,
    voixOuInstrument = 14,
    instrument = 15
};

// The display name of a category, as UTF-8 ("Instrument" for 15 and for any
// value outside 0..14).
const char* nomCategorie (int categorie);
} // namespace morvane::autoreglage
