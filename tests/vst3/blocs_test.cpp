// Blocks longer than the host set the plug-in up for, as hosts hand them
// over at times (offline renders, a first block after a change). The built
// Wyx.vst3's own process function is called directly, so that nothing of
// the framework's hosting cuts or refuses such a block on its way; the
// output must be the bits that the same samples give in blocks within the
// maximum, cut as the host should have cut them, automation included.

#include "tools/hote/HoteVst3.h"
#include "tools/hote/ProcessusDirect.h"
#include "tools/hote/Signaux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace
{
struct CasBlocs
{
    const char* nom;
    int maximum; // what the host prepares the plug-in for; 0: never prepared
    int bloc;    // what it then hands over
};

void PrintTo (const CasBlocs& cas, std::ostream* sortie) { *sortie << cas.nom; }

// What the framework's hosting sets a plug-in up for when it loads it.
constexpr int maximumAuChargement = 1024;
constexpr double frequence = 48000.0;

class BlocsTropLongsVst3 : public testing::TestWithParam<CasBlocs>
{
protected:
    void SetUp() override
    {
        const auto& cas = GetParam();
        maximum = cas.maximum > 0 ? cas.maximum : maximumAuChargement;

        // At least three blocks and 9000 samples, then a shorter block, and
        // a call with no samples after the first.
        const int nbBlocs = juce::jmax (3, 9000 / cas.bloc);
        blocs.assign ((size_t) nbBlocs, cas.bloc);
        blocs.push_back (cas.bloc / 2 + 3);
        blocs.insert (blocs.begin() + 1, 0);
        for (const int n : blocs)
            longueur += n;
        for (const int n : blocs)
        {
            int debut = 0;
            do
                coupes.push_back (juce::jmin (maximum, n - debut));
            while ((debut += maximum) < n);
        }

        ASSERT_TRUE (signaux::generer ("bruit:-12:1", frequence, 2, entree));
        entree.setSize (2, longueur, true);
    }

    // A fresh instance, prepared as the case says, given the signal in these
    // blocks with the same automation.
    void jouer (const std::vector<int>& lesBlocs, juce::AudioBuffer<float>& sortie)
    {
        juce::String erreur;
        auto hote = HoteVst3::charger (WYX_VST3_CHEMIN, frequence, maximum, erreur);
        ASSERT_NE (hote, nullptr) << erreur;
        if (GetParam().maximum > 0)
        {
            ASSERT_TRUE (hote->preparer (frequence, maximum, 2));
        }

        ProcessusDirect processus (*hote->instance);
        ASSERT_TRUE (processus.ouvert());
        sortie.setSize (2, longueur);
        sortie.clear();
        ASSERT_TRUE (processus.traiter (entree, sortie, lesBlocs, automation (*hote)));
    }

    // The microphone input and a high-pass filter from the start, three
    // knobs moving all along at intervals that fall anywhere in the blocks,
    // and the host's bypass on for a fifth of the signal.
    std::vector<ProcessusDirect::Point> automation (const HoteVst3& hote) const
    {
        const auto numero = [&hote] (const char* nom) { return ProcessusDirect::numero (*hote.parametre (nom)); };
        std::vector<ProcessusDirect::Point> points { { numero ("entree"), 0, 1.0 }, { numero ("passeHaut"), 0, 0.5 } };
        juce::Random alea (3);
        const std::pair<const char*, int> boutons[] = { { "gainMicro", 173 }, { "gainMedium", 251 }, { "sortie", 389 } };
        for (const auto& [nom, pas] : boutons)
            for (int position = 0; position < longueur; position += pas)
                points.push_back ({ numero (nom), position, 0.2 + 0.6 * alea.nextDouble() });
        const auto contournement = ProcessusDirect::numero (*hote.instance->getBypassParameter());
        points.push_back ({ contournement, 2 * longueur / 5 + 7, 1.0 });
        points.push_back ({ contournement, 3 * longueur / 5 + 11, 0.0 });
        return points;
    }

    int maximum = 0, longueur = 0;
    // The blocks the host hands over, and the same cut within the maximum.
    std::vector<int> blocs, coupes;
    juce::AudioBuffer<float> entree;
};

TEST_P (BlocsTropLongsVst3, MemesBitsQueDansDesBlocsPrepares)
{
    juce::AudioBuffer<float> attendue, obtenue;
    jouer (coupes, attendue);
    ASSERT_FALSE (HasFatalFailure());
    // Never prepared, the plug-in's buses are not active and it gives silence.
    if (GetParam().maximum > 0)
    {
        ASSERT_GT (signaux::efficace (attendue), 0.01f);
    }
    jouer (blocs, obtenue);
    ASSERT_FALSE (HasFatalFailure());

    int differents = 0, premier = -1;
    float ecart = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < longueur; ++i)
            if (std::memcmp (attendue.getReadPointer (c, i), obtenue.getReadPointer (c, i), sizeof (float)) != 0)
            {
                ++differents;
                premier = premier < 0 ? i : juce::jmin (premier, i);
                ecart = std::fmax (ecart, std::fabs (attendue.getSample (c, i) - obtenue.getSample (c, i)));
            }
    std::cout << GetParam().nom << ": " << blocs.size() << " calls of up to " << GetParam().bloc << " samples against "
              << coupes.size() << " of up to " << maximum << ", " << differents << " of " << 2 * longueur
              << " samples differ, by up to " << ecart << std::endl;
    EXPECT_EQ (differents, 0) << "first at sample " << premier;
}

const CasBlocs casBlocs[] = {
    { "prepare512bloc513", 512, 513 },   { "prepare512bloc600", 512, 600 },
    { "prepare512bloc1025", 512, 1025 }, { "prepare512bloc2048", 512, 2048 },
    { "prepare32bloc64", 32, 64 },       { "prepare4096bloc8192", 4096, 8192 },
    { "jamaisPrepareBloc2048", 0, 2048 },
};

INSTANTIATE_TEST_SUITE_P (Vst3, BlocsTropLongsVst3, testing::ValuesIn (casBlocs),
                          [] (const testing::TestParamInfo<CasBlocs>& i) { return std::string (i.param.nom); });
} // namespace
