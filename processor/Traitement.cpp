/*
 * Runs the audio callbacks: each prepares the buffer, takes a settings snapshot and hands both to
 * one shared pass. That pass works in pieces, saves a mono mix of the input before the chain
 * overwrites it, then feeds two rings, delayed input and output, which share one position. Peaks,
 * sums and energies leave through atomics that gather until a reader empties them. The bypassed
 * callback uses the same pass with some settings forced.
 */
#include "processor/ConsoleProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
// An IEEE single whose eight exponent bits are all ones is an infinity or a NaN. Testing the bits
// needs no floating-point comparison.
bool estFini (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

} // namespace

// A failed exchange reloads courant, so the loop ends as soon as another thread has stored a value
// at least as large. A NaN compares false and changes nothing.
void maxAtomique (std::atomic<float>& a, float x)
{
    float courant = a.load();
    while (x > courant && ! a.compare_exchange_weak (courant, x)) {}
}

// A failed exchange reloads courant and the sum is redone on it, so no concurrent addition or
// reset is overwritten.
double ajouterAtomique (std::atomic<double>& a, double x)
{
    double courant = a.load();
    while (! a.compare_exchange_weak (courant, courant + x)) {}
    return courant + x;
}

int ConsoleProcessor::preparerEntree (juce::AudioBuffer<float>& buffer)
{
    const int nCh = juce::jlimit (1, 2, getMainBusNumInputChannels());
    const int n = buffer.getNumSamples();
    // Channels beyond the inputs may hold leftovers and are silenced; a buffer flagged as cleared
    // is silent already.
    if (n > 0 && ! buffer.hasBeenCleared())
        for (int c = nCh; c < buffer.getNumChannels(); ++c)
            buffer.clear (c, 0, n);

    if (n <= 0 || buffer.getNumChannels() < nCh)
        return 0;

    // Must see the input before the chain writes over it. Returning 0 above tells the callbacks to
    // stop.
    autoReglage.capter (buffer);
    return nCh;
}

void ConsoleProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals sansDenormaux;
    const int nCh = preparerEntree (buffer);
    if (nCh == 0)
        return;

    const auto cretes = traiterTampon (buffer, nCh, lireReglages());
    // A peak above 0.001, or -60 dB, stamps the time; mesurer returns void once that stamp is a
    // second old.
    if (cretes.entree > 0.001f)
        dernierSignalMs.store (juce::Time::getMillisecondCounterHiRes());
    maxAtomique (creteEntreeMesure, estFini (cretes.entree) ? cretes.entree : 0.0f);
    maxAtomique (creteSortieMesure, estFini (cretes.sortie) ? cretes.sortie : 0.0f);
}

void ConsoleProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals sansDenormaux;
    const int nCh = preparerEntree (buffer);
    if (nCh == 0)
        return;

    auto r = lireReglages();
    // The chain still runs under bypass, with these settings replaced. The returned peaks are
    // dropped and no signal time is stamped.
    r.eq = false;
    r.phase = false;
    r.sortie = 0.0f;
    r.actif = false;
    traiterTampon (buffer, nCh, r);
}

ConsoleProcessor::Cretes ConsoleProcessor::traiterTampon (juce::AudioBuffer<float>& buffer, int nCh, const Reglages& reglages)
{
    const int n = buffer.getNumSamples();
    float* c0 = buffer.getWritePointer (0);
    float* c1 = nCh == 2 ? buffer.getWritePointer (1) : nullptr;
    const int L = (int) retardSec.size();
    int p = positionAnneaux.load (std::memory_order_relaxed);
    float creteEntree = 0.0f, creteSortie = 0.0f;
    double sommeEntree = 0.0, sommeSortie = 0.0;

    for (int i = 0; i < n; i += tailleMorceau)
    {
        const int m = juce::jmin (n - i, tailleMorceau);
        for (int j = 0; j < m; ++j)
        {
            const float a = c0[i + j];
            if (c1 != nullptr)
            {
                const float b = c1[i + j];
                monoEntree[j] = (a + b) * 0.5f;
                // When one operand is NaN, fmax returns the other, so a NaN sample leaves the peak
                // alone but spoils the sum, which is tested after the loop.
                creteEntree = std::fmax (creteEntree, std::fmax (std::fabs (a), std::fabs (b)));
                sommeEntree += (std::fabs (a) + std::fabs (b)) * 0.5;
            }
            else
            {
                monoEntree[j] = a;
                creteEntree = std::fmax (creteEntree, std::fabs (a));
                sommeEntree += std::fabs (a);
            }
        }

        float* const pointeurs[2] = { c0 + i, c1 != nullptr ? c1 + i : nullptr };
        tranche.traiter (pointeurs, nCh, m, reglages);

        for (int j = 0; j < m; ++j)
        {
            float x = monoEntree[j];
            if (L > 0)
            {
                // Stores the new sample and takes out the one written L samples ago: with L = 3,
                // sample 0 comes out in place of sample 3. The position carries over between
                // blocks.
                std::swap (x, retardSec[(size_t) positionRetard]);
                if (++positionRetard == L)
                    positionRetard = 0;
            }

            float y;
            const float a = c0[i + j];
            if (c1 != nullptr)
            {
                const float b = c1[i + j];
                y = (a + b) * 0.5f;
                creteSortie = std::fmax (creteSortie, std::fmax (std::fabs (a), std::fabs (b)));
                sommeSortie += (std::fabs (a) + std::fabs (b)) * 0.5;
            }
            else
            {
                y = a;
                creteSortie = std::fmax (creteSortie, std::fabs (a));
                sommeSortie += std::fabs (a);
            }

            // The mask stands for a modulo only while tailleAnneau is a power of two.
            anneauEntree[(size_t) (p & (tailleAnneau - 1))].store (estFini (x) ? x : 0.0f, std::memory_order_relaxed);
            anneauSortie[(size_t) (p & (tailleAnneau - 1))].store (estFini (y) ? y : 0.0f, std::memory_order_relaxed);
            // Wrapping at 2^30 keeps the int from overflowing, and the ring slots follow on
            // without a jump because the ring's size divides it.
            p = (p + 1) & ((1 << 30) - 1);
        }
    }
    positionAnneaux.store (p, std::memory_order_relaxed);

    maxAtomique (creteEntreeVu, estFini (creteEntree) ? creteEntree : 0.0f);
    maxAtomique (creteSortieVu, estFini (creteSortie) ? creteSortie : 0.0f);

    // A block with a non-finite sum is left out whole, its sample count included, so sums and
    // count keep matching.
    if (std::isfinite (sommeEntree) && std::isfinite (sommeSortie))
    {
        // With no reader emptying them (editor closed) the sums start again
        // from this block rather than let the sample count wrap.
        if (nbEchantillonsVu.load() > limiteEchantillonsVu - n)
        {
            sommeEntreeVu.store (sommeEntree);
            sommeSortieVu.store (sommeSortie);
            nbEchantillonsVu.store (n);
        }
        else
        {
            ajouterAtomique (sommeEntreeVu, sommeEntree);
            ajouterAtomique (sommeSortieVu, sommeSortie);
            nbEchantillonsVu.fetch_add (n);
        }
    }

    const double eC = tranche.energieCouleur;
    const double eS = tranche.energieSignal;
    // Zeroed even if the values are rejected below, so each block hands over only its own energy.
    tranche.energieCouleur = 0.0;
    tranche.energieSignal = 0.0;

    if (std::isfinite (eC) && std::isfinite (eS))
    {
        ajouterAtomique (energieCouleurMesure, eC);
        ajouterAtomique (energieSignalMesure, eS);
        // Smoothing with a time constant of 0.3 s whatever the block length: 480 samples at 48 kHz
        // give exp(-480 / 14400), about 0.967, so the new block weighs about 3 %.
        const double t = std::exp (-n / (std::max (tranche.frequence, 1.0) * 0.3));
        // Below a mean energy of 1e-9 per sample the smoothed values are held, so near silence
        // does not move the displayed ratio.
        if (eS > n * 1e-9)
        {
            energieCouleurLissee += (1.0 - t) * (eC / n - energieCouleurLissee);
            energieSignalLissee += (1.0 - t) * (eS / n - energieSignalLissee);
        }
        couleurDb.store (energieCouleurLissee > 1e-30 && energieSignalLissee > 1e-30
                             ? (float) (10.0 * std::log10 (energieCouleurLissee / energieSignalLissee))
                             : -120.0f);
    }

    correctionDb.store ((float) tranche.correction);
    gainAppliqueDb.store ((float) tranche.gainApplique);
    return { creteEntree, creteSortie };
}
