// The equaliser as a host hears it: sines through the built Wyx.vst3 at low
// drive (LINE 0 dB, auto gain off) measured against the curve the chain
// reports for the same setting.

#include "tests/vst3/PluginCharge.h"
#include "tranche/Tranche.h"

#include <cmath>

namespace
{
// One equaliser setting. Its pairs hold an identifier and a plain value as text, and are used
// twice: typed into the plug-in by regler and converted for the reference by versReglages.
struct Cas
{
    const char* nom;
    std::vector<std::pair<const char*, const char*>> reglages;
};

// GoogleTest prints the parameter of a failed test with this operator.
std::ostream& operator<< (std::ostream& os, const Cas& c) { return os << c.nom; }

// Builds the reference's copy of a setting. Whatever the case does not name keeps the default of
// Reglages, except auto gain, which is off here as in the plug-in. An identifier without a branch
// is ignored, so a new one in cas needs a branch here too.
Reglages versReglages (const Cas& c)
{
    Reglages r;
    r.autoGain = false;
    for (const auto& [id, v] : c.reglages)
    {
        const juce::String i (id);
        const float x = juce::String (v).getFloatValue();
        if (i == "passeHaut") r.passeHaut = (int) x;
        else if (i == "freqGrave") r.freqGrave = (int) x;
        else if (i == "gainGrave") r.gainGrave = x;
        else if (i == "freqMedium") r.freqMedium = (int) x;
        else if (i == "gainMedium") r.gainMedium = x;
        else if (i == "gainAigu") r.gainAigu = x;
        else if (i == "eq") r.eq = x > 0.5f;
    }
    return r;
}

// WithParamInterface adds only the parameter, since PluginCharge already brings the GoogleTest
// fixture base.
class ReponseVst3 : public PluginCharge, public testing::WithParamInterface<Cas>
{
};

// Amplitude of the component at f, by least squares over a whole number of
// periods.
double amplitude (const float* x, int n, double f, double fs)
{
    double s = 0.0, c = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * f * i / fs;
        s += x[i] * std::sin (phase);
        c += x[i] * std::cos (phase);
    }
    // A sine of amplitude A gives a root of A * n / 2, hence the factor 2 / n: with A = 0.01 and n
    // = 4800 the root is 24 and the result 0.01. A phase shift only moves weight between s and c,
    // so the plug-in's delay does not matter.
    return 2.0 * std::sqrt (s * s + c * c) / n;
}

TEST_P (ReponseVst3, SuitLaCourbe)
{
    const double fs = 48000.0;
    ASSERT_TRUE (hote->preparer (fs, 512, 1));
    ASSERT_TRUE (hote->regler ("autoGain", "0"));
    for (const auto& [id, v] : GetParam().reglages)
        ASSERT_TRUE (hote->regler (id, v)) << id;

    Tranche reference;
    // Same rate and channel count as the plug-in, so that both curves belong to the same filters.
    reference.preparer (fs, 512, 1, 0);
    const auto r = versReglages (GetParam());

    const double niveau = 0.01; // -40 dBFS: the preamplifier stays linear
    double pire = 0.0, pireF = 0.0;
    // Third-octave steps: thirty frequencies from 20 Hz to about 16.3 kHz, as the next one, 20480
    // Hz, is past the limit.
    for (double f = 20.0; f <= 20001.0; f *= std::pow (2.0, 1.0 / 3.0))
    {
        // A whole number of periods in the analysis window.
        const int periodes = juce::jmax (8, (int) std::ceil (0.08 * f));
        const int n = (int) std::lround (periodes * fs / f);
        // Rounding n shifts the frequency slightly, so the sine is generated, measured and
        // compared at the shifted one. For f = 1015.94, 82 periods need 3874.26 samples; n = 3874
        // gives 1016.004 Hz.
        const double fExacte = periodes * fs / n;
        // The first quarter second, 12000 samples, is played but not measured. It lets the filters
        // settle and the previous frequency die away, since one instance plays the whole sweep.
        const int attente = (int) (0.25 * fs);

        juce::AudioBuffer<float> b (1, attente + n);
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (0, i, (float) (niveau * std::sin (juce::MathConstants<double>::twoPi * fExacte * i / fs)));
        hote->traiter (b);

        const double mesure = 20.0 * std::log10 (amplitude (b.getReadPointer (0) + attente, n, fExacte, fs) / niveau);
        const double attendu = reference.reponseCourbeDb (r, fExacte);
        const double ecart = std::abs (mesure - attendu);
        // The largest gap is kept only for the line printed at the end; the 0.5 dB tolerance below
        // decides the result, and a miss does not stop the sweep.
        if (ecart > pire)
        {
            pire = ecart;
            pireF = fExacte;
        }
        EXPECT_NEAR (mesure, attendu, 0.5) << GetParam().nom << " at " << fExacte << " Hz";
    }
    std::cout << GetParam().nom << ": largest gap " << pire << " dB at " << pireF << " Hz" << std::endl;
}

// Frequencies are given as choice indexes and gains in dB, each band at both ends of its gain. The
// last case sets strong gains with eq at 0, so a band left in circuit on one side only would show
// as a gap.
const Cas cas[] = {
    { "plat", {} },
    { "passeHaut50", { { "passeHaut", "1" } } },
    { "passeHaut80", { { "passeHaut", "2" } } },
    { "passeHaut160", { { "passeHaut", "3" } } },
    { "passeHaut300", { { "passeHaut", "4" } } },
    { "grave35plus", { { "freqGrave", "0" }, { "gainGrave", "16" } } },
    { "grave35moins", { { "freqGrave", "0" }, { "gainGrave", "-16" } } },
    { "grave60plus", { { "freqGrave", "1" }, { "gainGrave", "16" } } },
    { "grave60moins", { { "freqGrave", "1" }, { "gainGrave", "-16" } } },
    { "grave110plus", { { "freqGrave", "2" }, { "gainGrave", "16" } } },
    { "grave110moins", { { "freqGrave", "2" }, { "gainGrave", "-16" } } },
    { "grave220plus", { { "freqGrave", "3" }, { "gainGrave", "16" } } },
    { "grave220moins", { { "freqGrave", "3" }, { "gainGrave", "-16" } } },
    { "medium360plus", { { "freqMedium", "0" }, { "gainMedium", "18" } } },
    { "medium360moins", { { "freqMedium", "0" }, { "gainMedium", "-18" } } },
    { "medium700plus", { { "freqMedium", "1" }, { "gainMedium", "18" } } },
    { "medium700moins", { { "freqMedium", "1" }, { "gainMedium", "-18" } } },
    { "medium1600plus", { { "freqMedium", "2" }, { "gainMedium", "18" } } },
    { "medium1600moins", { { "freqMedium", "2" }, { "gainMedium", "-18" } } },
    { "medium3200plus", { { "freqMedium", "3" }, { "gainMedium", "18" } } },
    { "medium3200moins", { { "freqMedium", "3" }, { "gainMedium", "-18" } } },
    { "medium4800plus", { { "freqMedium", "4" }, { "gainMedium", "18" } } },
    { "medium4800moins", { { "freqMedium", "4" }, { "gainMedium", "-18" } } },
    { "medium7200plus", { { "freqMedium", "5" }, { "gainMedium", "18" } } },
    { "medium7200moins", { { "freqMedium", "5" }, { "gainMedium", "-18" } } },
    { "aiguPlus", { { "gainAigu", "16" } } },
    { "aiguMoins", { { "gainAigu", "-16" } } },
    { "eqHorsCircuit", { { "eq", "0" }, { "passeHaut", "4" }, { "gainGrave", "16" }, { "gainMedium", "-18" }, { "gainAigu", "16" } } },
};

// nom becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P (Reglages, ReponseVst3, testing::ValuesIn (cas),
                          [] (const testing::TestParamInfo<Cas>& i) { return std::string (i.param.nom); });
} // namespace
