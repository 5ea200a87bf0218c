#pragma once

#include <cstdint>
#include <vector>

namespace morvane::autoreglage
{
// One channel converted by the rational factor L/M through a polyphase FIR
// whose prototype is a Kaiser-windowed sinc: 64 taps per phase, cut-off at
// the Nyquist frequency of the lower rate. Output m stands for input time
// m·M/L and is produced once 32 inputs beyond that time have arrived.
class Reechantillonneur
{
public:
    void pousser (const float* entree, int n, std::vector<float>& sortie);
    void reinitialiser();

    int facteurHaut = 1;
    int facteurBas = 1;
    int coefsParPhase = 64;
    std::vector<float> coefficients;
    std::vector<float> historique;
    int position = 0;
    int64_t nbEntrees = 0;
    int64_t nbSorties = 0;
};

// Largest up or down factor a design accepts.
constexpr int facteurMaximal = 1024;

// Designs the filter for output rate = input rate × L/M and clears the state.
// Refuses (returns false, leaves the resampler undesigned and inert) when L
// or M lies outside 1 … facteurMaximal.
bool concevoirFiltre (Reechantillonneur& r, int facteurHaut, int facteurBas);

// Modified Bessel function of the first kind, order 0 (power series).
double besselI0Filtre (double x);
} // namespace morvane::autoreglage
