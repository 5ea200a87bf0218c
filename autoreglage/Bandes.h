#pragma once

#include <vector>

namespace morvane::autoreglage
{
// Edges in Hz of the six bands of the spectrum summary.
constexpr double bordsBandes[6][2] = { { 20.0, 60.0 },     { 60.0, 150.0 },    { 150.0, 400.0 },
                                       { 400.0, 2000.0 },  { 2000.0, 6000.0 }, { 6000.0, 14000.0 } };

// Sum of the bins of an N-point power spectrum from the bin nearest fBas to
// the bin nearest fHaut, both included (bin 0 and bins from N/2 excluded);
// 0 when that range is empty.
double sommerBande (const std::vector<double>& spectre, int N, double frequence, double fBas, double fHaut);
} // namespace morvane::autoreglage
