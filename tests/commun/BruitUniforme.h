#pragma once

#include <random>
#include <vector>

// n samples of white noise, uniform in -1..1, the same for the same seed.
inline std::vector<float> bruitUniforme (int n, unsigned graine)
{
    std::mt19937 alea (graine);
    std::uniform_real_distribution<float> u (-1.0f, 1.0f);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = u (alea);
    return x;
}
