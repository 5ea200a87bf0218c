/*
 * Works out the coefficients of the two K-weighting stages and copies them into the biquads of
 * both channels. The delay values x1, x2, y1 and y2 are left as they are, so changing the rate of
 * a filter that has already run also calls for effacer.
 */
#include "autoreglage/PonderationK.h"

#include <cmath>

namespace morvane::autoreglage
{
namespace
{
    struct Coefficients
    {
        double b0, b1, b2, a1, a2;
    };

    constexpr Coefficients preFiltre48k { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                          -1.69065929318241, 0.73248077421585 };
    constexpr Coefficients passeHaut48k { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

    // High shelf of +3.999843853973347 dB around 1681.97 Hz.
    Coefficients concevoirPreFiltre (double fs)
    {
        // The constant is π times the shelf frequency, so K = tan(πf / fs), the prewarped bilinear
        // variable. It is positive and finite only while f lies below fs / 2.
        const double K = std::tan (5284.078578647628 / fs);
        // Vh is the linear shelf gain, about 1.585. The coefficients below give a gain of 1 at DC
        // and Vh at Nyquist.
        const double Vh = std::pow (10.0, 0.19999219269866736);
        const double Vb = std::pow (Vh, 0.4996667741545416);
        const double Q = 0.7071752369554196;
        const double a0 = 1.0 + K / Q + K * K;
        return { (Vh + Vb * K / Q + K * K) / a0,
                 2.0 * (K * K - Vh) / a0,
                 (Vh - Vb * K / Q + K * K) / a0,
                 2.0 * (K * K - 1.0) / a0,
                 (1.0 - K / Q + K * K) / a0 };
    }

    // Second-order high-pass around 38.14 Hz (the RLB curve).
    Coefficients concevoirPasseHaut (double fs)
    {
        const double K = std::tan (119.8061151453059 / fs);
        const double Q = 0.5003270373238773;
        const double a0 = 1.0 + K / Q + K * K;
        // The numerator stays 1, −2, 1 without division by a0, as in the 48 kHz table, so both
        // sources share one scale.
        return { 1.0, -2.0, 1.0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0 };
    }

    void donner (PonderationK& etage, const Coefficients& c)
    {
        for (auto& s : etage.sections)
        {
            s.b0 = c.b0;
            s.b1 = c.b1;
            s.b2 = c.b2;
            s.a1 = c.a1;
            s.a2 = c.a2;
        }
    }
}

void reglerPonderation (PonderationK (&ponderation)[2], double frequenceAnalyse)
{
    const bool publiee = std::abs (frequenceAnalyse - 48000.0) < 0.5;
    donner (ponderation[0], publiee ? preFiltre48k : concevoirPreFiltre (frequenceAnalyse));
    donner (ponderation[1], publiee ? passeHaut48k : concevoirPasseHaut (frequenceAnalyse));
}
} // namespace morvane::autoreglage
