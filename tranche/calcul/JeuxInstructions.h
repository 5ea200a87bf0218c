#pragma once

// The inner loops that have a faster form on processors with AVX2 or
// AVX-512. Every form does the same IEEE operations in the same order (no
// fused multiply-add anywhere), so all of them give the same bits; the form
// is chosen from the processor's features (the widest it has), then from
// what is known of the processor or by timing them (choisirJeuLePlusRapide),
// and the tests may force another that the processor has.

#include <optional>

class EtageDemiBande;
struct IdentiteProcesseur;
class Tranche;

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

// Every set, the baseline first.
constexpr JeuInstructions tousLesJeux[] = { JeuInstructions::base, JeuInstructions::avx2, JeuInstructions::avx2_128,
                                            JeuInstructions::avx512, JeuInstructions::avx512_256 };

struct Noyaux
{
    // One call of a half-band stage's interpolator and decimator
    // (EtageDemiBande::interpoler, EtageDemiBande::decimer), for one or two
    // channels from `premier` on.
    void (*interpolation) (EtageDemiBande& etage, int premier, int nombreCanaux, const float* const* sources,
                           float* const* destinations, int nombre);
    void (*decimation) (EtageDemiBande& etage, int premier, int nombreCanaux, const float* const* sources,
                        float* const* destinations, int nombre);

    // The preamplifier over nbHote host samples: [0] the first channel alone,
    // [1] both side by side.
    void (*preampli[2]) (Tranche& tranche, int nbHote);

    // The auto gain's weighted energies of the piece (Tranche::energiesPonderees):
    // [0] the first channel alone, [1] both.
    void (*energies[2]) (Tranche& tranche, int n, double* reference, double* traite);

    // The equaliser and output stage at 2 fs (Tranche::traiterDeuxFois):
    // [0] the first channel alone, [1] both.
    void (*deuxFois[2]) (Tranche& tranche, int n, int phase, double* energies);

    // 10^x and log10 x of n values, y[i] = puissanceDix (x[i]) and
    // logarithmeDecimal (x[i]) (tranche/calcul/Transcendantes.h), several at a time.
    void (*puissancesDix) (const double* x, double* y, int n);
    void (*logarithmesDecimaux) (const double* x, double* y, int n);
};

// The kernels in use.
const Noyaux& noyaux();

bool jeuDisponible (JeuInstructions jeu);
JeuInstructions jeuEnUsage();

// The set's name: "base", "avx2", "avx2-128", "avx512" or "avx512-256".
const char* nomJeu (JeuInstructions jeu);

// Uses the kernels of `jeu` from now on; false, and nothing changes, when
// the processor lacks it.
bool choisirJeu (JeuInstructions jeu);

// The set measured to be the fastest on the processor so identified, when
// `disponible` says it has it (a virtual machine may hide AVX-512 from one
// that has it); none where no measurement says (tranche/calcul/JeuxConnus.cpp).
std::optional<JeuInstructions> jeuConnu (const IdentiteProcesseur& processeur,
                                         bool (*disponible) (JeuInstructions) = jeuDisponible);

// Times the sets the processor has on the strip and uses the fastest, which
// it returns (tranche/ChoixNoyaux.cpp), in rounds timed in the thread's own
// processor time: about 70 ms, off the audio thread.
JeuInstructions choisirJeuParLaMesure();

// Uses the set jeuConnu gives for this processor, or else the one
// choisirJeuParLaMesure finds, and returns it. choisirJeuUneFois does it at
// its first call in the process only.
JeuInstructions choisirJeuLePlusRapide();
void choisirJeuUneFois();

// The four builds of one loop of the strip: nom##Base for the baseline
// processor, nom##Avx2 with AVX2 (without FMA), nom##Avx512 with AVX-512 F
// and VL for their 32 registers and 512-bit vectors, and nom##Avx512_256
// with the same on 256-bit vectors. Each inlines everything it calls, so that
// all of it is built for the same processor; each has its own body (the types
// of its vectors may differ), or, with WYX_FORMES_LARGES, `corpsBase` is the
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
WYX_DECLARER (interpolation, (EtageDemiBande& etage, int premier, int nombreCanaux, const float* const* sources,
                              float* const* destinations, int nombre))
WYX_DECLARER (decimation, (EtageDemiBande& etage, int premier, int nombreCanaux, const float* const* sources,
                           float* const* destinations, int nombre))
WYX_DECLARER (preampliMono, (Tranche& tranche, int nbHote))
WYX_DECLARER (preampliStereo, (Tranche& tranche, int nbHote))
void preampliStereoAvx2_128 (Tranche& tranche, int nbHote);
WYX_DECLARER (energiesMono, (Tranche& tranche, int n, double* reference, double* traite))
WYX_DECLARER (energiesStereo, (Tranche& tranche, int n, double* reference, double* traite))
WYX_DECLARER (deuxFoisMono, (Tranche& tranche, int n, int phase, double* energies))
WYX_DECLARER (deuxFoisStereo, (Tranche& tranche, int n, int phase, double* energies))
WYX_DECLARER (puissancesDix, (const double* x, double* y, int n))
WYX_DECLARER (logarithmesDecimaux, (const double* x, double* y, int n))
