/*
 * Turns the latest samples of the processor's two rings into one level per pixel column.
 * lireSpectre runs the chain for the input, then for the output: analyser windows and transforms a
 * block in the work buffer, and spectreVersPixels reads the magnitudes from that same buffer. The
 * two steps must therefore stay paired, since the second analysis overwrites the first. When the
 * position stands still, the spectra sink instead.
 */
#include "editor/widgets/Ecran.h"

#include <cmath>
#include <limits>

bool ConsoleEditor::Ecran::lireSpectre()
{
    // One position for both rings, so that both spectra cover the same span.
    const int p = processeur->positionAnneaux.load();
    if (p == dernierePosition)
    {
        // Nothing new: hold three ticks, then sink to the floor.
        if (toursSansEchantillon < std::numeric_limits<int>::max())
            ++toursSansEchantillon;
        if (toursSansEchantillon <= 3)
            return false;

        bool change = false;
        for (auto* S : { &spectreEntree, &spectreSortie })
            for (auto& v : *S)
                if (v > plancher)
                {
                    // At 1.2 dB per tick, a column at 0 dB needs 80 ticks to reach the floor. Once
                    // all lie there the result is false and the repaints stop.
                    v = std::max (v - 1.2f, plancher);
                    change = true;
                }
        return change;
    }

    dernierePosition = p;
    toursSansEchantillon = 0;
    analyser (processeur->anneauEntree, p);
    spectreVersPixels (spectreEntree);
    analyser (processeur->anneauSortie, p);
    spectreVersPixels (spectreSortie);
    return true;
}

void ConsoleEditor::Ecran::analyser (const std::array<std::atomic<float>, ConsoleProcessor::tailleAnneau>& anneau, int p)
{
    // Indices taken modulo the ring's size in unsigned arithmetic: whatever
    // the position holds, no read falls outside the ring.
    constexpr unsigned masque = (unsigned) ConsoleProcessor::tailleAnneau - 1u;
    // Below 4096 the subtraction wraps, and the mask brings it back: position 100 starts 3996
    // places before the ring's end. This holds only while the ring's size is a power of two.
    const unsigned debut = (unsigned) p - (unsigned) tailleFft;
    for (int i = 0; i < tailleFft; ++i)
    {
        const float x = anneau[(debut + (unsigned) i) & masque].load (std::memory_order_relaxed);
        // One NaN or infinite sample would spoil every bin of the transform, so it counts as
        // silence.
        tamponFft[(size_t) i] = std::isfinite (x) ? x * fenetre[(size_t) i] : 0.0f;
    }
    // The previous transform left its results here.
    std::fill (tamponFft.begin() + tailleFft, tamponFft.end(), 0.0f);
    fft.performFrequencyOnlyForwardTransform (tamponFft.data(), true);
}

void ConsoleEditor::Ecran::spectreVersPixels (std::vector<float>& S)
{
    const int N = (int) S.size();
    const double frequence = processeur->getSampleRate();
    const double fs = frequence > 0.0 && std::isfinite (frequence) ? frequence : 48000.0;
    const double binsParHz = tailleFft / fs;
    const float w = zoneCourbe.getWidth();
    const float* m = tamponFft.data();
    spectreBrut.resize ((size_t) N);

    for (int i = 0; i < N; ++i)
    {
        const float f0 = frequenceColonne (i, w), f1 = frequenceColonne (i + 1, w);
        const double b0 = f0 * binsParHz, b1 = f1 * binsParHz;
        float V = 0.0f;
        if (b1 - b0 < 1.0)
        {
            // Narrower than a bin: the power between the two nearest bins.
            const double b = juce::jlimit (1.0, 2046.0, std::sqrt ((double) f0 * (double) f1) * binsParHz);
            // The limit of 2046 on b keeps k + 1 at 2047 or less. At 48 kHz a bin is 11.7 Hz wide,
            // so the low columns take this path.
            const int k = (int) b;
            const float r = (float) (b - k);
            V = std::sqrt ((1.0f - r) * m[k] * m[k] + r * m[k + 1] * m[k + 1]);
        }
        else
        {
            // A wide column shows its strongest bin, so a narrow peak is not averaged away. Bin 0,
            // the constant offset, is left out.
            const int lo = (int) juce::jlimit (1.0, 2047.0, std::floor (b0));
            const int hi = (int) juce::jlimit (1.0, 2047.0, std::ceil (b1));
            for (int k = lo; k <= hi; ++k)
                V = std::max (V, m[k]);
        }
        // A full-scale sine centred on a bin gives about 4096 / 4 = 1024 through the Hann window,
        // hence 0 dB. The small term keeps the logarithm off zero.
        const float db = 20.0f * std::log10 (V / 1024.0f + 1e-9f);
        spectreBrut[(size_t) i] = db > plancher ? db : plancher;   // NaN lies on the floor too
    }

    for (int i = 0; i < N; ++i)
    {
        // Reads the raw levels, not S, so that columns already updated do not leak into their
        // neighbours. The end columns stand in for their missing neighbour.
        const float s = 0.25f * spectreBrut[(size_t) std::max (i - 1, 0)] + 0.5f * spectreBrut[(size_t) i]
                      + 0.25f * spectreBrut[(size_t) std::min (i + 1, N - 1)];
        S[(size_t) i] = std::max (S[(size_t) i] - 1.2f, s);
    }
}
