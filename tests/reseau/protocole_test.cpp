/*
 * Pins down what goes over the wire and what is accepted from it: the exact bytes of a frame, the
 * JSON text written for objects, strings and numbers, and the inputs the reader refuses. Most
 * checks compare whole texts, so a change in spacing, key order or number form fails here. Refused
 * JSON comes back as a void value rather than as a partial object. The last tests cover the choice
 * of port, from the text of a setting to the successive ports tried.
 */
#include "processor/Textes.h"
#include "reseau/Protocole.h"
#include "reseau/Trames.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace morvane::reseau;

namespace
{
// Takes the size from the block instead of looking for a terminator, so null bytes survive the
// conversion.
std::string octets (const juce::MemoryBlock& b)
{
    return { static_cast<const char*> (b.getData()), b.getSize() };
}

juce::MemoryBlock bloc (const std::string& s)
{
    return { s.data(), s.size() };
}
} // namespace

TEST (Protocole, LaTrameDeBienvenueFaitVingtNeufOctets)
{
    // The length field 15 00 00 00 is 0x15 with the low byte first, so 21 bytes of JSON follow the
    // 8 header bytes, 29 in all.
    const auto trame = composerTrame (ecrireJson (construireObjet ({ { "type", "bienvenue" } })));
    const std::vector<juce::uint8> attendu = { 0x56, 0x52, 0x4F, 0x4D, 0x15, 0x00, 0x00, 0x00, 0x7B, 0x22,
                                               0x74, 0x79, 0x70, 0x65, 0x22, 0x3A, 0x20, 0x22, 0x62, 0x69,
                                               0x65, 0x6E, 0x76, 0x65, 0x6E, 0x75, 0x65, 0x22, 0x7D };
    // Must stop the test on a size mismatch, or memcmp could read past the shorter buffer.
    ASSERT_EQ (trame.getSize(), attendu.size());
    EXPECT_EQ (std::memcmp (trame.getData(), attendu.data(), attendu.size()), 0);
}

TEST (Protocole, LesClesGardentLOrdreDInsertion)
{
    // The keys are deliberately out of alphabetical order, so a writer that sorted them would
    // fail.
    const auto o = construireObjet ({ { "type", "mesures" }, { "zeta", 1 }, { "alpha", true }, { "vide", juce::Array<juce::var>() } });
    EXPECT_EQ (octets (ecrireJson (o)), R"({"type": "mesures", "zeta": 1, "alpha": true, "vide": []})");

    juce::Array<juce::var> liste { 1, "deux", juce::var() };
    EXPECT_EQ (octets (ecrireJson (construireObjet ({ { "l", liste }, { "o", construireObjet ({}) } }))),
               R"({"l": [1, "deux", null], "o": {}})");
}

TEST (Protocole, LesTextesPartentEnUtf8Simple)
{
    // "Basse é → −3" : é = C3 A9, → = E2 86 92, − (U+2212) = E2 88 92.
    const auto o = construireObjet ({ { "piste", texteUtf8 ("Basse \xC3\xA9 \xE2\x86\x92 \xE2\x88\x92" "3") } });
    // The literal is split before the 3 because a hexadecimal escape takes every hex digit that
    // follows, and \x92 would swallow it.
    EXPECT_EQ (octets (ecrireJson (o)), "{\"piste\": \"Basse \xC3\xA9 \xE2\x86\x92 \xE2\x88\x92" "3\"}");

    const auto emoji = construireObjet ({ { "p", texteUtf8 ("\xF0\x9F\x8E\xB8") } });
    EXPECT_EQ (octets (ecrireJson (emoji)), "{\"p\": \"\xF0\x9F\x8E\xB8\"}");
}

TEST (Protocole, LesCaracteresDeControleSontEchappesCommeLeVeutJson)
{
    const juce::String t = juce::String ("a\"b\\c/") + juce::String::charToString (7) + "\b\f\n\r\t"
                           + juce::String::charToString (0x1f) + juce::String::charToString (0x7f);
    EXPECT_EQ (octets (ecrireJson (t)), "\"a\\\"b\\\\c/\\u0007\\b\\f\\n\\r\\t\\u001f\x7f\"");
}

TEST (Protocole, LesNombresSuiventLeRenduDuCadricielAQuinzeDecimalesAuPlus)
{
    struct Cas { double x; const char* texte; };
    // A whole double keeps ".0", which tells it from an integer. Rounding is to 15 places after
    // the point, not 15 significant digits: 0.000012345678901234567 keeps only eleven digits after
    // its four zeros. JSON has no form for NaN or infinity, so both become null.
    const Cas cas[] = {
        { 0.0, "0.0" }, { 40.0, "40.0" }, { -150.0, "-150.0" }, { 0.5, "0.5" },
        { (double) (1.0f / 3.0f), "0.333333343267441" }, { 2.0 / 3.0, "0.666666666666667" },
        { -6.020599913279624, "-6.020599913279624" }, { 1.0e7, "1.0e7" }, { 1.0e-6, "1.0e-6" },
        { 12345678901.0, "1.2345678901e10" }, { 0.000012345678901234567, "0.000012345678901" },
        { std::numeric_limits<double>::quiet_NaN(), "null" }, { std::numeric_limits<double>::infinity(), "null" },
    };
    for (const auto& c : cas)
        EXPECT_EQ (octets (ecrireJson (c.x)), c.texte) << c.x;

    EXPECT_EQ (octets (ecrireJson (2147483647)), "2147483647");
    EXPECT_EQ (octets (ecrireJson ((juce::int64) -5000000000)), "-5000000000");
}

TEST (Protocole, AuDelaDeUnLesNombresSontCeuxDuCadriciel)
{
    // Where the framework's own writer needs no more than 15 decimals, both
    // renderings agree digit for digit.
    juce::Random r (1234);
    // The fixed seed gives the same 20000 values on each run, with magnitudes from 1e-20 up to
    // 1e20 and either sign.
    for (int i = 0; i < 20000; ++i)
    {
        const double e = r.nextDouble() * 40.0 - 20.0;
        const double x = (r.nextBool() ? -1.0 : 1.0) * std::pow (10.0, e);
        // Between 1e-5 and 1, leading zeros use up part of the 15 decimals, so the two writers may
        // rightly differ.
        if (std::abs (x) < 1.0 && std::abs (x) > 1.0e-5)
            continue;
        ASSERT_EQ (texteJson (x), juce::JSON::toString (x, true)) << x;
    }
}

TEST (Protocole, LireJsonNAccepteQuUnObjet)
{
    const auto o = lireJson (bloc (R"( {"type": "regler", "parametre": "gainMicro", "brut": 42} )"));
    ASSERT_TRUE (o.isObject());
    EXPECT_EQ (typeMessage (o), "regler");
    EXPECT_EQ ((int) o["brut"], 42);

    // Besides other top-level types and broken syntax, this holds malformed UTF-8 (a stray
    // continuation byte, a cut sequence, an encoded surrogate, an overlong form) and numbers with
    // too many digits. The 19-digit integer is refused, whereas the 18-digit one below is
    // accepted.
    const char* refuses[] = {
        "", "[]", R"([{"type": "regler"}])", "42", "\"regler\"", "null", "{", "{\"type\": }", "{\"a\": 1} \x80",
        "{\"a\": \"\xC3\"}", "{\"a\": \"\xED\xA0\x80\"}", "{\"a\": \"\xC0\xAF\"}",
        "{\"a\": 1234567890123456789}", "{\"a\": 1e1234567890}", "{\"a\": -}", "{\"a\": -x}",
    };
    for (const auto* t : refuses)
        EXPECT_TRUE (lireJson (bloc (t)).isVoid()) << t;

    // The explicit length keeps the bytes after the embedded null; building from a plain C string
    // would stop there.
    EXPECT_TRUE (lireJson (bloc (std::string ("{\"a\": \"x\0y\"}", 13))).isVoid());
    EXPECT_TRUE (typeMessage (juce::var()).isEmpty());

    const auto nombres = lireJson (bloc (R"({"a": 123456789012345678, "b": 0.12345678901234567890123, "c": -1.5e-300})"));
    ASSERT_TRUE (nombres.isObject());
    EXPECT_DOUBLE_EQ ((double) nombres["c"], -1.5e-300);
}

TEST (Protocole, LaProfondeurEstBorneeAvantLAnalyse)
{
    // Builds n nested objects, the innermost holding the given text: n = 3 with an empty text
    // gives {"a": {"a": {}}}.
    auto imbrique = [] (int n, const std::string& interieur)
    {
        std::string s;
        for (int i = 1; i < n; ++i)
            s += "{\"a\": ";
        s += "{" + interieur + "}";
        for (int i = 1; i < n; ++i)
            s += "}";
        return s;
    };
    EXPECT_TRUE (lireJson (bloc (imbrique (profondeurJsonMax, ""))).isObject());
    EXPECT_TRUE (lireJson (bloc (imbrique (profondeurJsonMax + 1, ""))).isVoid());
    // A recursive parser could exhaust the stack on this input, hence a depth check that runs
    // before parsing.
    EXPECT_TRUE (lireJson (bloc ("{\"a\": " + std::string (100000, '[') + std::string (100000, ']') + "}")).isVoid());

    // Brackets inside strings, in either quote, are text.
    EXPECT_TRUE (lireJson (bloc ("{\"a\": \"" + std::string (100, '[') + "\", \"b\": '" + std::string (100, '{') + "'}")).isObject());
    // A quote escaped inside a string does not end it.
    EXPECT_TRUE (lireJson (bloc ("{\"a\": \"\\\"" + std::string (100, '[') + "\"}")).isObject());
}

TEST (Protocole, UnTexteEcritSeRelitALIdentique)
{
    const auto o = construireObjet ({ { "type", "piste" }, { "piste", texteUtf8 ("\xC3\xA9\xE2\x86\x92\"\\\n") }, { "x", -0.25 } });
    const auto relu = lireJson (ecrireJson (o));
    // Comparing the rendered texts also covers key order and number form.
    EXPECT_EQ (texteJson (relu), texteJson (o));
}

TEST (Protocole, PortDeBase)
{
    struct Cas { const char* texte; int port; };
    // Anything up to 1024, or without a leading number, falls back to 47860. Leading blanks and a
    // plus sign are accepted and trailing text is ignored. Huge numbers saturate instead of
    // wrapping, and 70000 passes here because the upper bound is applied by portEssai.
    const Cas cas[] = {
        { nullptr, 47860 }, { "", 47860 }, { "abc", 47860 }, { "0", 47860 }, { "-3", 47860 }, { "1024", 47860 },
        { "1025", 1025 }, { "50000x", 50000 }, { "  \t+50010", 50010 }, { "70000", 70000 },
        { "99999999999999999999999", std::numeric_limits<int>::max() }, { "-99999999999999999999", 47860 },
    };
    for (const auto& c : cas)
        EXPECT_EQ (portDepuisTexte (c.texte), c.port) << (c.texte != nullptr ? c.texte : "(absent)");
}

TEST (Protocole, AucunPortAuDelaDe65535NEstEssaye)
{
    EXPECT_EQ (portEssai (47860, 5), 47865);
    // 65531 + 4 is exactly 65535, the last valid port; one more step gives 0, meaning no port to
    // try. The sum must not overflow even from the largest int.
    EXPECT_EQ (portEssai (65531, 4), 65535);
    EXPECT_EQ (portEssai (65531, 5), 0);
    EXPECT_EQ (portEssai (70000, 0), 0);
    EXPECT_EQ (portEssai (std::numeric_limits<int>::max(), 5), 0);
}

TEST (Protocole, LePortDeBaseEstLuUneSeuleFois)
{
    aide::definirVariable ("MORVANE_PORT_ESSAI", "23000");
    const int premier = portBase();
    aide::definirVariable ("MORVANE_PORT_ESSAI", "23100");
    // Compared with the first result rather than with 23000, since another test in the same
    // process may have caused the reading earlier.
    EXPECT_EQ (portBase(), premier);
}
