#include "tranche/Tranche.h"

#include <algorithm>
#include <cmath>

// The loudness weighting at fs: a 12 kHz fourth-order Butterworth low-pass in
// two sections, then the K weighting (pre-filter shelf and RLB high-pass).
void Tranche::concevoirPonderation()
{
    const double fs = frequence;
    const double w = 2.0 * pi * std::min (0.42 * fs, 12000.0) / fs;
    const double deuxQ[2] = { 1.082392200292394, 2.613125929752753 };
    for (int s = 0; s < 2; ++s)
    {
        const double alpha = std::sin (w) / deuxQ[s];
        const double a0 = 1.0 + alpha;
        auto& b = passeBasPonderation[s];
        b.b0 = b.b2 = (1.0 - std::cos (w)) / 2.0 / a0;
        b.b1 = (1.0 - std::cos (w)) / a0;
        b.a1 = -2.0 * std::cos (w) / a0;
        b.a2 = (1.0 - alpha) / a0;
    }

    {
        const double K = std::tan (pi * 1681.974450955533 / fs);
        const double Vh = std::pow (10.0, 0.19999219269866736);
        const double Vb = std::pow (Vh, 0.4996667741545416);
        const double Q = 0.7071752369554196;
        const double a0 = 1.0 + K / Q + K * K;
        preFiltre.b0 = (Vh + Vb * K / Q + K * K) / a0;
        preFiltre.b1 = 2.0 * (K * K - Vh) / a0;
        preFiltre.b2 = (Vh - Vb * K / Q + K * K) / a0;
        preFiltre.a1 = 2.0 * (K * K - 1.0) / a0;
        preFiltre.a2 = (1.0 - K / Q + K * K) / a0;
    }
    {
        const double K = std::tan (pi * 38.13547087602444 / fs);
        const double Q = 0.5003270373238773;
        const double a0 = 1.0 + K / Q + K * K;
        filtreRlb.b0 = 1.0;
        filtreRlb.b1 = -2.0;
        filtreRlb.b2 = 1.0;
        filtreRlb.a1 = 2.0 * (K * K - 1.0) / a0;
        filtreRlb.a2 = (1.0 - K / Q + K * K) / a0;
    }
}
