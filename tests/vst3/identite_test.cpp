/*
 * Checks what a host learns about the built VST3 plug-in without sending audio through it.
 * FabriqueEtClasses reads the factory straight from the module's path, while the other tests
 * question the instance held by the PluginCharge fixture, through hote or plugin(). Only the
 * latency test prepares the plug-in itself, because the expected figure depends on the sample
 * rate.
 */
#include "tests/vst3/PluginCharge.h"
#include "tools/hote/Arrangements.h"
#include "tools/hote/Fabrique.h"
#include "tools/hote/Programmes.h"

namespace
{
using Identite = PluginCharge;

TEST_F (Identite, FabriqueEtClasses)
{
    Fabrique f;
    ASSERT_TRUE (Fabrique::lire (juce::File (WYX_VST3_CHEMIN), f));
    EXPECT_EQ (f.vendeur, "Morvane");
    EXPECT_EQ (f.url, "https://www.morvane.fr");
    EXPECT_EQ (f.email, "");

    // Class identifiers built from the manufacturer code Mrvn and the plug-in
    // code AWyx, without the VST2 replacement scheme.
    ASSERT_EQ (f.classes.size(), 2);
    EXPECT_EQ (f.classes[0].nom, "Wyx");
    EXPECT_EQ (f.classes[0].categorie, "Audio Module Class");
    // Three adjacent literals join into 32 hex digits. The last two are the ASCII codes of the two
    // four-letter codes: 4D 72 76 6E is Mrvn and 41 57 79 78 is AWyx.
    EXPECT_EQ (f.classes[0].identifiant, "ABCDEF019182FAEB" "4D72766E" "41577978");
    EXPECT_EQ (f.classes[1].categorie, "Component Controller Class");
}

TEST_F (Identite, Description)
{
    const auto& d = hote->description;
    EXPECT_EQ (d.name, "Wyx");
    EXPECT_EQ (d.manufacturerName, "Morvane");
    EXPECT_EQ (d.version, JucePlugin_VersionString);
    EXPECT_EQ (d.category, "Fx|EQ");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_FALSE (plugin().acceptsMidi());
    EXPECT_FALSE (plugin().producesMidi());
    EXPECT_EQ (plugin().getName(), "Wyx");
}

TEST_F (Identite, Bus)
{
    // Asserted, not just expected: getBus gives null for a bus that does not exist, and the lines
    // below dereference it.
    ASSERT_EQ (plugin().getBusCount (true), 1);
    ASSERT_EQ (plugin().getBusCount (false), 1);
    EXPECT_EQ (plugin().getBus (true, 0)->getName(), "Entree");
    EXPECT_EQ (plugin().getBus (false, 0)->getName(), "Sortie");
    EXPECT_EQ (plugin().getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin().getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // Speaker arrangements as a VST3 host proposes them (0 channels: empty).
    const struct { int entree, sortie; bool accepte; } cas[] = {
        { 1, 1, true }, { 2, 2, true }, { 1, 2, false }, { 2, 1, false }, { 0, 0, false }, { 6, 6, false },
    };
    // Equal counts are not enough: 1 to 1 and 2 to 2 pass, but 6 to 6 and the empty arrangement
    // must be refused.
    for (const auto& c : cas)
        EXPECT_EQ (accepteArrangements (plugin(), c.entree, c.sortie), c.accepte) << c.entree << " -> " << c.sortie;
}

// The one program, as a VST3 host reads the program list, carries a name.
TEST_F (Identite, UnProgrammeNomme)
{
    EXPECT_EQ (nomsProgrammes (plugin()).joinIntoString ("|"), "Default");
}

TEST_F (Identite, LatenceSelonLaFrequence)
{
    const struct { double frequence; int latence; } cas[] = {
        { 44100.0, 104 }, { 48000.0, 104 }, { 88200.0, 102 }, { 96000.0, 102 }, { 176400.0, 99 }, { 192000.0, 99 },
    };
    for (const auto& c : cas)
        for (const int canaux : { 1, 2 })
        {
            // Latency is read only after preparing at the rate in question, and must not depend on
            // the channel count. It is in samples: 104 at 48 kHz is about 2.2 ms, 99 at 192 kHz
            // about 0.5 ms.
            ASSERT_TRUE (hote->preparer (c.frequence, 512, canaux));
            EXPECT_EQ (plugin().getLatencySamples(), c.latence) << c.frequence << " Hz, " << canaux << " channel(s)";
        }
    EXPECT_EQ (plugin().getTailLengthSeconds(), 0.0);
}

TEST_F (Identite, EditeurDeTailleFixe)
{
    ASSERT_TRUE (plugin().hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editeur (plugin().createEditorIfNeeded());
    ASSERT_NE (editeur, nullptr);
    EXPECT_EQ (editeur->getWidth(), 720);
    EXPECT_EQ (editeur->getHeight(), 800);
    // The processor keeps a pointer to its active editor, so it must be told before the unique_ptr
    // destroys the editor at the end of the scope.
    plugin().editorBeingDeleted (editeur.get());
}
} // namespace
