#pragma once

#include "tranche/filtres/Filtres.h"

#include <complex>

// The equaliser's switch positions: high-pass 0..4 (off, 50, 80, 160,
// 300 Hz), LOW 0..3 (35, 60, 110, 220 Hz), MID 0..5 (360 Hz to 7.2 kHz).
struct SelectionBanc
{
    int passeHaut = 0;
    int freqGrave = 2;
    int freqMedium = 2;
};

bool memesSelections (const SelectionBanc& a, const SelectionBanc& b);

// The filter states of one bank of one channel.
struct EtatBanc
{
    double unPole = 0.0;
    double aigu = 0.0;
    double passeHaut[2] = { 0.0, 0.0 };
    double grave[2] = { 0.0, 0.0 };
    double medium[2] = { 0.0, 0.0 };
};

// One coefficient set of the equaliser for one channel at one rate: an
// 18 dB/octave high-pass, the LOW shelf, the MID bell and the first-order
// HIGH shelf at 12 kHz, in series. A default bank passes its input unchanged.
template <typename V> struct BancVoies;
template <typename V> struct EtatBancVoies;

struct Banc
{
    double coefPasseHaut = 0.0;
    double gPasseHaut = 0.0;
    CoefsSvf svfPasseHaut;
    bool passeHautActif = false;
    CoefsSvf svfGrave;
    CoefsSvf svfMedium;
    double coefAigu = 0.0;
    double gAigu = 0.0;
    double gainAiguLineaire = 1.0;

    // One sample through whole banks with their own coefficients (the
    // reference equaliser), the channels in the lanes of V.
    template <typename V>
    static V filtrer (const BancVoies<V>& banc, EtatBancVoies<V>& etat, V x);
};

// The bank for `selection` and the gains in dB at the rate `frequence`; the
// second channel of a pair is detuned (frequencies x 1.008, gains x 1.015).
Banc concevoirBanc (const SelectionBanc& selection, double gainGrave, double gainMedium, double gainAigu,
                    double frequence, bool secondCanal);

// The inputs a bank was designed from, so that an unchanged bank is not
// designed again.
struct ConceptionBanc
{
    SelectionBanc selection;
    double gains[3] = {};
    double frequence = 0.0;

    bool operator== (const ConceptionBanc& autre) const;
};

// Designs `banc` from `conception` unless it already holds that design.
void concevoirSiChange (Banc& banc, ConceptionBanc& faite, const ConceptionBanc& voulue, bool secondCanal);

// Q of the MID bell: it narrows as the gain grows.
double qMedium (double gainDb);

// Response of the bank at f Hz for the rate fs: the whole bank for a negative
// section, else the high-pass (0), LOW (1), MID (2) or HIGH (3) alone.
std::complex<double> reponseBanc (const Banc& banc, double f, double fs, int section);

extern const double frequencesPasseHaut[5];
extern const double frequencesGrave[4];
extern const double frequencesMedium[6];
constexpr double frequenceAigu = 12000.0;
