#pragma once

#include <vector>

namespace morvane::autoreglage
{
// Twiddle tables of an N-point transform: for every stage size K = 1, 2, 4 …
// below N, entry K − 1 + i holds cos and sin of −πi/K.
void remplirTablesFft (int N, std::vector<double>& cosinus, std::vector<double>& sinus);

// In-place radix-2 decimation-in-time complex FFT, forward sign,
// unnormalised; N = reel.size(), a power of two.
void calculerFft (std::vector<double>& reel, std::vector<double>& imaginaire,
                  const std::vector<double>& cosinus, const std::vector<double>& sinus);
} // namespace morvane::autoreglage
