#pragma once

// The inner loops that have a faster form on processors with AVX2 or
// AVX-512. Every form does the same IEEE operations in the same order (no
// fused multiply-add anywhere), so all of them give the same bits; the form
// is chosen from the processor's features (the widest it has), then from
// what is known of the processor or by timing them (choisirJeuLePlusRapide),
// and the tests may force another that the processor has. Each part of the
// code that has such loops keeps its own table of them, a row for each set,
// and calls the row of the set in use (noyauxEnUsage).

#include <atomic>
#include <cstddef>
#include <iterator>
#include <optional>

struct IdentiteProcesseur;

enum class JeuInstructions
{
    base,   // x86-64 with SSE2
    avx2,
    // The same, with the preamplifier's limiter on 128-bit vectors: on cores
    // that carry out each 256-bit operation as two 128-bit halves, moving
    // values between the halves of a vector costs several operations, and
    // the limiter's filters hand theirs on at every sample.
    avx2_128,
    avx512, // AVX-512 F and VL, with AVX2
    // The same instructions and 32 registers on 256-bit vectors, so that
    // cores that lower their clock while 512-bit operations come thick keep
    // it; 512-bit vectors only where they come sparse, between long chains:
    // the preamplifier's amplifier and the auto gain's weighting.
    avx512_256,
};

// Every set, the baseline first, in the order of their values: the rows of
// a table of kernels.
constexpr JeuInstructions tousLesJeux[] = { JeuInstructions::base, JeuInstructions::avx2, JeuInstructions::avx2_128,
                                            JeuInstructions::avx512, JeuInstructions::avx512_256 };

bool jeuDisponible (JeuInstructions jeu);

// The set in use, written by choisirJeu alone.
namespace jeux
{
extern std::atomic<JeuInstructions> choisi;
} // namespace jeux

inline JeuInstructions jeuEnUsage()
{
    return jeux::choisi.load (std::memory_order_relaxed);
}

// The row of the set in use in a table of kernels, a row for each set.
template <typename Noyaux>
const Noyaux& noyauxEnUsage (const Noyaux (&parJeu)[std::size (tousLesJeux)])
{
    return parJeu[(std::size_t) jeuEnUsage()];
}

// The set's name: "base", "avx2", "avx2-128", "avx512" or "avx512-256".
const char* nomJeu (JeuInstructions jeu);

// Uses the kernels of `jeu` from now on; false, and nothing changes, when
// the processor lacks it.
bool choisirJeu (JeuInstructions jeu);

// The set measured to be the fastest on the processor so identified, when
// `disponible` says it has it (a virtual machine may hide AVX-512 from one
// that has it); none where no measurement says
// (tranche/calcul/JeuxConnus.cpp).
std::optional<JeuInstructions> jeuConnu (const IdentiteProcesseur& processeur,
                                         bool (*disponible) (JeuInstructions) = jeuDisponible);

// The four builds of one loop: nom##Base for the baseline processor,
// nom##Avx2 with AVX2 (without FMA), nom##Avx512 with AVX-512 F and VL for
// their 32 registers and 512-bit vectors, and nom##Avx512_256 with the same
// on 256-bit vectors. Each inlines everything it calls, so that all of it is
// built for the same processor; each has its own body (the types of its
// vectors may differ), or, with WYX_FORMES_LARGES, `corpsBase` is the
// baseline's body and `corps` that of the wider builds.
#define WYX_FORMES(nom, parametres, corpsBase, corpsAvx2, corpsAvx512, corpsAvx512_256) \
    __attribute__ ((flatten)) void nom##Base parametres { corpsBase; } \
    __attribute__ ((flatten, target ("avx2"))) void nom##Avx2 parametres { corpsAvx2; } \
    __attribute__ ((flatten, target ("avx2,avx512f,avx512vl"))) void nom##Avx512 parametres { corpsAvx512; } \
    __attribute__ ((flatten, target ("avx2,avx512f,avx512vl,prefer-vector-width=256"))) void nom##Avx512_256 parametres \
    { \
        corpsAvx512_256; \
    }
#define WYX_FORMES_LARGES(nom, parametres, corpsBase, corps) WYX_FORMES (nom, parametres, corpsBase, corps, corps, corps)

// The kernels of each form, defined beside the code they speed up; the AVX2
// and AVX-512 ones must only run where jeuDisponible says so.
#define WYX_DECLARER(nom, parametres) \
    void nom##Base parametres; \
    void nom##Avx2 parametres; \
    void nom##Avx512 parametres; \
    void nom##Avx512_256 parametres;
