/*
 * Pins the French wording of a proposal, and of the number formats inside it, to exact strings.
 * Each row of the first table is a flat Cas that propositionDe turns into a Proposition, whose
 * text is then compared whole, so a change of separator, sign or order fails a row. The other two
 * tests call the formatters directly with values placed on rounding and unit limits. Expected
 * strings holding characters outside ASCII go through texteUtf8 before they are compared.
 */
#include "autoreglage/TexteProposition.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace morvane::autoreglage;

struct Cas
{
    int categorie;
    bool nomReconnu;
    // Frequencies are positions in a list of settings, not hertz: in the rows freqGrave 3 reads
    // 220 Hz and freqMedium 0 reads 360 Hz. A passeHaut of 0 leaves the High Pass part out.
    int passeHaut, freqGrave;
    float gainGrave;
    int freqMedium;
    float gainMedium, gainAigu;
    bool micro;
    // The colour is a level in decibels that the text shows as a percentage: -40 gives 10^(-40/20)
    // = 0.01, written 1,0 %.
    double gain, couleur;
    bool auMaximum;
    const char* attendu;
};

// Fills only the fields that the rows vary; the rest of the proposal keeps its defaults.
Proposition propositionDe (const Cas& c)
{
    Proposition p;
    p.categorie = c.categorie;
    p.nomReconnu = c.nomReconnu;
    auto& r = p.consigne.reglages;
    r.passeHaut = c.passeHaut;
    r.freqGrave = c.freqGrave;
    r.gainGrave = c.gainGrave;
    r.freqMedium = c.freqMedium;
    r.gainMedium = c.gainMedium;
    r.gainAigu = c.gainAigu;
    p.micro = c.micro;
    p.gain = c.gain;
    p.couleurPrevue = c.couleur;
    p.auMaximum = c.auMaximum;
    return p;
}

TEST (TexteProposition, TextesEntiers)
{
    // The percentage has one decimal below 10 and none from 10 on, decided before rounding: 9.96
    // gives 10,0 % while exactly 10 gives 10 %. Halves go to the even number, so 12.5 gives 12 and
    // 13.5 gives 14. Gains of ±0.4 dB drop their band from the text, as 0 does. Category 16
    // expects the same wording as an instrument.
    const Cas cas[] = {
        { voix, true, 2, 3, -3, 3, 3, 2, true, 40, -40, false,
          "Voix → High Pass 80 Hz · Low 220 Hz −3 dB · Mid 3,2 kHz +3 dB · High +2 dB · MIC 40 (1,0 % de couleur), volume compensé" },
        { voixOuInstrument, false, 2, 2, 0, 2, 1, 1, false, 15, -46, true,
          "Voix ou instrument (d'après le son) → High Pass 80 Hz · Mid 1,6 kHz +1 dB · High +1 dB · LINE +15 (0,5 % de couleur, au maximum prévu), volume compensé" },
        { instrument, false, 0, 2, 0, 2, 0, 0, false, 0, -200, false,
          "Instrument (d'après le son) → LINE 0 (0,0 % de couleur), volume compensé" },
        { kick, true, 0, 1, 5, 0, -5, 3, true, 60, -36, false,
          "Kick → Low 60 Hz +5 dB · Mid 360 Hz −5 dB · High +3 dB · MIC 60 (1,6 % de couleur), volume compensé" },
        { charley, false, 4, 2, 0, 4, -4, 1, false, 5, -19, false,
          "Charley / percussions (d'après le son) → High Pass 300 Hz · Mid 4,8 kHz −4 dB · High +1 dB · LINE +5 (11 % de couleur), volume compensé" },
        { choeurs, true, 3, 0, -2, 5, 2, 2, false, 10, -20.1, false,
          "Chœurs → High Pass 160 Hz · Low 35 Hz −2 dB · Mid 7,2 kHz +2 dB · High +2 dB · LINE +10 (9,9 % de couleur), volume compensé" },
        { basse, true, 1, 2, 4, 1, 1, 0, true, 20, -20, false,
          "Basse → High Pass 50 Hz · Low 110 Hz +4 dB · Mid 700 Hz +1 dB · MIC 20 (10 % de couleur), volume compensé" },
        { lead, true, 2, 2, 0, 3, 2, 2, false, 20, 20.0 * std::log10 (0.0996), true,
          "Lead / synthé → High Pass 80 Hz · Mid 3,2 kHz +2 dB · High +2 dB · LINE +20 (10,0 % de couleur, au maximum prévu), volume compensé" },
        { 16, false, 0, 2, 0.4f, 2, -0.4f, 0.4f, false, 0, 20.0 * std::log10 (0.125), false,
          "Instrument (d'après le son) → LINE 0 (12 % de couleur), volume compensé" },
        { sub, true, 0, 1, 3, 1, 2, 0, true, 70, 20.0 * std::log10 (0.135), true,
          "Sub / 808 → Low 60 Hz +3 dB · Mid 700 Hz +2 dB · MIC 70 (14 % de couleur, au maximum prévu), volume compensé" },
        { master, true, 0, 1, 1, 3, 0, 1, false, 5, -30, false,
          "Master → Low 60 Hz +1 dB · High +1 dB · LINE +5 (3,2 % de couleur), volume compensé" },
    };
    for (const auto& c : cas)
        EXPECT_EQ (texteProposition (propositionDe (c)), texteUtf8 (c.attendu)) << c.attendu;
}

TEST (TexteProposition, FrequencesEtDecibels)
{
    // The unit is chosen before rounding, so 999.5 stays in hertz and reads 1000 Hz, while 1000
    // reads 1,0 kHz.
    const struct { double f; const char* texte; } frequences[] = {
        { 50, "50 Hz" }, { 80, "80 Hz" }, { 160, "160 Hz" }, { 300, "300 Hz" }, { 35, "35 Hz" }, { 60, "60 Hz" },
        { 110, "110 Hz" }, { 220, "220 Hz" }, { 360, "360 Hz" }, { 700, "700 Hz" }, { 1600, "1,6 kHz" },
        { 3200, "3,2 kHz" }, { 4800, "4,8 kHz" }, { 7200, "7,2 kHz" }, { 1000, "1,0 kHz" }, { 999.5, "1000 Hz" },
        { 998.5, "998 Hz" },
    };
    for (const auto& c : frequences)
        EXPECT_EQ (texteFrequence (c.f), c.texte) << c.f;

    // The sign comes from the value before rounding: -0.4 keeps its minus and reads −0 dB, but a
    // negative zero has no sign.
    const struct { double x; const char* texte; } decibels[] = {
        { 3, "+3 dB" }, { -3, "−3 dB" }, { 0, "0 dB" }, { -0.0, "0 dB" }, { 16, "+16 dB" }, { -18, "−18 dB" },
        { 2.5, "+2 dB" }, { -0.4, "−0 dB" },
    };
    for (const auto& c : decibels)
        EXPECT_EQ (texteDecibels (c.x), texteUtf8 (c.texte)) << c.x;
}

TEST (TexteProposition, TexteNombre)
{
    // A plain number keeps the ASCII hyphen as its minus, unlike the decibels. A negative count of
    // decimals acts as 0, and 1e20 must come out in full, without an exponent.
    const struct { double x; int n; const char* texte; } cas[] = {
        { 9.96, 1, "10,0" }, { 10.0, 0, "10" }, { 12.5, 0, "12" }, { 13.5, 0, "14" }, { -2.25, 2, "-2,25" },
        { 0.0, 1, "0,0" }, { 1.0, 3, "1,000" }, { 1e20, 1, "100000000000000000000,0" }, { 7.6, -1, "8" },
    };
    for (const auto& c : cas)
        EXPECT_EQ (texteNombre (c.x, c.n), c.texte) << c.x << " " << c.n;
}
} // namespace
