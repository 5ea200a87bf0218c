// The editor of the built Wyx.vst3 opened by the view host (tools/vue), which
// drives it straight through the VST3 interfaces as hosts that are not built
// on the framework do: it closes the view after clearing its frame, and on
// Linux offers a run loop that takes a handler off one (descriptor, handler)
// pair at a time, or all of them, and fails on any call that would reach a
// handler the plug-in gave up.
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
                          [] (const auto& info) { return std::string (info.param.nom); });
} // namespace
