// Damaged saved states restored through the built Wyx.vst3, as a host
// restores a session: the framework's wrapper adds its own data after the
// plug-in's (an 8-byte length and "JUCEPrivateData" end the block), and no
// byte of any of it may take the host down. A damaged block is refused (the
// current values stay) or read as far as it is whole.

#include "tests/vst3/PluginCharge.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr const char* identifiantPrive = "JUCEPrivateData";
constexpr size_t tailleIdentifiant = 15;

class EtatAbimeVst3 : public PluginCharge
{
protected:
    void SetUp() override
    {
        PluginCharge::SetUp();
        ASSERT_TRUE (hote->preparer (48000.0, 512, 2));

        // The saved setting, host bypass on.
        ASSERT_TRUE (hote->regler ("gainMicro", "60"));
        ASSERT_TRUE (hote->regler ("sortie", "-3.5"));
        ASSERT_TRUE (hote->regler ("passeHaut", "2"));
        ASSERT_TRUE (hote->contourner (true));
        composant = blocComposant (hote->sauverEtat());
        ASSERT_GT (composant.getSize(), 2 * sizeof (juce::uint64) + tailleIdentifiant);
        ASSERT_EQ (std::memcmp (fin (composant) - tailleIdentifiant, identifiantPrive, tailleIdentifiant), 0);
        sauvees = valeurs();

        // The current setting, different in every one of those.
        ASSERT_TRUE (hote->regler ("gainMicro", "30"));
        ASSERT_TRUE (hote->regler ("sortie", "2"));
        ASSERT_TRUE (hote->regler ("passeHaut", "0"));
        ASSERT_TRUE (hote->contourner (false));
        actuel = blocComposantActuel();
        charger (blocHote (actuel));
        actuelles = valeurs();
        ASSERT_NE (actuelles, sauvees);
    }

    static const char* fin (const juce::MemoryBlock& b) { return static_cast<const char*> (b.getData()) + b.getSize(); }

    // The component's own state inside the host's saved block.
    static juce::MemoryBlock blocComposant (const juce::MemoryBlock& etatHote)
    {
        juce::MemoryBlock b;
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (etatHote.getData(), (int) etatHote.getSize()))
            if (const auto* e = xml->getChildByName ("IComponent"))
                b.fromBase64Encoding (e->getAllSubText());
        return b;
    }

    juce::MemoryBlock blocComposantActuel() { return blocComposant (hote->sauverEtat()); }

    // A host's saved block around a component state, as the hosting writes it.
    static juce::MemoryBlock blocHote (const juce::MemoryBlock& etatComposant)
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (etatComposant.toBase64Encoding());
        juce::MemoryBlock b;
        juce::AudioProcessor::copyXmlToBinary (xml, b);
        return b;
    }

    void charger (const juce::MemoryBlock& etatHote) { hote->chargerEtat (etatHote); }

    std::vector<float> valeurs() const
    {
        std::vector<float> v;
        for (auto* p : hote->instance->getParameters())
            v.push_back (p->getValue());
        return v;
    }

    // The plug-in's own values, without the wrapper's bypass.
    std::vector<float> valeursPlugin() const
    {
        std::vector<float> v;
        for (auto* p : hote->instance->getParameters())
            if (p != hote->instance->getBypassParameter())
                v.push_back (p->getValue());
        return v;
    }

    // The component state with its private length field set to n.
    juce::MemoryBlock avecLongueur (juce::uint64 n) const
    {
        auto b = composant;
        const auto le = juce::ByteOrder::swapIfBigEndian (n);
        std::memcpy (static_cast<char*> (b.getData()) + b.getSize() - tailleIdentifiant - sizeof (le), &le, sizeof (le));
        return b;
    }

    // Restores a damaged component state from the current setting: the host
    // survives, and the plug-in's values are either all the current ones or
    // all the saved ones (the bypass, in the wrapper's data, may be read or
    // not). The current setting is put back after.
    void verifier (const juce::MemoryBlock& etatComposant, const juce::String& cas)
    {
        charger (blocHote (etatComposant));
        const auto v = valeursPlugin();
        EXPECT_TRUE (v == sansContournement (actuelles) || v == sansContournement (sauvees)) << cas.toStdString();
        if (valeurs() != actuelles)
            remettre();
    }

    std::vector<float> sansContournement (std::vector<float> v) const
    {
        const auto& liste = hote->instance->getParameters();
        v.erase (v.begin() + liste.indexOf (hote->instance->getBypassParameter()));
        return v;
    }

    void remettre()
    {
        charger (blocHote (actuel));
        ASSERT_EQ (valeurs(), actuelles);
    }

    juce::uint64 longueurVraie() const
    {
        juce::uint64 n = 0;
        std::memcpy (&n, fin (composant) - tailleIdentifiant - sizeof (n), sizeof (n));
        return juce::ByteOrder::swapIfBigEndian (n);
    }

    juce::MemoryBlock composant, actuel;
    std::vector<float> sauvees, actuelles;
};

TEST_F (EtatAbimeVst3, LeBlocEntierRestaure)
{
    charger (blocHote (composant));
    EXPECT_EQ (valeurs(), sauvees);
    EXPECT_GE (hote->instance->getBypassParameter()->getValue(), 0.5f);
}

// Every length field from 0 to beyond the block, and the extremes: only the
// true one brings the saved setting back, none takes the host down.
TEST_F (EtatAbimeVst3, ChaqueLongueurPrivee)
{
    const auto vraie = longueurVraie();
    std::vector<juce::uint64> longueurs;
    for (juce::uint64 n = 0; n <= composant.getSize() + 64; ++n)
        longueurs.push_back (n);
    for (const juce::uint64 n : { 0x7fffffffull, 0x80000000ull, 0xffffffffull, 0x100000000ull,
                                  0x7fffffffffffffffull, 0x8000000000000000ull, ~0ull, ~0ull - 22 })
        longueurs.push_back (n);

    for (const auto n : longueurs)
    {
        verifier (avecLongueur (n), "length " + juce::String ((juce::int64) n));
        if (n == vraie)
        {
            charger (blocHote (avecLongueur (n)));
            EXPECT_EQ (valeurs(), sauvees);
            remettre();
        }
    }
}

// The block cut short at every point, and with bytes added after it.
TEST_F (EtatAbimeVst3, BlocCoupeOuAllonge)
{
    for (size_t n = 0; n < composant.getSize(); ++n)
        verifier (juce::MemoryBlock (composant.getData(), n), "cut at " + juce::String ((int) n));

    for (const auto& ajout : { std::string ("x"), std::string (identifiantPrive),
                               std::string (8, '\0') + identifiantPrive, std::string (8, '\xff') + identifiantPrive })
    {
        auto b = composant;
        b.append (ajout.data(), ajout.size());
        verifier (b, "with " + juce::String ((int) ajout.size()) + " bytes added");
    }
}

// Private data of the right length holding what the wrapper never writes:
// counts and sizes far beyond the bytes, values of other kinds, children.
TEST_F (EtatAbimeVst3, DonneesPriveesEtranges)
{
    const auto vraie = (size_t) longueurVraie();
    const auto debutPrive = composant.getSize() - tailleIdentifiant - sizeof (juce::uint64) - vraie;
    const juce::MemoryBlock avant (composant.getData(), debutPrive);

    auto avecPrive = [&] (const juce::MemoryBlock& prive)
    {
        auto b = avant;
        b.append (prive.getData(), prive.getSize());
        const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint64) prive.getSize());
        b.append (&le, sizeof (le));
        b.append (identifiantPrive, tailleIdentifiant);
        return b;
    };
    auto arbre = [] (int nbProprietes, const std::function<void (juce::MemoryOutputStream&)>& suite)
    {
        juce::MemoryOutputStream s;
        s.writeString (identifiantPrive);
        s.writeCompressedInt (nbProprietes);
        suite (s);
        return s.getMemoryBlock();
    };
    auto propriete = [] (juce::MemoryOutputStream& s, const char* nom, int taille, int genre)
    {
        s.writeString (nom);
        s.writeCompressedInt (taille);
        s.writeByte ((char) genre);
    };

    const struct
    {
        const char* cas;
        juce::MemoryBlock prive;
    } cas[] = {
        { "no property, children without end", arbre (0, [] (auto& s) { s.writeCompressedInt (0x7fffffff); }) },
        { "properties without end", arbre (0x7fffffff, [] (auto&) {}) },
        { "negative count", arbre (-5, [] (auto&) {}) },
        { "array without end", arbre (1, [&] (auto& s) { propriete (s, "Bypass", 5, 7); s.writeCompressedInt (0x7fffffff); }) },
        { "binary beyond the bytes", arbre (1, [&] (auto& s) { propriete (s, "Bypass", 0x7fffffff, 8); }) },
        { "string beyond the bytes", arbre (1, [&] (auto& s) { propriete (s, "Bypass", 0x7ffffff0, 5); }) },
        { "nested arrays", arbre (1, [&] (auto& s) {
              propriete (s, "Bypass", 4000, 7);
              for (int i = 0; i < 1000; ++i) { s.writeCompressedInt (1); s.writeCompressedInt (2); s.writeByte (7); }
          }) },
        { "a child on a child", arbre (0, [] (auto& s) {
              for (int i = 0; i < 1000; ++i) { s.writeCompressedInt (1); s.writeString ("x"); s.writeCompressedInt (0); }
          }) },
        { "another tree", [] { juce::MemoryOutputStream s; s.writeString ("Autre"); s.writeCompressedInt (0); return s.getMemoryBlock(); }() },
        { "nothing", juce::MemoryBlock() },
    };
    for (const auto& c : cas)
        verifier (avecPrive (c.prive), c.cas);

    // The wrapper's own shape is read back, bypass and all.
    charger (blocHote (avecPrive (arbre (1, [&] (auto& s) { propriete (s, "Bypass", 1, 2); s.writeCompressedInt (0); }))));
    EXPECT_EQ (valeurs(), sauvees);
}
} // namespace
