#pragma once

#include "processor/Plages.h"

// The settings snapshot through which every consumer reads the 13 parameters:
// indices, rounded gains and flags, copied by value.
struct Reglages
{
    int passeHaut = plages::passeHaut.defaut;       // off, 50, 80, 160, 300 Hz
    int freqGrave = plages::freqGrave.defaut;       // 35, 60, 110, 220 Hz
    float gainGrave = plages::gainGrave.defaut;
    int freqMedium = plages::freqMedium.defaut;     // 360, 700, 1600, 3200, 4800, 7200 Hz
    float gainMedium = plages::gainMedium.defaut;
    float gainAigu = plages::gainAigu.defaut;
    bool eq = plages::eq;
    bool micro = plages::entree.defaut == 1;
    float gainLigne = plages::gainLigne.defaut;
    float gainMicro = plages::gainMicro.defaut;
    bool autoGain = plages::autoGain;
    bool phase = plages::phase;
    float sortie = plages::sortie.defaut;
    bool actif = true;      // false only while the host bypasses the plug-in

    // Preamplifier drive of this snapshot, in dB.
    double poussee() const;
};

// Preamplifier drive in dB: MIC 20..80 maps to 8..26 dB, LINE is its own gain.
double pousseePreampli (bool micro, double gainLigne, double gainMicro);
