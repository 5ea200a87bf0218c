#pragma once

#include <iterator>

// Each parameter's range, step and default, and each choice's entries,
// written once: the parameter layout, the settings snapshot and its
// defaults, the chain's limits and the response computation read them here.
struct Plage
{
    float bas, haut, pas, defaut;
};

struct Choix
{
    const char* const* textes;
    int nombre, defaut;

    int dernier() const { return nombre - 1; }
};

namespace plages
{
constexpr Plage gainLigne { -10.0f, 20.0f, 5.0f, 0.0f };
constexpr Plage gainMicro { 20.0f, 80.0f, 5.0f, 40.0f };
constexpr Plage gainAigu { -16.0f, 16.0f, 1.0f, 0.0f };
constexpr Plage gainMedium { -18.0f, 18.0f, 1.0f, 0.0f };
constexpr Plage gainGrave { -16.0f, 16.0f, 1.0f, 0.0f };
constexpr Plage sortie { -30.0f, 10.0f, 0.5f, 0.0f };

constexpr const char* textesEntree[] = { "Line", "Mic" };
constexpr const char* textesMedium[] = { "360 Hz", "700 Hz", "1.6 kHz", "3.2 kHz", "4.8 kHz", "7.2 kHz" };
constexpr const char* textesGrave[] = { "35 Hz", "60 Hz", "110 Hz", "220 Hz" };
constexpr const char* textesPasseHaut[] = { "Off", "50 Hz", "80 Hz", "160 Hz", "300 Hz" };

constexpr Choix entree { textesEntree, (int) std::size (textesEntree), 0 };
constexpr Choix freqMedium { textesMedium, (int) std::size (textesMedium), 2 };
constexpr Choix freqGrave { textesGrave, (int) std::size (textesGrave), 2 };
constexpr Choix passeHaut { textesPasseHaut, (int) std::size (textesPasseHaut), 0 };

constexpr bool eq = true;
constexpr bool phase = false;
constexpr bool autoGain = true;
} // namespace plages
