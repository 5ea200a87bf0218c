#pragma once

#include <limits>

namespace morvane::autoreglage
{
enum class ClassePiste : int;

// The summary of one measured track: loudness, range, true peak, stereo
// image and the long-term spectrum reduced to six bands (20–60, 60–150,
// 150–400, 400–2000, 2000–6000 and 6000–14000 Hz). Values that could not be
// computed keep the defaults below, beside the validity flags.
struct Bilan
{
    static constexpr int nbBandes = 6;

    bool valide = false;
    double duree = 0.0;                                                     // s
    bool stereo = false;
    double sonieIntegree = -std::numeric_limits<double>::infinity();        // LUFS
    double sonieCourte = -std::numeric_limits<double>::infinity();          // LUFS
    double sonieMomentanee = -std::numeric_limits<double>::infinity();      // LUFS
    double crete = -std::numeric_limits<double>::infinity();                // dBFS, true-peak estimate
    double ecartCreteSonie = std::numeric_limits<double>::quiet_NaN();      // dB
    double plageSonie = std::numeric_limits<double>::quiet_NaN();           // LU
    double ecartCoteMilieu = -std::numeric_limits<double>::infinity();      // dB, side/mid energy
    double correlation = 1.0;
    bool spectreValide = false;
    double bandes[nbBandes] = {};                                           // dB re the six-band sum, floor −40
    bool spectreTotalValide = false;
    double coteGraves = -40.0;                                              // dB, side/mid 20–150 Hz
    double partBasMedium = 0.0;                                             // dB, share of 200–500 Hz
    double partHautMedium = 0.0;                                            // dB, share of 2000–5000 Hz
    bool coteValide = false;
    double coteBandes[nbBandes] = {};                                       // dB, side/mid per band, floor −60

    // The class the six-band spectrum alone suggests: sub, bass, cymbals, or
    // nothing.
    ClassePiste classerParSpectre() const;
};
} // namespace morvane::autoreglage
