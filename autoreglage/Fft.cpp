#include "autoreglage/Fft.h"

#include <cmath>
#include <utility>

namespace morvane::autoreglage
{
void remplirTablesFft (int N, std::vector<double>& cosinus, std::vector<double>& sinus)
{
    constexpr double pi = 3.14159265358979323846;
    cosinus.assign ((size_t) N, 0.0);
    sinus.assign ((size_t) N, 0.0);
    for (int K = 1; K < N; K *= 2)
    {
        for (int i = 0; i < K; ++i)
        {
            cosinus[(size_t) (K - 1 + i)] = std::cos (-pi * i / K);
            sinus[(size_t) (K - 1 + i)] = std::sin (-pi * i / K);
        }
    }
}

void calculerFft (std::vector<double>& reel, std::vector<double>& imaginaire,
                  const std::vector<double>& cosinus, const std::vector<double>& sinus)
{
    const int N = (int) reel.size();
    double* xr = reel.data();
    double* xi = imaginaire.data();

    for (int i = 1, j = 0; i < N; ++i)
    {
        int bit = N >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j)
        {
            std::swap (xr[i], xr[j]);
            std::swap (xi[i], xi[j]);
        }
    }

    // The butterflies of one stage are independent of each other, so they
    // run group by group with the twiddles read in order.
    for (int K = 1; K < N; K *= 2)
    {
        const double* wr = cosinus.data() + (K - 1);
        const double* wi = sinus.data() + (K - 1);
        for (int debut = 0; debut < N; debut += 2 * K)
        {
            double* ar = xr + debut;
            double* ai = xi + debut;
            double* br = ar + K;
            double* bi = ai + K;
            for (int i = 0; i < K; ++i)
            {
                const double tr = wr[i] * br[i] - wi[i] * bi[i];
                const double ti = wr[i] * bi[i] + wi[i] * br[i];
                br[i] = ar[i] - tr;
                bi[i] = ai[i] - ti;
                ar[i] = ar[i] + tr;
                ai[i] = ai[i] + ti;
            }
        }
    }
}
} // namespace morvane::autoreglage
