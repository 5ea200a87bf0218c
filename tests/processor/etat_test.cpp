/*
 * Saves and restores the processor's state, with blocks taken from getStateInformation or
 * assembled by racine, parametre and blocEtat, and compares the raw parameter values before and
 * after. The tests fix one rule: a doubtful block is refused whole and changes nothing, while an
 * accepted one sets the parameters it carries and puts the missing or unusable ones back to their
 * defaults. The fixture gives each test its own processor, created once the port base is chosen.
 */
#include "processor/ConsoleProcessor.h"
#include "tests/commun/AideReseau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Magic number, length and text, then a zero byte that the length does not count; writeInt is
// little-endian. A negative longueur means the true size. It is 64 bits wide so that 0xFFFFFFFF
// arrives as a positive number and is written as is, which a reader of signed integers sees as -1.
juce::MemoryBlock blocEtat (const std::string& xml, juce::uint32 magique = 0x21324356, juce::int64 longueur = -1)
{
    juce::MemoryOutputStream sortie;
    sortie.writeInt ((int) magique);
    sortie.writeInt ((int) (longueur < 0 ? (juce::int64) xml.size() : longueur));
    sortie.write (xml.data(), xml.size());
    sortie.writeByte (0);
    return sortie.getMemoryBlock();
}

// Nothing is escaped: the tests on entities and character references rely on their text going in
// untouched.
std::string parametre (const char* id, const char* valeur)
{
    return std::string ("<PARAM id=\"") + id + "\" value=\"" + valeur + "\"/>";
}

// A space, not a line break, follows the declaration, as in the blocks the processor saves.
std::string racine (const std::string& interieur, const char* nom = "CONSOLEEQ")
{
    return std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <") + nom + ">" + interieur + "</" + nom + ">";
}

class Etat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        aide::choisirPortBase (21980);
        p = std::make_unique<ConsoleProcessor>();
    }

    float brut (const char* id) const { return p->parametres.getRawParameterValue (id)->load(); }

    void regler (const char* id, float valeur)
    {
        auto* q = p->parametres.getParameter (id);
        // The value is given in the parameter's own unit or index, but the host call takes the 0
        // to 1 scale.
        q->setValueNotifyingHost (q->convertTo0to1 (valeur));
    }

    // In the order of identifiants, so that two snapshots compare element by element.
    std::vector<float> valeurs() const
    {
        std::vector<float> v;
        for (const auto* id : ConsoleProcessor::identifiants)
            v.push_back (brut (id));
        return v;
    }

    void restaurer (const juce::MemoryBlock& b) { p->setStateInformation (b.getData(), (int) b.getSize()); }

    // Every value finite and inside its parameter's range.
    void verifierLegal() const
    {
        for (const auto* id : ConsoleProcessor::identifiants)
        {
            auto* q = p->parametres.getParameter (id);
            const auto& plage = q->getNormalisableRange();
            const float v = brut (id);
            EXPECT_TRUE (std::isfinite (v)) << id;
            EXPECT_GE (v, plage.start) << id;
            EXPECT_LE (v, plage.end) << id;
            EXPECT_TRUE (std::isfinite (q->getValue())) << id;
        }
    }

    std::unique_ptr<ConsoleProcessor> p;
};
} // namespace

TEST_F (Etat, LeBlocDUneInstanceNeuve)
{
    juce::MemoryBlock b;
    p->getStateInformation (b);
    const auto* o = static_cast<const juce::uint8*> (b.getData());
    // Nine bytes are the wrapping alone; a smaller size would also wrap around in the unsigned
    // subtractions below.
    ASSERT_GT (b.getSize(), 9u);
    // 0x21324356 in little-endian order, which reads "VC2!" in ASCII.
    EXPECT_EQ (o[0], 0x56);
    EXPECT_EQ (o[1], 0x43);
    EXPECT_EQ (o[2], 0x32);
    EXPECT_EQ (o[3], 0x21);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (o + 4), (juce::uint32) b.getSize() - 9);
    EXPECT_EQ (o[b.getSize() - 1], 0);

    const std::string xml (reinterpret_cast<const char*> (o + 8), b.getSize() - 9);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ (xml.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CONSOLEEQ>", 0), 0u) << xml;
    EXPECT_EQ (xml.find ('\n'), std::string::npos);
    for (const auto* id : ConsoleProcessor::identifiants)
        EXPECT_NE (xml.find (std::string ("<PARAM id=\"") + id + "\""), std::string::npos) << id;
}

TEST_F (Etat, SauverPuisRestaurerRendLesTreizeValeurs)
{
    const std::pair<const char*, float> reglages[] = {
        { "entree", 1 }, { "gainLigne", 15 }, { "gainMicro", 65 }, { "gainAigu", -7 }, { "freqMedium", 4 },
        { "gainMedium", 9 }, { "freqGrave", 0 }, { "gainGrave", 12 }, { "passeHaut", 3 }, { "eq", 0 },
        { "phase", 1 }, { "autoGain", 0 }, { "sortie", -12.5f },
    };
    for (const auto& [id, v] : reglages)
        regler (id, v);
    juce::MemoryBlock b;
    p->getStateInformation (b);
    const auto attendu = valeurs();

    // A second processor, so that the values can only have come from the block.
    ConsoleProcessor neuf;
    neuf.setStateInformation (b.getData(), (int) b.getSize());
    // Exact equality: the trip through text must not shift even -12.5.
    for (std::size_t i = 0; i < std::size (reglages); ++i)
        EXPECT_EQ (neuf.parametres.getRawParameterValue (reglages[i].first)->load(), reglages[i].second) << reglages[i].first;

    // A fresh instance's block gives the defaults back.
    ConsoleProcessor defauts;
    juce::MemoryBlock d;
    defauts.getStateInformation (d);
    // Loaded into the processor that still holds the changed settings, so the defaults must really
    // overwrite them.
    restaurer (d);
    EXPECT_EQ (brut ("gainMicro"), 40.0f);
    EXPECT_EQ (brut ("freqMedium"), 2.0f);
    EXPECT_EQ (brut ("eq"), 1.0f);
    EXPECT_NE (valeurs(), attendu);
}

TEST_F (Etat, LesBlocsDouteuxSontIgnores)
{
    regler ("gainMicro", 55);
    regler ("sortie", -4);
    const auto avant = valeurs();
    // Valid on its own and asking for 70 where the processor holds 55: a wrongly accepted or
    // half-read block would show in gainMicro.
    const auto bon = racine (parametre ("gainMicro", "70.0"));

    std::string profond;
    // 300,000 characters of elements opened and never closed, which could exhaust the stack of a
    // recursive reader.
    for (int i = 0; i < 100000; ++i)
        profond += "<a>";
    // The entity contains itself twice, so expanding it would never end.
    const std::string entites = "<?xml version=\"1.0\"?><!DOCTYPE CONSOLEEQ [<!ENTITY a \"&a;&a;\">]><CONSOLEEQ>"
                                + parametre ("gainMicro", "&a;") + "</CONSOLEEQ>";

    struct Cas { const char* nom; juce::MemoryBlock bloc; };
    // Most cases carry the valid gainMicro next to their one defect. The numeric reference would
    // decode to "70.0", so an unchanged 55 proves it was refused. The lone byte C3 opens a
    // two-byte UTF-8 sequence that the quote breaks off.
    const Cas cas[] = {
        { "huit octets", juce::MemoryBlock ("VC2!\x05\0\0\0", 8) },
        { "mauvais nombre magique", blocEtat (bon, 0x21324357) },
        { "longueur nulle", blocEtat (bon, 0x21324356, 0) },
        { "longueur negative", blocEtat (bon, 0x21324356, 0xFFFFFFFF) },
        { "pas du XML", blocEtat ("ceci n'est pas du XML") },
        { "une autre racine", blocEtat (racine (parametre ("gainMicro", "70.0"), "AUTRE")) },
        { "coupe au milieu", blocEtat (bon.substr (0, bon.size() / 2)) },
        { "UTF-8 invalide", blocEtat (racine (parametre ("gainMicro", "70.0") + "<x a=\"\xC3\"/>")) },
        { "trop gros", blocEtat (racine (parametre ("gainMicro", "70.0") + std::string (70000, ' '))) },
        { "imbrication profonde", blocEtat (racine (profond)) },
        { "entites", blocEtat (entites) },
        { "commentaire", blocEtat (racine ("<!-- -->" + parametre ("gainMicro", "70.0"))) },
        { "instruction dans un element", blocEtat (racine (parametre ("gainMicro", "70.0") + "<?x?>y")) },
        { "deux declarations", blocEtat ("<?xml version=\"1.0\"?>" + racine (parametre ("gainMicro", "70.0"))) },
        { "reference numerique coupee", blocEtat (racine (parametre ("gainMicro", "70.0") + "&#x")) },
        { "reference numerique", blocEtat (racine (parametre ("gainMicro", "7&#48;.0"))) },
    };
    for (const auto& c : cas)
    {
        restaurer (c.bloc);
        // The cases share one processor with no reset between them, since each must leave the
        // values as they were.
        EXPECT_EQ (valeurs(), avant) << c.nom;
    }
    p->setStateInformation (nullptr, 100);
    EXPECT_EQ (valeurs(), avant);
    verifierLegal();
}

TEST_F (Etat, LesEntitesNommeesSontLues)
{
    // The five entities predefined by XML do not cause a refusal, unlike the numeric references in
    // LesBlocsDouteuxSontIgnores.
    restaurer (blocEtat (racine ("<PARAM id=\"gainMicro\" value=\"70.0\" note=\"&lt;&amp;&gt;&quot;&apos;\"/>")));
    EXPECT_EQ (brut ("gainMicro"), 70.0f);
}

TEST_F (Etat, LesBalisesEnMinusculesSontAcceptees)
{
    const std::string minuscules = "<param id=\"gainMicro\" value=\"70.0\"/>";
    for (const auto& xml : { racine (parametre ("gainMicro", "70.0"), "consoleeq"), racine (minuscules) })
    {
        // Back to 40 on each turn, or the 70 from the first text would let the second pass unread.
        regler ("gainMicro", 40);
        restaurer (blocEtat (xml));
        EXPECT_EQ (brut ("gainMicro"), 70.0f) << xml;
    }
}

TEST_F (Etat, UneLongueurTropGrandeEstCoupeeAuxOctetsPresents)
{
    const auto xml = racine (parametre ("gainMicro", "75.0"));
    // The header promises 1000 bytes more than the text has; the reader makes do with those
    // present.
    restaurer (blocEtat (xml, 0x21324356, (juce::int64) xml.size() + 1000));
    EXPECT_EQ (brut ("gainMicro"), 75.0f);
}

TEST_F (Etat, SeulesLesValeursUtilisablesSontPrises)
{
    // Moved off their defaults so that a return to 0 is visible: gainLigne is missing from the
    // block and gainAigu carries "nan".
    regler ("gainLigne", 10);
    regler ("gainAigu", 3);
    const std::string interieur =
        parametre ("gainMicro", "1000") + parametre ("sortie", "-100") + parametre ("gainAigu", "nan")
        + parametre ("gainGrave", "inf") + parametre ("gainMedium", "abc") + parametre ("freqMedium", "")
        + parametre ("inconnu", "3") + parametre ("passeHaut", "2") + parametre ("passeHaut", "4")
        + parametre ("phase", " 1 ") + "<AUTRE id=\"eq\" value=\"0\"/>" + "<PARAM id=\"autoGain\"/>";
    restaurer (blocEtat (racine (interieur)));

    // Numbers out of range are brought to the nearest end: 1000 becomes 80 and, below, -100
    // becomes -30.
    EXPECT_EQ (brut ("gainMicro"), 80.0f);
    EXPECT_EQ (brut ("sortie"), -30.0f);
    EXPECT_EQ (brut ("gainAigu"), 0.0f);
    EXPECT_EQ (brut ("gainGrave"), 0.0f);
    EXPECT_EQ (brut ("gainMedium"), 0.0f);
    EXPECT_EQ (brut ("freqMedium"), 2.0f);
    // Of two elements for the same parameter the last one wins: 2, then 4.
    EXPECT_EQ (brut ("passeHaut"), 4.0f);
    EXPECT_EQ (brut ("phase"), 1.0f);
    // The 0 offered for eq sits in an AUTRE element, which is not read as a parameter.
    EXPECT_EQ (brut ("eq"), 1.0f);
    EXPECT_EQ (brut ("autoGain"), 1.0f);
    // Missing from the block or unusable: the default, as the framework does.
    EXPECT_EQ (brut ("gainLigne"), 0.0f);
    verifierLegal();

    // The next save carries one element per parameter.
    juce::MemoryBlock b;
    p->getStateInformation (b);
    // The text after the binary wrapping's header, without its final zero.
    const auto xml = juce::String::fromUTF8 (static_cast<const char*> (b.getData()) + 8, (int) b.getSize() - 9);
    EXPECT_GE (xml.indexOf ("passeHaut"), 0);
    // First and last occurrence coincide, so the name is there once although the restored block
    // held it twice.
    EXPECT_EQ (xml.indexOf ("passeHaut"), xml.lastIndexOf ("passeHaut"));
}

TEST_F (Etat, UnBlocCoupeNImporteOuEstIgnore)
{
    regler ("gainMicro", 70);
    juce::MemoryBlock b;
    p->getStateInformation (b);
    const std::string xml (static_cast<const char*> (b.getData()) + 8, b.getSize() - 9);
    regler ("gainMicro", 55);
    regler ("sortie", -4);
    const auto avant = valeurs();

    // Each prefix gets a matching length and final zero, so only the XML is cut, down to the loss
    // of its last character alone.
    for (std::size_t k = 1; k < xml.size(); ++k)
    {
        restaurer (blocEtat (xml.substr (0, k)));
        ASSERT_EQ (valeurs(), avant) << k;
    }
    // The uncut text in the same wrapping is accepted, which shows that the cut caused the
    // refusals.
    restaurer (blocEtat (xml));
    EXPECT_EQ (brut ("gainMicro"), 70.0f);
}
