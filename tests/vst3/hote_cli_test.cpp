/*
 * Runs the command-line VST3 host as a child process and checks its exit code and printed text.
 * Each test goes through lancer, and temporary files carry a WAV or a state from one run to the
 * next. The malformed states are either variations of one the host has just saved or blocks put
 * together by hand. Outside Windows, a thread listens on an X display's socket while DISPLAY names
 * it, so that a render that opens a connection shows up as a count.
 */
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#if ! defined (_WIN32)
#include "tests/commun/AideReseau.h"
#include "tests/commun/EspaceReseau.h"
#include "tests/vst3/RelaisAffichage.h"

#include <atomic>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#endif

namespace
{
struct Execution
{
    // The program's exit code, or -1 with no text when it could not be started.
    int code;
    juce::String sortie;
};

Execution lancer (const juce::StringArray& arguments)
{
    juce::ChildProcess p;
    juce::StringArray ligne { WYX_HOTE_CHEMIN };
    ligne.addArray (arguments);
    if (! p.start (ligne))
        return { -1, {} };
    // The output is read to its end before the wait: a program that fills its pipe while nobody
    // reads would block and never exit. By default JUCE captures both standard output and standard
    // error, so error messages are in the text too.
    const auto texte = p.readAllProcessOutput();
    p.waitForProcessToFinish (30000);
    return { (int) p.getExitCode(), texte };
}

class HoteEnLigneDeCommande : public testing::Test
{
protected:
    // googletest builds a new fixture for each test, so no test sees another's files. JUCE only
    // picks the names here and deletes the files when the fixture goes.
    juce::TemporaryFile wav { ".wav" }, etat { ".etat" };
};

TEST_F (HoteEnLigneDeCommande, Info)
{
    const auto r = lancer ({ "info", WYX_VST3_CHEMIN, "--frequence", "96000", "--bloc", "256" });
    ASSERT_EQ (r.code, 0) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("plug-in: \"Wyx\" by \"Morvane\", version " JucePlugin_VersionString ", category \"Fx|EQ\", effect")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("input bus 0: \"Entree\", Stereo")) << r.sortie;
    // The latency in samples depends on the rate: 102 at 96000 Hz here, 104 at 44100 Hz in the
    // next test. A change to the plug-in's processing that moves it has to be followed in both.
    EXPECT_TRUE (r.sortie.contains ("latency at 96000 Hz, block 256: 102 samples")) << r.sortie;
    // 2147483647 is the step count JUCE reports by default for a parameter without discrete steps.
    EXPECT_TRUE (r.sortie.contains ("2 \"Mic Gain\" default \"+40\" value \"+40\" dB steps 2147483647")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("13 \"Bypass\" default \"Off\" value \"Off\"  steps 2 (bypass)")) << r.sortie;
}

TEST_F (HoteEnLigneDeCommande, TraiterUnSignalVersUnWav)
{
    const auto r = lancer ({ "traiter", WYX_VST3_CHEMIN, "--signal", "sinus:1000:-20:0.5", "--frequence", "44100",
                             "--canaux", "1", "--sortie", wav.getFile().getFullPathName(), "gainGrave=3", "passeHaut=80 Hz" });
    ASSERT_EQ (r.code, 0) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("set gainGrave = +3")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("set passeHaut = 80 Hz")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("latency 104 samples")) << r.sortie;

    juce::WavAudioFormat format;
    // The reader takes over the released stream; the true has the stream deleted as well if the
    // format cannot open it.
    std::unique_ptr<juce::AudioFormatReader> lecteur (format.createReaderFor (wav.getFile().createInputStream().release(), true));
    ASSERT_NE (lecteur, nullptr);
    EXPECT_EQ (lecteur->numChannels, 1u);
    // 0.5 s at 44100 Hz makes 22050 samples: the file is as long as the signal, with nothing added
    // for the latency.
    EXPECT_EQ (lecteur->lengthInSamples, 22050);
    EXPECT_EQ (lecteur->sampleRate, 44100.0);
    EXPECT_TRUE (lecteur->usesFloatingPointData);

    // The written file goes through again as an input.
    const auto encore = lancer ({ "traiter", WYX_VST3_CHEMIN, "--entree", wav.getFile().getFullPathName() });
    EXPECT_EQ (encore.code, 0) << encore.sortie;
    // This run is given neither a rate nor a channel count, so the 44100 Hz and the single channel
    // can only come from the file.
    EXPECT_TRUE (encore.sortie.contains ("processing 22050 samples, 1 channel(s) at 44100 Hz")) << encore.sortie;
}

TEST_F (HoteEnLigneDeCommande, TempsReel)
{
    const auto debut = juce::Time::getMillisecondCounterHiRes();
    const auto r = lancer ({ "traiter", WYX_VST3_CHEMIN, "--signal", "sinus:440:-12:0.6", "--temps-reel" });
    ASSERT_EQ (r.code, 0) << r.sortie;
    // Only a lower bound: 0.6 s of signal paced in real time cannot take less than 600 ms, while
    // starting the host and loading the plug-in add a time that varies.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - debut, 600.0);
}

TEST_F (HoteEnLigneDeCommande, SauverPuisCharger)
{
    const auto fichier = etat.getFile().getFullPathName();
    // Parameters are named in two ways here: gainMicro is listed as "Mic Gain", whereas "Output"
    // is the listed name itself. The 5 given to freqMedium is not a frequency, since it reads back
    // as 7.2 kHz.
    const auto s = lancer ({ "sauver", WYX_VST3_CHEMIN, fichier, "gainMicro=65", "Output=-4.5", "freqMedium=5" });
    ASSERT_EQ (s.code, 0) << s.sortie;
    const auto c = lancer ({ "charger", WYX_VST3_CHEMIN, fichier });
    ASSERT_EQ (c.code, 0) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Mic Gain\" default \"+40\" value \"+65\"")) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Output\" default \"0.0\" value \"-4.5\"")) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Mid Freq\" default \"1.6 kHz\" value \"7.2 kHz\"")) << c.sortie;
}

// A host state file around an XML text, as the hosting writes one.
juce::MemoryBlock blocHote (const juce::String& xml)
{
    juce::MemoryOutputStream sortie;
    sortie.writeInt (0x21324356);
    // The length counts the closing zero byte: "<Autre/>" has 8 bytes, so 9 is written and the
    // whole block takes 4 + 4 + 8 + 1 = 17 bytes.
    sortie.writeInt ((int) xml.getNumBytesAsUTF8() + 1);
    sortie << xml;
    sortie.writeByte (0);
    return sortie.getMemoryBlock();
}

// Files that are not state files, or damaged ones, are refused with a
// message and a failure code, before the hosting reads them.
TEST_F (HoteEnLigneDeCommande, EtatsMalformesRefuses)
{
    const auto fichier = etat.getFile();
    ASSERT_EQ (lancer ({ "sauver", WYX_VST3_CHEMIN, fichier.getFullPathName(), "gainMicro=65" }).code, 0);
    juce::MemoryBlock bon;
    ASSERT_TRUE (fichier.loadFileAsData (bon));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (bon.getData(), (int) bon.getSize());
    ASSERT_NE (xml, nullptr);
    // The component's state is text in JUCE's memory block encoding: the size in bytes, a dot,
    // then the data. The cases below change one side of that dot or the other.
    const auto composant = xml->getChildByName ("IComponent")->getAllSubText();
    // Cut at the first dot only, because the encoding also uses the dot as a data character.
    const auto donnees = composant.fromFirstOccurrenceOf (".", false, false);

    auto avecComposant = [&] (const juce::String& texte)
    {
        // A deep copy, so that each case starts from the good state and differs from it in the
        // component's text alone.
        auto copie = *xml;
        copie.getChildByName ("IComponent")->deleteAllTextElements();
        copie.getChildByName ("IComponent")->addTextElement (texte);
        return blocHote (copie.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    };
    // Each opening tag gets its closing one, so the text is well-formed and only its depth is
    // unusual.
    juce::String imbrique ("<VST3PluginState>");
    for (int i = 0; i < 50000; ++i)
        imbrique << "<a>";
    for (int i = 0; i < 50000; ++i)
        imbrique << "</a>";
    imbrique << "</VST3PluginState>";
    // A header with a magic number and a length of the caller's choice before a fixed text of 18
    // bytes. With 18 the length is right and only the magic number is wrong; with 1000 it points
    // far past the end of a 26-byte file.
    auto entete = [] (juce::uint32 magique, juce::uint32 longueur)
    {
        juce::MemoryOutputStream s;
        s.writeInt ((int) magique);
        s.writeInt ((int) longueur);
        s << "<VST3PluginState/>";
        return s.getMemoryBlock();
    };

    const struct
    {
        const char* cas;
        juce::MemoryBlock contenu;
    } cas[] = {
        { "size prefix 4000000000", avecComposant ("4000000000." + donnees) },
        { "size prefix -5", avecComposant ("-5." + donnees) },
        { "size prefix 99999999", avecComposant ("99999999." + donnees) },
        { "size prefix one too many", avecComposant (juce::String (composant.getIntValue() + 1) + "." + donnees) },
        { "no size prefix", avecComposant (donnees) },
        { "characters outside the alphabet", avecComposant (composant.replaceCharacter ('A', '/')) },
        { "50000 nested elements", blocHote (imbrique) },
        { "a document type", blocHote ("<!DOCTYPE a><VST3PluginState/>") },
        { "another root", blocHote ("<Autre/>") },
        { "text length beyond the file", entete (0x21324356, 1000) },
        { "negative text length", entete (0x21324356, (juce::uint32) -5) },
        { "another magic number", entete (0x12345678, 18) },
        { "empty", juce::MemoryBlock() },
        { "larger than a state file", juce::MemoryBlock (17 * 1024 * 1024, true) },
    };
    for (const auto& c : cas)
    {
        ASSERT_TRUE (fichier.replaceWithData (c.contenu.getData(), c.contenu.getSize()));
        const auto r = lancer ({ "charger", WYX_VST3_CHEMIN, fichier.getFullPathName() });
        // Exactly 1, along with the message, tells a refusal from a crash, which would end with
        // another code or without the text.
        EXPECT_EQ (r.code, 1) << c.cas << ": " << r.sortie;
        EXPECT_TRUE (r.sortie.contains ("cannot load the state")) << c.cas << ": " << r.sortie;
    }

    // A state given to another command goes through the same checks.
    const auto& premier = cas[0].contenu;
    ASSERT_TRUE (fichier.replaceWithData (premier.getData(), premier.getSize()));
    const auto i = lancer ({ "info", WYX_VST3_CHEMIN, "--etat", fichier.getFullPathName() });
    EXPECT_EQ (i.code, 1) << i.sortie;
    EXPECT_TRUE (i.sortie.contains ("cannot load the state")) << i.sortie;

    // The untouched file loads.
    ASSERT_TRUE (fichier.replaceWithData (bon.getData(), bon.getSize()));
    // Loading the good bytes from the same path shows that the refusals above came from the
    // contents and not from the file's place or name.
    const auto r = lancer ({ "charger", WYX_VST3_CHEMIN, fichier.getFullPathName() });
    EXPECT_EQ (r.code, 0) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("\"Mic Gain\" default \"+40\" value \"+65\"")) << r.sortie;
}

// A file name holding "=" is the file, not a parameter setting.
TEST_F (HoteEnLigneDeCommande, NomDeFichierAvecEgal)
{
    const auto fichier = etat.getFile().getSiblingFile (etat.getFile().getFileNameWithoutExtension() + "=2.etat");
    // The checks up to the deletion are EXPECT, not ASSERT, so that a failure still reaches it:
    // the fixture does not know this sibling file and would leave it behind.
    const auto s = lancer ({ "sauver", WYX_VST3_CHEMIN, fichier.getFullPathName(), "gainMicro=70" });
    EXPECT_EQ (s.code, 0) << s.sortie;
    const auto c = lancer ({ "charger", WYX_VST3_CHEMIN, fichier.getFullPathName() });
    EXPECT_EQ (c.code, 0) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Mic Gain\" default \"+40\" value \"+70\"")) << c.sortie;
    fichier.deleteFile();
}

TEST_F (HoteEnLigneDeCommande, Refus)
{
    // Code 2 is for a command line that cannot be understood, with an argument missing or an
    // unknown command. Code 1 is for a known command that fails on what it was given: a plug-in, a
    // parameter or a signal.
    EXPECT_EQ (lancer ({ "info" }).code, 2);
    EXPECT_EQ (lancer ({ "inconnue", WYX_VST3_CHEMIN }).code, 2);
    EXPECT_EQ (lancer ({ "info", "/nulle/part.vst3" }).code, 1);
    EXPECT_EQ (lancer ({ "traiter", WYX_VST3_CHEMIN, "pasUnParametre=3" }).code, 1);
    EXPECT_EQ (lancer ({ "traiter", WYX_VST3_CHEMIN, "--signal", "carre:3" }).code, 1);
}

#if ! defined (_WIN32)
// An X display of the test's own, the first free one from a number on, in
// the calling thread's network namespace: X clients try the display's
// abstract socket first, where this listens. It counts the clients that
// connect and closes each at once, so that they find no server there.
class AffichageGuette
{
public:
    explicit AffichageGuette (int depuis)
    {
        for (numero = depuis; numero < depuis + 100; ++numero)
        {
            sockaddr_un adresse;
            // The length goes to bind with the address because an abstract name has no terminator:
            // its bytes count up to that length.
            const auto taille = fenetre::nomAbstrait (numero, adresse);
            // Close-on-exec keeps the socket out of the programs the test starts, which could
            // otherwise hold the name after this object is gone.
            ecoute = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::bind (ecoute, reinterpret_cast<sockaddr*> (&adresse), taille) == 0 && ::listen (ecoute, 16) == 0)
                break;
            ::close (ecoute);
            // Stays at -1 if all hundred numbers are taken; the thread then ends at once and nom()
            // is empty.
            ecoute = -1;
        }
        // Started once ecoute has its final value, which the thread reads without a lock; nothing
        // may change it before the join.
        guet = std::thread ([this] {
            while (ecoute >= 0 && ! fin)
            {
                // The 20 ms limit lets the loop look at fin regularly, so the destructor waits
                // only briefly when no client comes.
                pollfd attente { ecoute, POLLIN, 0 };
                if (::poll (&attente, 1, 20) <= 0)
                    continue;
                if (const int client = ::accept4 (ecoute, nullptr, nullptr, SOCK_CLOEXEC); client >= 0)
                {
                    ++clients;
                    ::close (client);
                }
            }
        });
    }

    ~AffichageGuette()
    {
        fin = true;
        // Joined before the socket is closed, so that the thread never polls a descriptor that is
        // closed or already reused.
        guet.join();
        if (ecoute >= 0)
            ::close (ecoute);
    }

    // ":n", or none when no number was free.
    juce::String nom() const { return ecoute >= 0 ? ":" + juce::String (numero) : juce::String(); }

    std::atomic<int> clients { 0 };

private:
    int numero = -1, ecoute = -1;
    std::atomic<bool> fin { false };
    std::thread guet;
};

// DISPLAY for the programs started meanwhile, then as it was.
struct AffichageDesEnfants
{
    explicit AffichageDesEnfants (const juce::String& nom) { aide::definirVariable ("DISPLAY", nom.toRawUTF8()); }
    ~AffichageDesEnfants() { aide::definirVariable ("DISPLAY", avant.toRawUTF8()); }

    // Read by its initialiser before the constructor's body changes DISPLAY, so it holds the
    // earlier value.
    const juce::String avant = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
};

// The command-line renders need no display: they open no connection to the X
// server that DISPLAY names, nor to the one the framework takes when it is
// empty (":0"), so that a server going away meanwhile cannot end them.
TEST_F (HoteEnLigneDeCommande, LesRendusNOuvrentAucuneConnexionX)
{
    const auto fichier = etat.getFile().getFullPathName();
    // The order matters: charger reads the state that sauver has just written.
    const juce::StringArray rendus[] = {
        { "info", WYX_VST3_CHEMIN },
        { "traiter", WYX_VST3_CHEMIN, "--signal", "bruit:-18:0.5", "--sortie", wav.getFile().getFullPathName() },
        { "sauver", WYX_VST3_CHEMIN, fichier, "gainMicro=65" },
        { "charger", WYX_VST3_CHEMIN, fichier },
    };
    {
        AffichageGuette affichage (200);
        ASSERT_TRUE (affichage.nom().isNotEmpty()) << "no free X display number";
        // Declared after the display, so DISPLAY is put back before the socket closes.
        const AffichageDesEnfants enfants (affichage.nom());
        for (const auto& r : rendus)
        {
            const auto e = lancer (r);
            EXPECT_EQ (e.code, 0) << r[0] << ": " << e.sortie;
            // Taking the count also resets it, so each command answers for its own connections
            // only.
            EXPECT_EQ (affichage.clients.exchange (0), 0) << r[0] << " connected to the display " << affichage.nom();
        }
    }

    // DISPLAY empty, in a network namespace where the test holds ":0".
    EspaceReseau espace (40000, 40999);
    // Without a namespace of its own the test cannot count on ":0" being free, so this half is
    // left out with its reason printed and the first half still counts.
    if (! espace.pret())
    {
        std::cout << "DISPLAY empty left out: " << espace.raison << std::endl;
        return;
    }
    AffichageGuette zero (0);
    // The search moves on to ":1" and beyond when ":0" is taken, and a count kept there would
    // prove nothing about ":0".
    ASSERT_EQ (zero.nom(), ":0");
    const AffichageDesEnfants enfants ("");
    const auto e = lancer (rendus[1]);
    EXPECT_EQ (e.code, 0) << e.sortie;
    EXPECT_EQ (zero.clients.load(), 0) << "traiter with DISPLAY empty connected to :0";
}
#endif
} // namespace
