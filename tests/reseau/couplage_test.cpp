/*
 * Checks how a ConsoleProcessor's parameters are listed, read and set through its network member,
 * without any connection. JSON text is parsed and handed straight to the member's message handler,
 * or the member's two setters are called directly; the effect is then read back from the parameter
 * tree in real units. A listener on the processor counts gesture starts, value changes and gesture
 * ends, so a test can tell a refused message from one that set the same value again. Each test
 * gets a new processor, so expected values start from the defaults, such as 40 for gainMicro.
 */
#include "processor/ConsoleProcessor.h"
#include "reseau/Protocole.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvane::reseau;

namespace
{
class Couplage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nothing listens there: the member searches in vain all along.
        aide::choisirPortBase (21990);
        // Built only after the port base is chosen, so that the member's search uses that base
        // from the start.
        p = std::make_unique<ConsoleProcessor>();
        p->addListener (&gestes);
    }

    // The processor keeps a plain pointer to the listener, and gestes, declared after p, is
    // destroyed before it. Removing it here keeps the processor from calling a dead listener
    // during its own destruction.
    void TearDown() override { p->removeListener (&gestes); }

    // Gives the value in the parameter's own units, not the host's 0 to 1. The id must exist: JUCE
    // returns a null pointer for an unknown one, and it is dereferenced here.
    float brut (const char* id) const { return p->parametres.getRawParameterValue (id)->load(); }

    void recevoir (const std::string& json)
    {
        // Runs on the test's own thread, so the effect can be checked as soon as this returns.
        p->membre.traiterMessage (lireJson ({ json.data(), json.size() }));
    }

    juce::var entree (const char* id) const
    {
        // Held in a named variable because getArray points into it; a temporary would be gone
        // before the loop ran.
        const auto liste = p->membre.lireParametres();
        for (const auto& e : *liste.getArray())
            if (e["id"].toString() == id)
                return e;
        // An unknown id gives a void var, whose fields read as empty text or 0, so a comparison
        // fails rather than crashes.
        return {};
    }

    std::unique_ptr<ConsoleProcessor> p;
    aide::Gestes gestes;
};
} // namespace

TEST_F (Couplage, LaListeDUneInstanceNeuve)
{
    const auto liste = p->membre.lireParametres();
    // Fatal on purpose: the loop below indexes all 13 entries. It also fixes their order, which
    // must follow identifiants.
    ASSERT_EQ (liste.size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (liste[i]["id"].toString(), ConsoleProcessor::identifiants[i]);

    // The range is 20 to 80, so 40 normalises to (40 - 20) / 60 = 1/3. The digits after 0.3333333
    // come from a float widened to double before it is written.
    EXPECT_EQ (texteJson (entree ("gainMicro")),
               R"({"id": "gainMicro", "nom": "Mic Gain", "valeur": 0.333333343267441, "brut": 40.0, "texte": "+40 dB", "pas": 2147483647})");
    EXPECT_EQ (texteJson (entree ("entree")),
               R"({"id": "entree", "nom": "Mic / Line", "valeur": 0.0, "brut": 0.0, "texte": "Line", "pas": 2})");
    EXPECT_EQ (entree ("sortie")["texte"].toString(), "0.0 dB");
    EXPECT_EQ ((int) entree ("freqMedium")["pas"], 6);
    EXPECT_EQ ((int) entree ("freqGrave")["pas"], 4);
    EXPECT_EQ ((int) entree ("passeHaut")["pas"], 5);
    EXPECT_EQ ((int) entree ("eq")["pas"], 2);
}

TEST_F (Couplage, ReglerBrutLimiteEtArrondit)
{
    struct Cas { const char* id; float v, attendu; };
    // gainMicro moves in steps of 5 between 20 and 80: 42 falls to 40, 43 rises to 45, 1000 stops
    // at 80 and -5 at 20. Switches and lists round to the nearest whole index, so 2.4 gives 2 and
    // 0.7 gives 1.
    const Cas cas[] = {
        { "gainMicro", 42.0f, 40.0f }, { "gainMicro", 43.0f, 45.0f }, { "gainMicro", 1000.0f, 80.0f },
        { "gainMicro", -5.0f, 20.0f }, { "freqMedium", 2.4f, 2.0f }, { "eq", 0.7f, 1.0f }, { "eq", 0.2f, 0.0f },
    };
    for (const auto& c : cas)
    {
        p->membre.reglerBrut (c.id, c.v);
        EXPECT_EQ (brut (c.id), c.attendu) << c.id << " " << c.v;
    }
    // Still at index 2 from the loop above; the text shows the choice's label, not its index.
    EXPECT_EQ (entree ("freqMedium")["texte"].toString(), "1.6 kHz");
}

TEST_F (Couplage, ReglerNormaliseLimiteAZeroUn)
{
    // The limit applies before the conversion to units: 1.5 becomes 1, the top of -30 to 10, and
    // -0.2 becomes 0, the bottom.
    p->membre.reglerNormalise ("sortie", 1.5f);
    EXPECT_EQ (brut ("sortie"), 10.0f);
    p->membre.reglerNormalise ("sortie", -0.2f);
    EXPECT_EQ (brut ("sortie"), -30.0f);
}

TEST_F (Couplage, ChaqueReglerEstUnGesteComplet)
{
    recevoir (R"({"type": "regler", "parametre": "gainAigu", "brut": 5})");
    EXPECT_EQ (brut ("gainAigu"), 5.0f);
    EXPECT_EQ (gestes.debuts, 1);
    EXPECT_EQ (gestes.valeurs, 1);
    EXPECT_EQ (gestes.fins, 1);
    EXPECT_EQ (gestes.dernier, 3);

    // The counters add up over the test, so a second full gesture brings each of them to 2. A
    // normalised 1 is the top of the range, 16.
    recevoir (R"({"type": "regler", "parametre": "gainAigu", "valeur": 1})");
    EXPECT_EQ (brut ("gainAigu"), 16.0f);
    EXPECT_EQ (gestes.debuts, 2);
    EXPECT_EQ (gestes.valeurs, 2);
    EXPECT_EQ (gestes.fins, 2);
}

// While the user holds a control (its gesture open), a "regler" on that
// parameter changes nothing and opens no second gesture; the others are
// set, and the held one again once it is let go.
TEST_F (Couplage, UnParametreSousLaMainNEstPasRegle)
{
    auto* aigu = p->parametres.getParameter ("gainAigu");
    aigu->beginChangeGesture();
    // The host-side call takes a normalised value, hence the conversion from 3 in the parameter's
    // units.
    aigu->setValueNotifyingHost (aigu->convertTo0to1 (3.0f));
    // A copy taken after the user's own move, which has already been counted; only what the
    // messages add should show.
    const aide::Gestes avant = gestes;

    recevoir (R"({"type": "regler", "parametre": "gainAigu", "brut": 9})");
    recevoir (R"({"type": "regler", "parametre": "gainAigu", "valeur": 0})");
    EXPECT_EQ (brut ("gainAigu"), 3.0f);
    EXPECT_EQ (gestes.debuts, avant.debuts);
    EXPECT_EQ (gestes.valeurs, avant.valeurs);

    // The refusal is per parameter: gainAigu is still held here, yet gainGrave is set.
    recevoir (R"({"type": "regler", "parametre": "gainGrave", "brut": 4})");
    EXPECT_EQ (brut ("gainGrave"), 4.0f);

    aigu->endChangeGesture();
    recevoir (R"({"type": "regler", "parametre": "gainAigu", "brut": 9})");
    EXPECT_EQ (brut ("gainAigu"), 9.0f);
    // Every gesture opened has been closed: the user's, the one for gainGrave and the last one for
    // gainAigu.
    EXPECT_EQ (gestes.debuts, gestes.fins);
}

TEST_F (Couplage, LectureDeRegler)
{
    struct Cas { const char* json; const char* id; float attendu; };
    // When both are present, brut wins: valeur 1 would have given 80, not 50. Key order does not
    // matter. 1e300 is finite as a double though too large for a float, and is limited to 18. For
    // sortie, 0.25 gives -30 + 0.25 * 40 = -20.
    const Cas cas[] = {
        { R"({"type": "regler", "parametre": "gainMicro", "valeur": 1, "brut": 50})", "gainMicro", 50.0f },
        { R"({"parametre": "gainLigne", "brut": 20, "type": "regler"})", "gainLigne", 20.0f },
        { R"({"type": "regler", "parametre": "gainGrave", "brut": -7})", "gainGrave", -7.0f },
        { R"({"type": "regler", "parametre": "phase", "brut": 1})", "phase", 1.0f },
        { R"({"type": "regler", "parametre": "gainMedium", "brut": 1e300})", "gainMedium", 18.0f },
        { R"({"type": "regler", "parametre": "sortie", "valeur": 0.25})", "sortie", -20.0f },
        { R"({"type": "regler", "parametre": "gainAigu", "brut": -2.0e0})", "gainAigu", -2.0f },
    };
    for (const auto& c : cas)
    {
        recevoir (c.json);
        EXPECT_EQ (brut (c.id), c.attendu) << c.json;
    }
}

TEST_F (Couplage, UnReglerDouteuxNeChangeRien)
{
    // A lenient reading would move gainMicro off 40: true taken as a valeur of 1 gives 80, and
    // text taken as a brut of 0 gives 20. A brut that is present but not a number does not fall
    // back to valeur. Type and parameter names are case-sensitive, and the message must be an
    // object, not an array holding one.
    const char* refuses[] = {
        R"({"type": "regler", "parametre": "gainMicro", "brut": "nan"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "NaN"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "inf"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "-inf"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": 1e999})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": "nan"})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": "-Infinity"})",
        // Only a present JSON number is a value.
        R"({"type": "regler", "parametre": "gainMicro"})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": null})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": "abc"})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": "0.5"})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": [1]})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": {}})",
        R"({"type": "regler", "parametre": "gainMicro", "valeur": true})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": null})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": false})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": true})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": []})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": {}})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "0x10"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "12abc"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": "60"})",
        R"({"type": "regler", "parametre": "gainMicro", "brut": null, "valeur": 1})",
        R"({"type": "regler", "parametre": "", "brut": 60})",
        R"({"type": "regler", "brut": 60})",
        R"({"type": "regler", "parametre": "Gainmicro", "brut": 60})",
        R"({"type": "regler", "parametre": "inconnu", "valeur": 0.5})",
        R"({"type": "Regler", "parametre": "gainMicro", "brut": 60})",
        R"([{"type": "regler", "parametre": "gainMicro", "brut": 60}])",
        R"({"type": "bienvenue", "parametre": "gainMicro", "brut": 60})",
    };
    for (const auto* json : refuses)
    {
        recevoir (json);
        EXPECT_EQ (brut ("gainMicro"), 40.0f) << json;
    }
    // Refusal comes before any gesture opens, so the host sees nothing at all.
    EXPECT_EQ (gestes.debuts, 0);
    EXPECT_EQ (gestes.valeurs, 0);

    // The setters themselves refuse what is not a number.
    p->membre.reglerBrut ("gainMicro", std::numeric_limits<float>::quiet_NaN());
    // Infinity is refused outright, not limited to 1 as 1.5 is; limiting it would have set 80.
    p->membre.reglerNormalise ("gainMicro", std::numeric_limits<float>::infinity());
    EXPECT_EQ (brut ("gainMicro"), 40.0f);
    EXPECT_EQ (gestes.debuts, 0);
}

TEST_F (Couplage, SansReglageBrutInstalleValeurNEstPasLue)
{
    // Calling an empty std::function throws, so the handler has to test it first. The presence of
    // brut alone rules out valeur, which would otherwise have set 80.
    p->membre.reglerBrut = nullptr;
    recevoir (R"({"type": "regler", "parametre": "gainMicro", "brut": 60, "valeur": 1})");
    EXPECT_EQ (brut ("gainMicro"), 40.0f);
}

TEST_F (Couplage, LesAutresMessagesVontASurMessage)
{
    juce::StringArray vus;
    p->membre.surMessage = [&vus] (const juce::var& m) { vus.add (typeMessage (m)); };
    recevoir (R"({"type": "bienvenue"})");
    recevoir (R"({"type": "autre"})");
    recevoir ("pas du json");
    // "bienvenue" is not passed on. Text that cannot be parsed still is, as a message whose type
    // is empty, so a callback must accept that.
    EXPECT_EQ (vus, juce::StringArray ({ "autre", "" }));
}

TEST_F (Couplage, LaPisteEstGardeeMemeSansLien)
{
    juce::AudioProcessor::TrackProperties t;
    t.name = "Voix";
    p->updateTrackProperties (t);
    // Properties without a name must not erase the one already kept.
    p->updateTrackProperties ({});
    // The track name is guarded by this mutex, as the member's thread runs alongside the test;
    // connecte is atomic and needs no lock.
    const std::lock_guard<std::mutex> garde (p->membre.verrou);
    EXPECT_EQ (p->membre.piste, "Voix");
    EXPECT_FALSE (p->membre.connecte.load());
}
