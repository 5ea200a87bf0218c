#include "autoreglage/EcouterTampon.h"
#include "autoreglage/Ecoute.h"
#include "tests/autoreglage/SignauxEcoute.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

using namespace morvane::autoreglage;
using namespace ecoute_signaux;

// The measurement against libebur128, an independent implementation of
// BS.1770-4, on generated signals at 48 kHz (measured as they are) and
// 44.1 kHz (measured after the resampler, against libebur128 at 44.1 kHz).
// Integrated, short-term and momentary loudness agree within 0.1 LU.
//
// The true peak here is a Catmull-Rom spline read at quarter-sample points,
// not the oversampling filter of BS.1770-4, so the table prints how far it
// lies from libebur128's. Its worst case is a sine at a quarter of the
// analysis rate whose samples sit at ±45°: the spline reads 1.25·sin 45° =
// 0.884 of the crest (−1.07 dB), and libebur128 reads such a sine about
// 0.1 dB high. Near the Nyquist frequency the spline can also overshoot, and
// at 44.1 kHz the resampler rings at the abrupt start of a buffer. The test
// holds −1.25 dB ≤ ours − libebur128 ≤ +0.5 dB on every signal.
namespace
{
    constexpr double creteEcartMin = -1.25, creteEcartMax = 0.5;

    struct Signal
    {
        const char* nom;
        std::function<juce::AudioBuffer<float> (double fs)> generer;
    };

    int secondes (double s, double fs) { return (int) std::lround (s * fs); }

    std::vector<float> sinusDb (double s, double fs, double f, double crete, double phase = 0.4)
    {
        return sinus (secondes (s, fs), fs, f, dbVersAmplitude (crete), phase);
    }

    std::vector<float> bruitDb (double s, double fs, double fBas, double fHaut, double efficace, unsigned graine)
    {
        return bruitBande (secondes (s, fs), fs, fBas, fHaut, efficace, graine);
    }

    std::vector<float> silence (double s, double fs)
    {
        return std::vector<float> ((size_t) secondes (s, fs), 0.0f);
    }

    const Signal signaux[] = {
        { "sine 997 Hz -1 dBFS, mono",
          [] (double fs) { return tampon ({ sinusDb (6, fs, 997, -1) }); } },
        { "sine 100 Hz -20 dBFS, stereo",
          [] (double fs) { auto x = sinusDb (6, fs, 100, -20); return tampon ({ x, x }); } },
        { "sine 5 kHz -10 dBFS, stereo",
          [] (double fs) { auto x = sinusDb (6, fs, 5000, -10); return tampon ({ x, x }); } },
        { "sine 10 kHz -30 dBFS, mono",
          [] (double fs) { return tampon ({ sinusDb (6, fs, 10000, -30) }); } },
        { "sine 60 Hz L, 3 kHz R",
          [] (double fs) { return tampon ({ sinusDb (6, fs, 60, -6), sinusDb (6, fs, 3000, -18) }); } },
        { "steps -20/-30/-12 dBFS, stereo",
          [] (double fs) {
              auto x = suite ({ sinusDb (2, fs, 997, -20), sinusDb (2, fs, 997, -30), sinusDb (2, fs, 997, -12) });
              return tampon ({ x, x });
          } },
        { "noise, silence, -75 and -40 dBFS stretches",
          [] (double fs) {
              return tampon ({ suite ({ bruitDb (2, fs, 100, 8000, -20, 1), silence (1.5, fs),
                                        bruitDb (1, fs, 100, 8000, -75, 2), bruitDb (1.5, fs, 100, 8000, -40, 3),
                                        bruitDb (2, fs, 100, 8000, -18, 4) }),
                               suite ({ bruitDb (2, fs, 100, 8000, -21, 5), silence (1.5, fs),
                                        bruitDb (1, fs, 100, 8000, -76, 6), bruitDb (1.5, fs, 100, 8000, -41, 7),
                                        bruitDb (2, fs, 100, 8000, -19, 8) }) });
          } },
        { "mostly silent, 1 s of noise",
          [] (double fs) { return tampon ({ suite ({ silence (2.5, fs), bruitDb (1, fs, 300, 3000, -30, 9), silence (2.5, fs) }) }); } },
        { "noise 200-4000 Hz -23 dBFS, stereo",
          [] (double fs) { return tampon ({ bruitDb (6, fs, 200, 4000, -23, 10), bruitDb (6, fs, 200, 4000, -23, 11) }); } },
        { "noise 40-15000 Hz -14 dBFS, mono",
          [] (double fs) { return tampon ({ bruitDb (6, fs, 40, 15000, -14, 12) }); } },
        { "sine 12 kHz -3 dBFS at 45 degrees, stereo",
          [] (double fs) { auto x = sinusDb (6, fs, 12000, -3, M_PI / 4.0); return tampon ({ x, x }); } },
        { "sine 15 kHz -6 dBFS, mono",
          [] (double fs) { return tampon ({ sinusDb (6, fs, 15000, -6) }); } },
        { "sine 19 kHz -6 dBFS, mono",
          [] (double fs) { return tampon ({ sinusDb (6, fs, 19000, -6) }); } },
        { "noise 20-20000 Hz -12 dBFS, stereo",
          [] (double fs) { return tampon ({ bruitDb (6, fs, 20, 20000, -12, 15), bruitDb (6, fs, 20, 20000, -12, 16) }); } },
        { "noise 20-120 Hz -16 dBFS, stereo",
          [] (double fs) { return tampon ({ bruitDb (6, fs, 20, 120, -16, 13), bruitDb (6, fs, 20, 120, -17, 14) }); } },
    };

    struct Reference
    {
        double integree, courte, momentanee, creteVraie;
    };

    // libebur128 on the same buffer, read where our last block of each kind
    // ends (`finCourte`, `finMomentanee`, in input samples) so that both
    // windows cover the same stretch of the signal. The integrated loudness
    // is read at the end of the last momentary block too: at 44.1 kHz the
    // resampler holds back its last 32 input samples, so the measured stretch
    // can end one block before the buffer does. The true peak covers the
    // whole buffer.
    Reference mesurerReference (const juce::AudioBuffer<float>& b, double fs, int64_t finCourte, int64_t finMomentanee)
    {
        const int canaux = b.getNumChannels();
        const int n = b.getNumSamples();
        ebur128_state* etat = ebur128_init ((unsigned) canaux, (unsigned long) fs,
                                            EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        std::vector<float> entrelace ((size_t) (n * canaux));
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < canaux; ++c)
                entrelace[(size_t) (i * canaux + c)] = b.getSample (c, i);

        Reference r {};
        int64_t fait = 0;
        const auto avancer = [&] (int64_t jusque) {
            ebur128_add_frames_float (etat, entrelace.data() + fait * canaux, (size_t) (jusque - fait));
            fait = jusque;
        };
        const auto lireCourte = [&] { ebur128_loudness_shortterm (etat, &r.courte); };
        const auto lireMomentanee = [&] {
            ebur128_loudness_momentary (etat, &r.momentanee);
            ebur128_loudness_global (etat, &r.integree);
        };
        if (finCourte < finMomentanee)
        {
            avancer (finCourte);
            lireCourte();
            avancer (finMomentanee);
            lireMomentanee();
        }
        else
        {
            avancer (finMomentanee);
            lireMomentanee();
            avancer (finCourte);
            lireCourte();
        }
        avancer (n);
        for (int c = 0; c < canaux; ++c)
        {
            double tp = 0.0;
            ebur128_true_peak (etat, (unsigned) c, &tp);
            r.creteVraie = std::max (r.creteVraie, tp);
        }
        ebur128_destroy (&etat);
        return r;
    }

    // Loudness values agree when both are finite and close, or both stand
    // for silence (the reference gives −∞ where a block of zeros gives
    // −200.691 LUFS here).
    double ecartSonie (double nous, double reference)
    {
        if (std::isinf (reference) && reference < 0.0)
            return nous <= -200.0 ? 0.0 : std::numeric_limits<double>::infinity();
        return std::abs (nous - reference);
    }

    // End of the last completed block, in input samples, for a run of
    // `analyses` samples at the analysis rate.
    int64_t finDernierBloc (int64_t analyses, int longueur, int pas, double fs, double fsAnalyse)
    {
        const int64_t fin = longueur + (analyses - longueur) / pas * pas;
        return std::llround ((double) fin * fs / fsAnalyse);
    }

    void comparer (double fs)
    {
        std::printf ("\n%-44s %6s | %8s %8s | %8s %8s | %8s %8s | %8s %8s %6s\n", "signal", "rate", "I ours", "I ref",
                     "S ours", "S ref", "M ours", "M ref", "TP ours", "TP ref", "diff");
        double pireSonie = 0.0, creteMin = 1e9, creteMax = -1e9;
        for (const auto& s : signaux)
        {
            const auto b = s.generer (fs);
            const auto bilan = ecouterTampon (b, fs);
            Ecoute configuration;
            configuration.preparer (fs, b.getNumChannels());
            const double fa = configuration.frequenceAnalyse;
            const auto analyses = (int64_t) std::llround (bilan.duree * fa);
            const auto ref = mesurerReference (
                b, fs, finDernierBloc (analyses, configuration.longueurCourte, configuration.pasCourt, fs, fa),
                finDernierBloc (analyses, configuration.longueurMomentanee, configuration.pasMomentane, fs, fa));
            const double creteRef = 20.0 * std::log10 (ref.creteVraie);
            const double ecartCrete = bilan.crete - creteRef;

            std::printf ("%-44s %6.0f | %8.3f %8.3f | %8.3f %8.3f | %8.3f %8.3f | %8.3f %8.3f %+6.3f\n", s.nom, fs,
                         bilan.sonieIntegree, ref.integree, bilan.sonieCourte, ref.courte, bilan.sonieMomentanee,
                         ref.momentanee, bilan.crete, creteRef, ecartCrete);

            EXPECT_TRUE (bilan.valide) << s.nom;
            for (double ecart : { ecartSonie (bilan.sonieIntegree, ref.integree), ecartSonie (bilan.sonieCourte, ref.courte),
                                  ecartSonie (bilan.sonieMomentanee, ref.momentanee) })
            {
                EXPECT_LT (ecart, 0.1) << s.nom;
                pireSonie = std::max (pireSonie, ecart);
            }
            EXPECT_GE (ecartCrete, creteEcartMin) << s.nom;
            EXPECT_LE (ecartCrete, creteEcartMax) << s.nom;
            creteMin = std::min (creteMin, ecartCrete);
            creteMax = std::max (creteMax, ecartCrete);
        }
        std::printf ("largest loudness difference %.5f LU; true peak ours - ref from %+.3f to %+.3f dB\n",
                     pireSonie, creteMin, creteMax);
    }
}

TEST (EcouteEbur128, A48000) { comparer (48000.0); }
TEST (EcouteEbur128, A44100) { comparer (44100.0); }
