#pragma once

#include <utility>
#include <vector>

namespace morvane::autoreglage
{
// BS.1770-4 gating of a list of block values (each the sum of the channel
// mean squares): absolute gate at −70 LUFS, then the relative gate at the
// given dB below the loudness of the blocks that passed the first. Returns
// the gated loudness (−∞ when no block passes) and the passing indices.
std::pair<double, std::vector<int>> portailSonie (const std::vector<double>& blocs, double relatifDb);

// Percentile p (0 … 1) with linear interpolation between sorted values; NaN
// for an empty list.
double centile (std::vector<double> valeurs, double p);

// Loudness in LUFS of a block whose channel mean squares sum to z.
double sonieBloc (double z);
} // namespace morvane::autoreglage
