#include "autoreglage/Fft.h"
#include "tranche/calcul/Elementaires.h"

#include <cmath>
#include <utility>

namespace morvane::autoreglage
{
namespace
{
    // One butterfly: a ± w·b.
    inline void papillon (double& ar, double& ai, double& br, double& bi, double wr, double wi)
    {
        const double tr = wr * br - wi * bi;
        const double ti = wr * bi + wi * br;
        br = ar - tr;
        bi = ai - ti;
        ar = ar + tr;
        ai = ai + ti;
    }

    // The K butterflies of one group of stage K: x[i] with x[i + K].
    void unEtage (double* __restrict r0, double* __restrict i0, double* __restrict r1, double* __restrict i1,
                  const double* __restrict c, const double* __restrict s, int K)
    {
        for (int i = 0; i < K; ++i)
            papillon (r0[i], i0[i], r1[i], i1[i], c[i], s[i]);
    }

    // One group of 4K points through stages K and 2K: the same butterflies
    // as two passes of unEtage, with the four points of each kept in
    // registers in between. Quarter q starts at point q·K of the group.
    void deuxEtages (double* __restrict r0, double* __restrict r1, double* __restrict r2, double* __restrict r3,
                     double* __restrict i0, double* __restrict i1, double* __restrict i2, double* __restrict i3,
                     const double* __restrict cK, const double* __restrict sK,
                     const double* __restrict c2K, const double* __restrict s2K, int K)
    {
        for (int i = 0; i < K; ++i)
        {
            double ar = r0[i], ai = i0[i], br = r1[i], bi = i1[i];
            double cr = r2[i], ci = i2[i], dr = r3[i], di = i3[i];
            papillon (ar, ai, br, bi, cK[i], sK[i]);
            papillon (cr, ci, dr, di, cK[i], sK[i]);
            papillon (ar, ai, cr, ci, c2K[i], s2K[i]);
            papillon (br, bi, dr, di, c2K[i + K], s2K[i + K]);
            r0[i] = ar; i0[i] = ai; r1[i] = br; i1[i] = bi;
            r2[i] = cr; i2[i] = ci; r3[i] = dr; i3[i] = di;
        }
    }
}

void remplirTablesFft (int N, std::vector<double>& cosinus, std::vector<double>& sinus)
{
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
    const double* c = cosinus.data();
    const double* s = sinus.data();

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
    // run group by group, two stages at a time where they can. Stage K = 1
    // has the single twiddle (1, 0), whose product leaves x[j + 1] as it is.
    for (int j = 0; j + 1 < N; j += 2)
    {
        const double tr = xr[j + 1], ti = xi[j + 1];
        xr[j + 1] = xr[j] - tr;
        xi[j + 1] = xi[j] - ti;
        xr[j] = xr[j] + tr;
        xi[j] = xi[j] + ti;
    }

    int K = 2;
    for (; 4 * K <= N; K *= 4)
        for (int d = 0; d < N; d += 4 * K)
            deuxEtages (xr + d, xr + d + K, xr + d + 2 * K, xr + d + 3 * K,
                        xi + d, xi + d + K, xi + d + 2 * K, xi + d + 3 * K,
                        c + (K - 1), s + (K - 1), c + (2 * K - 1), s + (2 * K - 1), K);
    for (; K < N; K *= 2)
        for (int d = 0; d < N; d += 2 * K)
            unEtage (xr + d, xi + d, xr + d + K, xi + d + K, c + (K - 1), s + (K - 1), K);
}
} // namespace morvane::autoreglage
