#include "tranche/calcul/IdentiteProcesseur.h"
#include "tranche/calcul/JeuxInstructions.h"

namespace
{
struct JeuConnu
{
    const char* fabricant;
    unsigned int famille, modele;
    JeuInstructions jeu;
};

// The processors on which each set was timed through the strip's benchmark
// (Tranche_StereoUneSeconde, with each set forced in turn), and the fastest.
constexpr JeuConnu connus[] = {
    // AMD EPYC 9005 (Zen 5, "Turin"): 512-bit vectors at full width, the
    // clock after them within 2 % of scalar code's. avx512 is 2 to 5 %
    // faster than avx512-256 at 96 and 192 kHz and level with it at 48 kHz
    // (within the runs' spread), 10 to 15 % faster than avx2 and avx2-128;
    // the timed choice, at 48 kHz, takes either AVX-512 set, at random.
    { "AuthenticAMD", 26, 2, JeuInstructions::avx512 },
};
} // namespace

std::optional<JeuInstructions> jeuConnu (const IdentiteProcesseur& processeur, bool (*disponible) (JeuInstructions))
{
    for (const auto& connu : connus)
        if (processeur.fabricant == connu.fabricant && processeur.famille == connu.famille
            && processeur.modele == connu.modele)
            return disponible (connu.jeu) ? std::optional<JeuInstructions> (connu.jeu) : std::nullopt;
    return std::nullopt;
}
