#pragma once

namespace morvane::autoreglage
{
// One biquad in direct form I, normalised so that a0 = 1. Computes in double
// and hands its output on as a 32-bit float.
struct SectionBiquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    float traiter (float entree)
    {
        const double x = entree;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return (float) y;
    }

    void effacer() { x1 = x2 = y1 = y2 = 0.0; }
};

// One stage of the K-weighting for both channels: section 0 for channel 0,
// section 1 for channel 1, with the same coefficients.
struct PonderationK
{
    SectionBiquad sections[2];
};

// Gives the two stages ([0] the high-shelf pre-filter, [1] the RLB high-pass)
// their coefficients at the analysis rate: the published 48 kHz values
// within half a hertz of 48000, the bilinear-transform design elsewhere.
void reglerPonderation (PonderationK (&ponderation)[2], double frequenceAnalyse);
} // namespace morvane::autoreglage
