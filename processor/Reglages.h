#pragma once

// The settings snapshot through which every consumer reads the 13 parameters:
// indices, rounded gains and flags, copied by value.
struct Reglages
{
    int passeHaut = 0;      // off, 50, 80, 160, 300 Hz
    int freqGrave = 2;      // 35, 60, 110, 220 Hz
    float gainGrave = 0.0f;
    int freqMedium = 2;     // 360, 700, 1600, 3200, 4800, 7200 Hz
    float gainMedium = 0.0f;
    float gainAigu = 0.0f;
    bool eq = true;
    bool micro = false;
    float gainLigne = 0.0f;
    float gainMicro = 40.0f;
    bool autoGain = true;
    bool phase = false;
    float sortie = 0.0f;
    bool actif = true;      // false only while the host bypasses the plug-in

    // Preamplifier drive of this snapshot, in dB.
    double poussee() const;
};

// Preamplifier drive in dB: MIC 20..80 maps to 8..26 dB, LINE is its own gain.
double pousseePreampli (bool micro, double gainLigne, double gainMicro);
