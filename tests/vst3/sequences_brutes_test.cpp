// Host calls at the edges of the VST3 contract or outside it, made to the
// built Wyx.vst3 through its own interfaces as a host application makes
// them, with nothing of the framework's hosting in between: blocks of a
// negative length, calls out of order or twice, set-ups no host should
// give, odd buffers, buses changed under the plug-in, and all of these at
// random. The plug-in must survive each, and the normal blocks that follow
// (after a normal set-up again where the calls left it set up oddly) must
// give the bits that a fresh instance gives for them. Each instance is
// destroyed while still active and processing.

#include "tools/hote/HoteVst3.h"
#include "tools/hote/ProcessusDirect.h"
#include "tools/hote/Signaux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <limits>

namespace
{
using Bloc = ProcessusDirect::Bloc;
using Points = std::vector<ProcessusDirect::Point>;

struct CasBrut
{
    const char* nom;
    // The set-up the calls follow, with five normal blocks after it; none:
    // the calls follow the loading.
    bool demarre;
    double frequence;
    int maximum;
    // The calls of the case, if any; given a point that moves the output
    // knob, which a refused block carries: the blocks after it must not
    // show it.
    void (*appels) (ProcessusDirect&, const Points& reglage);
    // A normal set-up again before the blocks compared.
    bool reprepare;
    // What the plug-in must answer to the last call, if the contract says.
    const char* reponse;
};

void PrintTo (const CasBrut& cas, std::ostream* sortie) { *sortie << cas.nom; }

constexpr double frequenceNormale = 48000.0;
constexpr int maximumNormal = 512;

// The main buses stereo and on, as a host sets them before activating.
void brancher (ProcessusDirect& p)
{
    p.disposer (2, 2);
    p.activerBus (true, true);
    p.activerBus (false, true);
}

// Four hundred calls drawn at random among set-ups (odd ones too),
// activations, buses switched or arranged and flushes, each followed by a
// block as odd as those below.
void auHasard (ProcessusDirect& p, const Points&)
{
    juce::Random alea (35);
    const auto choisir = [&alea] (const auto& valeurs)
    { return valeurs[(size_t) alea.nextInt ((int) std::size (valeurs))]; };
    const double frequences[] = { 48000.0, 44100.0, 96000.0, 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), 1e-300, 1e300 };
    const int maximums[] = { 512, 64, 4096 };
    const int longueurs[] = { 512, 0, 1, 100, 513, 1030, -1, -512 };
    const int nbBus[] = { 1, 1, 0, 2 };
    const int canaux[] = { 2, 2, 1, 0, 3 };
    const Bloc::Canaux pointeurs[] = { Bloc::Canaux::valides, Bloc::Canaux::valides, Bloc::Canaux::valides,
                                       Bloc::Canaux::tableauNul, Bloc::Canaux::pointeursNuls };
    for (int i = 0; i < 400; ++i)
    {
        switch (alea.nextInt (6))
        {
            case 0: p.installer (choisir (frequences), choisir (maximums), alea.nextInt (8) == 0); break;
            case 1: p.activer (alea.nextBool()); break;
            case 2: p.lancer (alea.nextBool()); break;
            case 3: p.activerBus (alea.nextBool(), alea.nextBool()); break;
            case 4: p.disposer (alea.nextInt (3), alea.nextInt (3)); break;
            default: p.traiter (Bloc { 0, 0, 0 }); break;
        }
        p.traiter (Bloc { choisir (longueurs), choisir (nbBus), choisir (nbBus), choisir (canaux), choisir (pointeurs),
                          alea.nextInt (6) == 0 });
    }
}

class AppelsBrutsVst3 : public testing::TestWithParam<CasBrut>
{
protected:
    void SetUp() override
    {
        juce::AudioBuffer<float> bruit;
        ASSERT_TRUE (signaux::generer ("bruit:-12:1", frequenceNormale, 2, bruit));
        avant.makeCopyOf (bruit);
        avant.setSize (2, 5 * maximumNormal, true);
        apres.setSize (2, 8 * maximumNormal);
        for (int c = 0; c < 2; ++c)
            apres.copyFrom (c, 0, bruit, c, avant.getNumSamples(), apres.getNumSamples());
    }

    std::unique_ptr<HoteVst3> charger()
    {
        juce::String erreur;
        auto hote = HoteVst3::charger (WYX_VST3_CHEMIN, frequenceNormale, maximumNormal, erreur);
        EXPECT_NE (hote, nullptr) << erreur;
        return hote;
    }

    // A host's set-up of the plug-in, every call of which must succeed.
    static void preparer (ProcessusDirect& p, double frequence, int maximum)
    {
        const auto debut = p.journal().size();
        brancher (p);
        p.installer (frequence, maximum);
        p.activer (true);
        p.lancer (true);
        for (auto i = debut; i < p.journal().size(); ++i)
            EXPECT_EQ (ProcessusDirect::nom (p.journal()[i].reponse).toStdString(), "kResultOk")
                << p.journal()[i].appel;
    }

    // The set-up of the case and five normal blocks, if it has them.
    void demarrer (ProcessusDirect& p)
    {
        const auto& cas = GetParam();
        if (! cas.demarre)
            return;
        preparer (p, cas.frequence, cas.maximum);
        juce::AudioBuffer<float> sortie (2, avant.getNumSamples());
        EXPECT_TRUE (p.traiter (avant, sortie, std::vector<int> (5, maximumNormal), {}));
    }

    // The blocks compared, in normal blocks through a plug-in set up normally.
    void finir (ProcessusDirect& p, juce::AudioBuffer<float>& sortie)
    {
        sortie.setSize (2, apres.getNumSamples());
        sortie.clear();
        EXPECT_TRUE (p.traiter (apres, sortie, std::vector<int> (8, maximumNormal), {}));
    }

    // The calls' answers: in full for a few, counted by kind for many.
    static std::string resume (const std::vector<ProcessusDirect::Appel>& journal, size_t debut, size_t fin)
    {
        const bool compter = fin - debut > 12;
        juce::StringArray genres;
        std::vector<int> nombres;
        for (auto i = debut; i < fin; ++i)
        {
            const auto& appel = journal[i];
            const auto genre = (compter ? appel.appel.upToFirstOccurrenceOf ("(", false, false) : appel.appel) + " "
                               + ProcessusDirect::nom (appel.reponse);
            const auto indice = compter ? genres.indexOf (genre) : -1;
            if (indice >= 0)
                ++nombres[(size_t) indice];
            else
            {
                genres.add (genre);
                nombres.push_back (1);
            }
        }
        for (int i = 0; i < genres.size(); ++i)
            if (nombres[(size_t) i] > 1)
                genres.set (i, genres[i] + " x" + juce::String (nombres[(size_t) i]));
        return genres.joinIntoString (", ").toStdString();
    }

    juce::AudioBuffer<float> avant, apres;
};

TEST_P (AppelsBrutsVst3, SurvitEtLesBlocsSuivantsOntLesBitsDUneInstanceNeuve)
{
    const auto& cas = GetParam();
    juce::AudioBuffer<float> obtenue, attendue;
    std::string appels;
    {
        auto hote = charger();
        ASSERT_NE (hote, nullptr);
        ProcessusDirect p (*hote->instance);
        ASSERT_TRUE (p.ouvert());
        demarrer (p);
        const auto debut = p.journal().size();
        if (cas.appels != nullptr)
            cas.appels (p, { { ProcessusDirect::numero (*hote->parametre ("sortie")), 0, 0.9 } });
        appels = resume (p.journal(), debut, p.journal().size());
        if (cas.reponse != nullptr)
        {
            ASSERT_GT (p.journal().size(), debut);
            EXPECT_EQ (ProcessusDirect::nom (p.journal().back().reponse).toStdString(), cas.reponse);
        }
        if (cas.reprepare)
        {
            p.lancer (false);
            p.activer (false);
            preparer (p, frequenceNormale, maximumNormal);
        }
        finir (p, obtenue);
    }
    {
        auto hote = charger();
        ASSERT_NE (hote, nullptr);
        ProcessusDirect p (*hote->instance);
        if (cas.reprepare)
            preparer (p, frequenceNormale, maximumNormal);
        else
            demarrer (p);
        finir (p, attendue);
    }
    ASSERT_GT (signaux::efficace (attendue), 0.01f);

    int differents = 0;
    for (int c = 0; c < 2; ++c)
        differents += std::memcmp (obtenue.getReadPointer (c), attendue.getReadPointer (c),
                                   sizeof (float) * (size_t) apres.getNumSamples())
                      != 0;
    std::cout << cas.nom << ": " << (appels.empty() ? "no call" : appels) << "; survived; the next "
              << apres.getNumSamples() << " samples " << (differents == 0 ? "bit for bit equal" : "DIFFER")
              << std::endl;
    EXPECT_EQ (differents, 0);
}

const CasBrut casBruts[] = {
    // Negative lengths, with a parameter change and, for the last, no buses.
    { "blocNegatif", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points& r) { p.traiter (Bloc { -1 }, r); }, false, "kInvalidArgument" },
    { "blocLePlusNegatif", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points& r) { p.traiter (Bloc { std::numeric_limits<int>::min() }, r); }, false,
      "kInvalidArgument" },
    { "blocNegatifSansBus", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points& r) { p.traiter (Bloc { -512, 0, 0 }, r); }, false, "kInvalidArgument" },
    // A call that only flushes parameters, here none.
    { "vidage", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&) { p.traiter (Bloc { 0, 0, 0 }); }, false, "kResultOk" },
    // Calls out of order or twice.
    { "blocAvantActivation", false, 0.0, 0,
      [] (ProcessusDirect& p, const Points&)
      {
          brancher (p);
          p.installer (frequenceNormale, maximumNormal);
          p.traiter (Bloc {});
      },
      true, nullptr },
    { "setProcessingAvantActivation", false, 0.0, 0,
      [] (ProcessusDirect& p, const Points&)
      {
          brancher (p);
          p.installer (frequenceNormale, maximumNormal);
          p.lancer (true);
          p.activer (true);
          p.traiter (Bloc {});
      },
      true, nullptr },
    { "appelsEnDouble", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&)
      {
          p.activer (true);
          p.activer (true);
          p.lancer (true);
          p.lancer (true);
          p.traiter (Bloc {});
      },
      true, nullptr },
    { "blocApresDesactivation", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&)
      {
          p.lancer (false);
          p.activer (false);
          p.traiter (Bloc {});
      },
      true, nullptr },
    // Set up again while active.
    { "setupPlusGrandActif", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&)
      {
          p.installer (frequenceNormale, 4096);
          p.traiter (Bloc { 4096 });
      },
      true, nullptr },
    { "setupPlusPetitActif", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&)
      {
          p.installer (frequenceNormale, 64);
          p.traiter (Bloc {});
      },
      true, nullptr },
    // Set-ups no host should give, five blocks processed in each.
    { "maximumNul", true, frequenceNormale, 0, nullptr, true, nullptr },
    { "maximumNegatif", true, frequenceNormale, -5, nullptr, true, nullptr },
    { "maximum16M", true, frequenceNormale, 1 << 24, nullptr, true, nullptr },
    { "frequenceNulle", true, 0.0, maximumNormal, nullptr, true, nullptr },
    { "frequenceNegative", true, -frequenceNormale, maximumNormal, nullptr, true, nullptr },
    { "frequenceNaN", true, std::numeric_limits<double>::quiet_NaN(), maximumNormal, nullptr, true, nullptr },
    { "frequenceInfinie", true, std::numeric_limits<double>::infinity(), maximumNormal, nullptr, true, nullptr },
    { "frequenceMoinsInfinie", true, -std::numeric_limits<double>::infinity(), maximumNormal, nullptr, true, nullptr },
    { "frequence1em300", true, 1e-300, maximumNormal, nullptr, true, nullptr },
    { "frequence1e300", true, 1e300, maximumNormal, nullptr, true, nullptr },
    // Odd buffers.
    { "sansTableauDeCanaux", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&) { p.traiter (Bloc { 512, 1, 1, 2, Bloc::Canaux::tableauNul }); }, true,
      nullptr },
    { "canauxNuls", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&) { p.traiter (Bloc { 512, 1, 1, 2, Bloc::Canaux::pointeursNuls }); }, true,
      nullptr },
    { "sansBusDeSortie", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&) { p.traiter (Bloc { 512, 1, 0 }); }, true, nullptr },
    { "moinsDeCanauxQueLaDisposition", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&) { p.traiter (Bloc { 512, 1, 1, 1 }); }, true, nullptr },
    { "donnees64BitsApresUnReglage32", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&) { p.traiter (Bloc { 512, 1, 1, 2, Bloc::Canaux::valides, true }); }, true,
      nullptr },
    // Buses changed under the plug-in, active or set up.
    { "dispositionChangeeActif", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&)
      {
          p.disposer (1, 1);
          p.traiter (Bloc { 512, 1, 1, 1 });
      },
      true, nullptr },
    { "dispositionChangeeApresReglage", false, 0.0, 0,
      [] (ProcessusDirect& p, const Points&)
      {
          p.disposer (1, 1);
          p.installer (frequenceNormale, maximumNormal);
          p.disposer (2, 2);
          p.traiter (Bloc {});
      },
      true, nullptr },
    { "busCoupesPuisRemis", true, frequenceNormale, maximumNormal,
      [] (ProcessusDirect& p, const Points&)
      {
          p.activerBus (true, false);
          p.activerBus (false, false);
          p.traiter (Bloc {});
          p.activerBus (true, true);
          p.activerBus (false, true);
          p.traiter (Bloc {});
      },
      true, nullptr },
    { "auHasard", true, frequenceNormale, maximumNormal, auHasard, true, nullptr },
};

INSTANTIATE_TEST_SUITE_P (Vst3, AppelsBrutsVst3, testing::ValuesIn (casBruts),
                          [] (const testing::TestParamInfo<CasBrut>& i) { return std::string (i.param.nom); });
} // namespace
