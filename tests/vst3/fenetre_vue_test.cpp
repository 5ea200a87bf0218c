// The editor of the built Wyx.vst3 opened by the view host (tools/vue), which
// drives it straight through the VST3 interfaces as hosts that are not built
// on the framework do: it closes the view after clearing its frame, reads the
// interface's resize order literally, and on Linux offers a run loop that
// takes a handler off one (descriptor, handler) pair at a time, or all of
// them, and fails on any call that would reach a handler the plug-in gave up.
#include "tests/vst3/AideFenetre.h"

namespace
{
using fenetre::EnFenetre;

// What the view host said of a run.
struct RunVue
{
    int code;
    juce::StringArray lignes;
    juce::String sortie;
};

RunVue lancerVue (const juce::StringArray& arguments)
{
    juce::StringArray ligne { WYX_VUE_CHEMIN, WYX_VST3_CHEMIN };
    ligne.addArray (arguments);
    fenetre::Programme vue (ligne);
    EXPECT_TRUE (vue.lance());
    // A loaded machine, or Wine, takes its time to start the host and the plug-in.
    const int code = vue.attendreFin (120000);
    return { code, vue.lignes(), vue.sortie() };
}

// The size of the frame and whether the editor filled it, from
// "open <n>: frame <w> x <h>, ...: filled".
struct Cadre
{
    int largeur = 0, hauteur = 0;
    bool rempli = false;
};

std::optional<Cadre> cadre (const RunVue& run, int ouverture)
{
    const auto debut = "open " + juce::String (ouverture) + ": frame ";
    for (const auto& l : run.lignes)
        if (l.startsWith (debut))
        {
            const auto mots = juce::StringArray::fromTokens (l.fromFirstOccurrenceOf (debut, false, false), " ,", "");
            return Cadre { mots[0].getIntValue(), mots[2].getIntValue(), l.endsWith (": filled") };
        }
    return std::nullopt;
}

// How the run loop takes a handler off at one call: its first pair
// (Steinberg's reference host), or all of them (Ardour).
struct Retrait
{
    const char* nom;
    const char* option;
};

void PrintTo (const Retrait& r, std::ostream* flux) { *flux << r.nom; }

class EnFenetreVueReouvertures : public EnFenetre, public testing::WithParamInterface<Retrait>
{
};

// The view closed and opened again five times in one process, then the
// module unloaded: every handler the plug-in registered is taken off with
// its view, whatever a call takes off, and nothing reaches one afterwards.
TEST_P (EnFenetreVueReouvertures, AucunAppelNAtteintUnGestionnaireRetire)
{
    const auto run = lancerVue ({ "--reouvertures", "5", "--retrait", GetParam().option });
    EXPECT_EQ (run.code, 0) << run.sortie;
    EXPECT_TRUE (run.lignes.contains ("closed 6")) << run.sortie;
    EXPECT_TRUE (run.lignes.contains ("faults 0")) << run.sortie;
    for (int n = 1; n <= 6; ++n)
    {
        const auto c = cadre (run, n);
        ASSERT_TRUE (c.has_value()) << run.sortie;
        EXPECT_EQ (c->largeur, 720) << "opening " << n;
        EXPECT_EQ (c->hauteur, 800) << "opening " << n;
        EXPECT_TRUE (c->rempli) << "opening " << n << "\n" << run.sortie;
    }
}

const Retrait retraits[] = { { "UnePaireParAppel", "une" }, { "ToutesAuPremierAppel", "toutes" } };

INSTANTIATE_TEST_SUITE_P (Retraits, EnFenetreVueReouvertures, testing::ValuesIn (retraits),
                          [] (const testing::TestParamInfo<Retrait>& i) { return std::string (i.param.nom); });

#if defined (_WIN32)
// The display's resolution as Windows has it (LogPixels, 96 at 100 %) given
// to the programs started while this lives, and put back afterwards; none
// changes nothing. Wine reads it when a program starts.
class PointsParPouce
{
public:
    explicit PointsParPouce (int dpi) : change (dpi > 0)
    {
        if (! change)
            return;
        if (juce::WindowsRegistry::valueExists (cle))
            avant = juce::WindowsRegistry::getValue (cle).getIntValue();
        juce::WindowsRegistry::setValue (cle, (juce::uint32) dpi);
    }

    ~PointsParPouce()
    {
        if (change && avant.has_value())
            juce::WindowsRegistry::setValue (cle, (juce::uint32) *avant);
        else if (change)
            juce::WindowsRegistry::deleteValue (cle);
    }

private:
    static constexpr const char* cle = "HKEY_CURRENT_USER\\Control Panel\\Desktop\\LogPixels";
    const bool change;
    std::optional<int> avant;
};
#endif

struct Echelle
{
    const char* nom;
    double donnee;   // given to the view with setContentScaleFactor; 0: none
    int dpi;         // the display's on Windows, 0: the session's (96)
    double attendue;
};

void PrintTo (const Echelle& e, std::ostream* flux) { *flux << e.nom; }

class EnFenetreVueEchelle : public EnFenetre, public testing::WithParamInterface<Echelle>
{
};

// The editor at the display's scale: the frame grows to the design's
// 720 x 800 times the scale, and the editor fills it to its right and bottom
// edges.
TEST_P (EnFenetreVueEchelle, LeCadreSuitLEchelleEtLEditeurLeRemplit)
{
    const auto& e = GetParam();
    // A run loop that takes all of a handler's pairs off at one call, which
    // the editor always left clean: this test is about the size alone.
    juce::StringArray arguments { "--retrait", "toutes" };
    if (e.donnee > 0.0)
        arguments.addArray ({ "--echelle", juce::String (e.donnee) });
#if defined (_WIN32)
    const PointsParPouce resolution (e.dpi);
#endif
    const auto run = lancerVue (arguments);
    EXPECT_EQ (run.code, 0) << run.sortie;
    const auto c = cadre (run, 1);
    ASSERT_TRUE (c.has_value()) << run.sortie;
    EXPECT_NEAR (c->largeur, 720.0 * e.attendue, 1.0) << run.sortie;
    EXPECT_NEAR (c->hauteur, 800.0 * e.attendue, 1.0) << run.sortie;
    EXPECT_TRUE (c->rempli) << run.sortie;
}

const Echelle echelles[] = {
    { "A100", 1.0, 0, 1.0 },
    { "A125", 1.25, 0, 1.25 },
    { "A150", 1.5, 0, 1.5 },
    { "A200", 2.0, 0, 2.0 },
#if defined (_WIN32)
    // The framework reads the scale from the display itself there.
    { "Ecran144Dpi", 0.0, 144, 1.5 },
#endif
};

INSTANTIATE_TEST_SUITE_P (Echelles, EnFenetreVueEchelle, testing::ValuesIn (echelles),
                          [] (const testing::TestParamInfo<Echelle>& i) { return std::string (i.param.nom); });
} // namespace
