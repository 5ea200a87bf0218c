/*
 * Runs the command-line test host as a child process and checks its exit codes and the text it
 * prints. The tests hand their arguments to lancer, which returns the code together with the whole
 * output, so a failed check can print what the host said. The fixture supplies temporary paths,
 * through which one run can write a file that a second run reads back.
 */
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
struct Execution
{
    // The child's exit code, or -1 when it could not be started.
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
    // Reading comes first because it lasts until the child closes its output; a child with much to
    // print would otherwise block on a full pipe. The 30 s limit then covers only the exit itself.
    const auto texte = p.readAllProcessOutput();
    p.waitForProcessToFinish (30000);
    return { (int) p.getExitCode(), texte };
}

class HoteEnLigneDeCommande : public testing::Test
{
protected:
    // Built anew for each test and deleted with it, so no test finds another's files.
    juce::TemporaryFile wav { ".wav" }, etat { ".etat" };
};

TEST_F (HoteEnLigneDeCommande, Info)
{
    const auto r = lancer ({ "info", WYX_VST3_CHEMIN, "--frequence", "96000", "--bloc", "256" });
    ASSERT_EQ (r.code, 0) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("plug-in: \"Wyx\" by \"Morvane\", version " JucePlugin_VersionString ", category \"Fx|EQ\", effect")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("input bus 0: \"Entree\", Stereo")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("latency at 96000 Hz, block 256: 102 samples")) << r.sortie;
    // The largest 32-bit signed integer is the step count JUCE gives a parameter without discrete
    // steps. The Bypass line below has two spaces before "steps" because its unit is empty.
    EXPECT_TRUE (r.sortie.contains ("2 \"Mic Gain\" default \"+40\" value \"+40\" dB steps 2147483647")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("13 \"Bypass\" default \"Off\" value \"Off\"  steps 2 (bypass)")) << r.sortie;
}

TEST_F (HoteEnLigneDeCommande, TraiterUnSignalVersUnWav)
{
    // A setting can be given by its displayed text, as passeHaut is here, or by number, as
    // SauverPuisCharger does with freqMedium.
    const auto r = lancer ({ "traiter", WYX_VST3_CHEMIN, "--signal", "sinus:1000:-20:0.5", "--frequence", "44100",
                             "--canaux", "1", "--sortie", wav.getFile().getFullPathName(), "gainGrave=3", "passeHaut=80 Hz" });
    ASSERT_EQ (r.code, 0) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("set gainGrave = +3")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("set passeHaut = 80 Hz")) << r.sortie;
    EXPECT_TRUE (r.sortie.contains ("latency 104 samples")) << r.sortie;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> lecteur (format.createReaderFor (wav.getFile().createInputStream().release(), true));
    ASSERT_NE (lecteur, nullptr);
    EXPECT_EQ (lecteur->numChannels, 1u);
    // 0.5 s at 44100 Hz is 22050 samples: the 104 samples of latency do not lengthen the file.
    EXPECT_EQ (lecteur->lengthInSamples, 22050);
    EXPECT_EQ (lecteur->sampleRate, 44100.0);
    EXPECT_TRUE (lecteur->usesFloatingPointData);

    // The written file goes through again as an input.
    const auto encore = lancer ({ "traiter", WYX_VST3_CHEMIN, "--entree", wav.getFile().getFullPathName() });
    EXPECT_EQ (encore.code, 0) << encore.sortie;
    EXPECT_TRUE (encore.sortie.contains ("processing 22050 samples, 1 channel(s) at 44100 Hz")) << encore.sortie;
}

TEST_F (HoteEnLigneDeCommande, TempsReel)
{
    const auto debut = juce::Time::getMillisecondCounterHiRes();
    const auto r = lancer ({ "traiter", WYX_VST3_CHEMIN, "--signal", "sinus:440:-12:0.6", "--temps-reel" });
    ASSERT_EQ (r.code, 0) << r.sortie;
    // Only a lower bound: 0.6 s of signal takes at least 600 ms in real time, and starting the
    // process adds to that.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - debut, 600.0);
}

TEST_F (HoteEnLigneDeCommande, SauverPuisCharger)
{
    const auto fichier = etat.getFile().getFullPathName();
    // gainMicro is named by its identifier, Output by its displayed name; both forms are accepted.
    const auto s = lancer ({ "sauver", WYX_VST3_CHEMIN, fichier, "gainMicro=65", "Output=-4.5", "freqMedium=5" });
    ASSERT_EQ (s.code, 0) << s.sortie;
    const auto c = lancer ({ "charger", WYX_VST3_CHEMIN, fichier });
    ASSERT_EQ (c.code, 0) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Mic Gain\" default \"+40\" value \"+65\"")) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Output\" default \"0.0\" value \"-4.5\"")) << c.sortie;
    EXPECT_TRUE (c.sortie.contains ("\"Mid Freq\" default \"1.6 kHz\" value \"7.2 kHz\"")) << c.sortie;
}

TEST_F (HoteEnLigneDeCommande, Refus)
{
    // Code 2 answers a malformed command line (no plug-in path, unknown command); code 1 a
    // well-formed one that fails on its file, parameter or signal.
    EXPECT_EQ (lancer ({ "info" }).code, 2);
    EXPECT_EQ (lancer ({ "inconnue", WYX_VST3_CHEMIN }).code, 2);
    EXPECT_EQ (lancer ({ "info", "/nulle/part.vst3" }).code, 1);
    EXPECT_EQ (lancer ({ "traiter", WYX_VST3_CHEMIN, "pasUnParametre=3" }).code, 1);
    EXPECT_EQ (lancer ({ "traiter", WYX_VST3_CHEMIN, "--signal", "carre:3" }).code, 1);
}
} // namespace
