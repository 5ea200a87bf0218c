#include "reseau/Protocole.h"

#include <limits>

namespace morvane::reseau
{
int portDepuisTexte (const char* texte)
{
    if (texte == nullptr)
        return portParDefaut;

    auto* c = texte;
    while (*c == ' ' || (*c >= '\t' && *c <= '\r'))
        ++c;

    const bool negatif = *c == '-';
    if (*c == '-' || *c == '+')
        ++c;

    // Saturates instead of overflowing: any value past the TCP range behaves
    // the same, since such ports are never tried.
    constexpr juce::int64 limite = std::numeric_limits<int>::max();
    juce::int64 n = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
        n = juce::jmin (limite, n * 10 + (*c - '0'));

    if (negatif || n <= 1024)
        return portParDefaut;

    return (int) n;
}

int portBase()
{
    static const int base = portDepuisTexte (juce::SystemStats::getEnvironmentVariable ("MORVANE_PORT_ESSAI", {})
                                                 .toRawUTF8());
    return base;
}

int portEssai (int base, int rang)
{
    const auto port = (juce::int64) base + rang;
    return port >= 1 && port <= 65535 ? (int) port : 0;
}
} // namespace morvane::reseau
