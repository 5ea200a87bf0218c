#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Modified Bessel function of the first kind, order 0 (Kaiser window).
double besselI0 (double x);

// Floats on 64-byte boundaries, so that the widest sums can load their
// windows by whole cache lines.
template <typename T>
struct AllocationAlignee
{
    using value_type = T;
    static constexpr std::align_val_t alignement { 64 };

    AllocationAlignee() = default;
    template <typename U>
    AllocationAlignee (const AllocationAlignee<U>&) {}

    T* allocate (std::size_t n) { return static_cast<T*> (::operator new (n * sizeof (T), alignement)); }
    void deallocate (T* p, std::size_t) { ::operator delete (p, alignement); }

    template <typename U>
    bool operator== (const AllocationAlignee<U>&) const { return true; }
    template <typename U>
    bool operator!= (const AllocationAlignee<U>&) const { return false; }
};

using TamponEtage = std::vector<float, AllocationAlignee<float>>;

// The state of one channel of a stage: the last inputs of each phase,
// oldest first, in a buffer with room after them for the calls' new inputs
// and the padding the sums read, so that a call works on the state in place
// and leaves the history where the next call's inputs follow it: the
// history moves back to the buffer's start only once they would not fit.
struct EtatEtage
{
    TamponEtage interpolation;  // 2n + 1 inputs from debutInterpolation on
    TamponEtage decimation;     // 2n + 1 even inputs from debutDecimation on
    TamponEtage centre;         // n + 1 odd inputs from debutDecimation on
    int debutInterpolation = 0;
    int debutDecimation = 0;

    const float* historiqueInterpolation() const { return interpolation.data() + debutInterpolation; }
    const float* historiqueDecimation() const { return decimation.data() + debutDecimation; }
    const float* historiqueCentre() const { return centre.data() + debutDecimation; }
};

// One 2x stage: a linear-phase half-band FIR with a Kaiser window, of 4n + 3
// taps at the higher rate centred on tap 2n + 1, used as a polyphase
// interpolator on the way up and as a polyphase decimator on the way down.
// Only the n + 1 distinct non-zero taps off the centre are stored; the centre
// tap is 0.5 and the other even-distance taps are 0.
class EtageDemiBande
{
public:
    // The largest number of inputs one call takes (32 host samples at 8 fs).
    static constexpr int entreesMax = 256;

    // The padding read past a call's inputs: up to two vectors of 16 lanes.
    static constexpr int marge = 32;

    // Room in a state's buffer past its history at the start: the history
    // moves on through it by each call's inputs, as long as one call's
    // inputs and the padding fit after it.
    static constexpr int place = 2 * entreesMax + marge;

    void concevoir (int demiOrdre, double attenuationDb);
    void allouer();
    void effacer();

    // The channel's inputs kept from earlier calls are all +0: given zeros,
    // the stage gives zeros.
    bool auRepos (int canal) const;

    // 2 x nbSource samples to destination; delays by 2n + 1 samples of the
    // higher rate. For one channel, or for the first nbCanaux at once.
    void interpoler (int canal, const float* source, float* destination, int nbSource);
    void interpolerCanaux (int nbCanaux, const float* const* sources, float* const* destinations, int nbSource);

    // nbDestination samples from 2 x nbDestination source samples; delays
    // by 2n + 1 samples of the higher rate. For one channel, or for the
    // first nbCanaux at once.
    void decimer (int canal, const float* source, float* destination, int nbDestination);
    void decimerCanaux (int nbCanaux, const float* const* sources, float* const* destinations, int nbDestination);

    // The bodies of interpoler and decimer with the float vectors F
    // (tranche/calcul/Vecteurs.h) for `canaux` channels from `premier` on,
    // built for each processor in EtageDemiBande.cpp.
    template <typename F, int canaux>
    void interpolerLargeur (int premier, const float* const* sources, float* const* destinations, int nbSource);
    template <typename F, int canaux>
    void decimerLargeur (int premier, const float* const* sources, float* const* destinations, int nbDestination);

    int n = 0;
    std::vector<float> coefficients;    // c_k = 2 h[2k], k = 0..n
    EtatEtage etats[2];
};

// Half-order and stop-band attenuation of stage j (j = 0 works between fs
// and 2 fs).
struct ConceptionEtage
{
    int n;
    double attenuationDb;
};

extern const ConceptionEtage tableEtages[4];
