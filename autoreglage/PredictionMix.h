#pragma once

#include "autoreglage/Bilan.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace morvane::autoreglage
{
// Peak and loudness of a mix of several measured tracks when a common gain
// offset is applied to a chosen subset of them. Everything here reads tables
// that the caller owns and keeps no state.

// Track code left out of every sum, and the code that gives no peak margin.
constexpr int codeHorsMix = 12;
constexpr int codeSansMarge = 0;

struct PisteMix
{
    Bilan bilan;
    int code = codeSansMarge;
    double decalageMin = 0.0;   // dB, lowest gain offset
    double decalageMax = 0.0;   // dB, highest gain offset
};

struct ContexteMix
{
    int nbPistes = 0;
    const PisteMix* pistes = nullptr;
    const uint32_t* selection = nullptr;    // bit i % 32 of word i / 32: track i receives the offset
    const double* niveaux = nullptr;        // dB per track, used for the selected ones instead of their loudness
    const double* decalages = nullptr;      // dB per track, added to the common offset of the selected ones
    bool marges = false;                    // peak margins switched on
    double plafondMarges = 0.0;             // dB, the ceiling the margins are taken from
    double constante = 0.0;                 // dB added to the predicted loudness
};

double dbVersPuissance (double x);
double sonieEnergie (const Bilan& bilan);
bool estSelectionnee (const ContexteMix& contexte, int i);
double margePiste (const ContexteMix& contexte, int i);
double gainPiste (const ContexteMix& contexte, int i, double x);
double combinerCretes (const std::vector<double>& cretes, const std::vector<double>& niveaux);
double predireCreteMix (const ContexteMix& contexte, double x);
double predireSonieMix (const ContexteMix& contexte, double x);

// Tests of an offset against a ceiling; they hold references to their
// context, ceiling and margin, which must outlive them.
std::function<bool (double)> plafondCrete (const ContexteMix& contexte, const double& plafond);
std::function<bool (double)> plafondSonie (const ContexteMix& contexte, const double& plafond, const double& marge);
} // namespace morvane::autoreglage
