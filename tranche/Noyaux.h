#pragma once

// The inner loops that have a faster form on processors with AVX2 or
// AVX-512. Every
// form does the same IEEE operations in the same order (no fused
// multiply-add anywhere), so all of them give the same bits; the form is
// chosen once from the processor's features, and the tests may force
// another that the processor has.

class EtageDemiBande;
class Tranche;

enum class JeuInstructions
{
    base,   // x86-64 with SSE2
    avx2,
    avx512, // AVX-512 F and VL, with AVX2
};

struct Noyaux
{
    // One call of a half-band stage's interpolator and decimator
    // (EtageDemiBande::interpoler, EtageDemiBande::decimer).
    void (*interpolation) (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
    void (*decimation) (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);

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
    // logarithmeDecimal (x[i]) (tranche/Transcendantes.h), several at a time.
    void (*puissancesDix) (const double* x, double* y, int n);
    void (*logarithmesDecimaux) (const double* x, double* y, int n);
};

// The kernels in use.
const Noyaux& noyaux();

bool jeuDisponible (JeuInstructions jeu);
JeuInstructions jeuEnUsage();

// The set's name as the enumeration has it: "base", "avx2" or "avx512".
const char* nomJeu (JeuInstructions jeu);

// Uses the kernels of `jeu` from now on; false, and nothing changes, when
// the processor lacks it.
bool choisirJeu (JeuInstructions jeu);

// The three builds of one loop of the strip: nom##Base for the baseline
// processor, nom##Avx2 with AVX2 (without FMA), nom##Avx512 with AVX-512 F
// and VL for their 32 registers and 512-bit vectors. Each inlines everything
// it calls, so that all of it is built for the same processor; each has its
// own body (the types of its vectors may differ), or, with WYX_TROIS_FORMES,
// `corpsBase` is the baseline's body and `corps` that of the wider builds.
#define WYX_FORMES(nom, parametres, corpsBase, corpsAvx2, corpsAvx512) \
    __attribute__ ((flatten)) void nom##Base parametres { corpsBase; } \
    __attribute__ ((flatten, target ("avx2"))) void nom##Avx2 parametres { corpsAvx2; } \
    __attribute__ ((flatten, target ("avx2,avx512f,avx512vl"))) void nom##Avx512 parametres { corpsAvx512; }
#define WYX_TROIS_FORMES(nom, parametres, corpsBase, corps) WYX_FORMES (nom, parametres, corpsBase, corps, corps)

// The kernels of each form, defined beside the code they speed up; the AVX2
// and AVX-512 ones must only run where jeuDisponible says so.
void interpolationBase (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
void decimationBase (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
void interpolationAvx2 (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
void decimationAvx2 (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
void interpolationAvx512 (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
void decimationAvx512 (EtageDemiBande& etage, int canal, const float* source, float* destination, int nombre);
void preampliMonoBase (Tranche& tranche, int nbHote);
void preampliStereoBase (Tranche& tranche, int nbHote);
void preampliMonoAvx2 (Tranche& tranche, int nbHote);
void preampliStereoAvx2 (Tranche& tranche, int nbHote);
void preampliMonoAvx512 (Tranche& tranche, int nbHote);
void preampliStereoAvx512 (Tranche& tranche, int nbHote);
void energiesMonoBase (Tranche& tranche, int n, double* reference, double* traite);
void energiesStereoBase (Tranche& tranche, int n, double* reference, double* traite);
void energiesMonoAvx2 (Tranche& tranche, int n, double* reference, double* traite);
void energiesStereoAvx2 (Tranche& tranche, int n, double* reference, double* traite);
void energiesMonoAvx512 (Tranche& tranche, int n, double* reference, double* traite);
void energiesStereoAvx512 (Tranche& tranche, int n, double* reference, double* traite);
void deuxFoisMonoBase (Tranche& tranche, int n, int phase, double* energies);
void deuxFoisStereoBase (Tranche& tranche, int n, int phase, double* energies);
void deuxFoisMonoAvx2 (Tranche& tranche, int n, int phase, double* energies);
void deuxFoisStereoAvx2 (Tranche& tranche, int n, int phase, double* energies);
void deuxFoisMonoAvx512 (Tranche& tranche, int n, int phase, double* energies);
void deuxFoisStereoAvx512 (Tranche& tranche, int n, int phase, double* energies);
void puissancesDixBase (const double* x, double* y, int n);
void puissancesDixAvx2 (const double* x, double* y, int n);
void puissancesDixAvx512 (const double* x, double* y, int n);
void logarithmesDecimauxBase (const double* x, double* y, int n);
void logarithmesDecimauxAvx2 (const double* x, double* y, int n);
void logarithmesDecimauxAvx512 (const double* x, double* y, int n);
