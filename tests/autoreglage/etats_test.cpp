/*
 * Drives the Auto request of a ConsoleProcessor through its states by calling its click, audio and
 * timer entry points by hand. A request starts with cliquer, records what capter receives, and is
 * handed to the analysis by a timerCallback once the capture is full or 25 s have passed; a later
 * timerCallback takes the result once calculFini is set. The AutoEtats fixture puts a stub in
 * place of the analysis, so a test chooses the result, holds it back and sees which recording and
 * rate arrived. The remaining tests cover clicks without preparation, open parameter gestures,
 * destruction during an analysis, a thread that cannot start, and preparation running alongside
 * requests.
 */
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

#if ! defined (_WIN32)
 #include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
using morvane::autoreglage::Auto;
using morvane::autoreglage::Resultat;

// Counts host gestures and values as a host recording automation would.
struct Gestes : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int indice, float) override { ++valeurs[indice]; }
    // Pure virtual in the JUCE listener, so it needs a body even though nothing is counted here.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int indice) override { ++debuts[indice]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int indice) override { ++fins[indice]; }

    // Keyed by the parameter's index in the processor. Reading a missing index creates it at 0, so
    // a test can ask about a parameter that never notified.
    std::map<int, int> valeurs, debuts, fins;
};

// Gives each test a prepared processor with a stubbed analysis. Tests fill reponse before the tick
// that starts the analysis, because the stub reads it while it runs.
class AutoEtats : public testing::Test
{
protected:
    void SetUp() override
    {
        // Needed before any click: on an unprepared processor a click goes straight to echec, as
        // AutoNonPret checks.
        p.prepareToPlay (48000.0, 512);
        a.calcul = [this] (const juce::AudioBuffer<float>& b, double f)
        {
            // Noted before the wait below, so the length and rate are recorded even while the
            // result is held back. frequenceVue is a plain double and is read after
            // attendreFinCalcul.
            vus = b.getNumSamples();
            frequenceVue = f;
            while (retenir.load())
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            return reponse;
        };
    }

    // Frees a stub still looping on retenir when a test stops early on a failed ASSERT. Destroying
    // the processor waits for the analysis, so a stub held back for good would hang the run.
    void TearDown() override { retenir.store (false); }

    // Sends n samples as one block, a sine of 0.01 radian per sample whose second channel runs 7
    // samples ahead, so that the two channels differ. The phase restarts at each call. Even 100
    // samples climb to about 0.5 · sin (0.99) = 0.42, far above the silence threshold of 0.001.
    void jouer (int n, float niveau = 0.5f, int canaux = 2)
    {
        juce::AudioBuffer<float> b (canaux, n);
        for (int c = 0; c < canaux; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, niveau * (float) std::sin (0.01 * (i + 7 * c)));
        a.capter (b);
    }

    // Polls without a time limit, so call it only after a tick that started an analysis. It
    // applies nothing: the result waits for the next timerCallback.
    void attendreFinCalcul()
    {
        while (! a.calculFini.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // Places the start of listening the given time before now, in milliseconds. The value is
    // absolute: a second call replaces the first rather than adding to it.
    void vieillir (double secondes) { a.debut = juce::Time::getMillisecondCounterHiRes() - secondes * 1000.0; }

    // A request from the click to the end of its analysis, two seconds
    // heard; the next tick takes the result.
    void ecouterEtCalculer()
    {
        // The click empties the capture, so the sound must follow it. Two seconds at 48 kHz is the
        // least the 25 s tick accepts; one sample fewer ends in echec. From the applique state
        // this click would undo instead of starting a request.
        a.cliquer (p.parametres);
        jouer (2 * 48000);
        vieillir (25.0);
        a.timerCallback();
        attendreFinCalcul();
    }

    juce::String texte()
    {
        // The text is guarded by this mutex; the copy returned lets the caller compare it after
        // the lock is released.
        const std::lock_guard<std::mutex> garde (a.verrou);
        return a.texte;
    }

    // Reads the value back as the parameter displays it, after any snapping or clamping, so 43
    // sent to gainMicro reads "+45". The id must exist, since getParameter gives null for an
    // unknown one.
    juce::String brut (const char* id) { return p.parametres.getParameter (id)->getCurrentValueAsText(); }

    void attendreTextes (std::initializer_list<std::pair<const char*, const char*>> attendus)
    {
        for (const auto& [id, texte] : attendus)
            EXPECT_EQ (brut (id), texte) << id;
    }

    // Declared before the reference below, which is bound to one of its members during
    // construction.
    ConsoleProcessor p;
    Auto& a = p.autoReglage;
    Resultat reponse;
    // While true, the stub stays in its loop and the request stays in traitement.
    std::atomic<bool> retenir { false };
    // Starts at −1 so that a stub that never ran cannot be mistaken for one that received an empty
    // recording.
    std::atomic<int> vus { -1 };
    double frequenceVue = 0.0;
};

// Plain UTF-8 bytes: the tests pass them through texteUtf8 before comparing, since a juce::String
// built directly from a char pointer expects ASCII.
const auto pasPret = "Auto : le plugin n'est pas encore prêt : relance la lecture.";
const auto rienEntendu = "Auto : je n'ai rien entendu : lance la lecture d'un passage où ta piste joue, puis clique sur Auto.";

TEST_F (AutoEtats, ClicAuReposLanceLEcoute)
{
    // An earlier message is put in place so that the empty text below shows the click cleared it.
    a.fixerTexte ("ancien");
    a.cliquer (p.parametres);
    EXPECT_EQ (a.etat.load(), Auto::ecoute);
    EXPECT_TRUE (a.enEcoute.load());
    EXPECT_TRUE (a.isTimerRunning());
    EXPECT_EQ (a.getTimerInterval(), 100);
    EXPECT_EQ (texte(), "");
    EXPECT_EQ (a.parametres, &p.parametres);
}

TEST (AutoNonPret, ClicAvantPreparationOuSansCalcul)
{
    // Two separate causes share one outcome: the first pass never prepares the processor, the
    // second prepares it but leaves the analysis function empty. Either way the request fails at
    // the click and no timer is left running.
    for (const bool prepare : { false, true })
    {
        ConsoleProcessor p;
        if (prepare)
        {
            p.prepareToPlay (48000.0, 512);
            p.autoReglage.calcul = nullptr;
        }
        p.autoReglage.cliquer (p.parametres);
        EXPECT_EQ (p.autoReglage.etat.load(), Auto::echec);
        EXPECT_FALSE (p.autoReglage.isTimerRunning());
        const std::lock_guard<std::mutex> garde (p.autoReglage.verrou);
        EXPECT_EQ (p.autoReglage.texte, texteUtf8 (pasPret));
    }
}

TEST_F (AutoEtats, ArretPendantLEcoute)
{
    a.cliquer (p.parametres);
    jouer (4800);
    EXPECT_EQ (a.nbCaptures.load(), 4800);
    // A second click while listening cancels the request, stopping both the recording flag and the
    // timer.
    a.cliquer (p.parametres);
    EXPECT_EQ (a.etat.load(), Auto::repos);
    EXPECT_FALSE (a.enEcoute.load());
    EXPECT_FALSE (a.isTimerRunning());
    EXPECT_EQ (texte(), texteUtf8 ("Auto arrêté."));

    a.cliquer (p.parametres);
    // The count is back to 0 as soon as the new click returns; otherwise the 100 samples that
    // follow would make 4900.
    EXPECT_EQ (a.nbCaptures.load(), 0);
    jouer (100);
    EXPECT_EQ (a.nbCaptures.load(), 100);
}

TEST_F (AutoEtats, SeuilDeSilence)
{
    a.cliquer (p.parametres);
    // The threshold is inclusive: a peak of exactly 0.001 records the whole block of 256, the next
    // float below it records nothing.
    const struct { float crete; int ajout; } cas[] = {
        { 0.001f, 256 }, { std::nextafter (0.001f, 0.0f), 0 }, { 0.0f, 0 }, { 1.0f, 256 },
    };
    for (const auto& c : cas)
    {
        // All cases feed the same capture, so each one is judged by the difference.
        const int avant = a.nbCaptures.load();
        juce::AudioBuffer<float> b (2, 256);
        b.clear();
        // A single negative sample, late in the second channel: it is found only if the peak is
        // taken on absolute values over both channels and the whole block.
        b.setSample (1, 200, -c.crete);
        a.capter (b);
        EXPECT_EQ (a.nbCaptures.load() - avant, c.ajout) << c.crete;
    }
}

TEST_F (AutoEtats, BlocNonFiniPasEnregistre)
{
    a.cliquer (p.parametres);
    for (const float mauvais : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        juce::AudioBuffer<float> b (2, 256);
        b.clear();
        // Lifts the block above the silence threshold, so that the refusal can only come from the
        // bad sample in the other channel.
        b.setSample (0, 3, 0.5f);
        b.setSample (1, 9, mauvais);
        a.capter (b);
        EXPECT_EQ (a.nbCaptures.load(), 0) << mauvais;
    }
}

TEST_F (AutoEtats, BlocMonoDansUneCaptureStereo)
{
    a.cliquer (p.parametres);
    // One channel in, two in the capture: the mono signal has to land in both, or the second would
    // keep whatever it held before.
    jouer (300, 0.5f, 1);
    ASSERT_EQ (a.nbCaptures.load(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (a.capture.getSample (0, i), a.capture.getSample (1, i)) << i;
}

TEST_F (AutoEtats, CaptureRemplieEtArretDeLEcoute)
{
    a.cliquer (p.parametres);
    const int longueur = a.capture.getNumSamples();
    // Six seconds at 48 kHz.
    ASSERT_EQ (longueur, 288000);
    // 289 blocks of 1000: the first 288 fill the capture exactly and the last one finds it full.
    // The count must stop at 288000 rather than run past the buffer.
    for (int i = 0; i < longueur / 1000 + 1; ++i)
        jouer (1000);
    EXPECT_EQ (a.nbCaptures.load(), longueur);
    // The recording side ends the listening itself, before any timer tick.
    EXPECT_FALSE (a.enEcoute.load());

    // No ageing here: a full capture goes to the analysis at the next tick, without waiting for
    // the 25 s.
    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::traitement);
    attendreFinCalcul();
    EXPECT_EQ (vus.load(), longueur);
    EXPECT_EQ (frequenceVue, 48000.0);
}

TEST_F (AutoEtats, DelaiDeVingtCinqSecondes)
{
    // At 25 s, 96000 samples start the analysis and 95999 give up; at 24.9 s the same 95999 go on
    // listening. That last case leaves 100 ms for the tick to run before the limit is reached.
    const struct { int enregistres; double ecoule; Auto::Etat etat; } cas[] = {
        { 2 * 48000, 25.0, Auto::traitement },
        { 2 * 48000 - 1, 25.0, Auto::echec },
        { 0, 25.0, Auto::echec },
        { 2 * 48000 - 1, 24.9, Auto::ecoute },
    };
    for (const auto& c : cas)
    {
        // The previous case may have left a state in which a click does something other than start
        // a request, such as undoing an applied proposal.
        a.etat.store (Auto::repos);
        a.cliquer (p.parametres);
        if (c.enregistres > 0)
            jouer (c.enregistres);
        vieillir (c.ecoule);
        a.timerCallback();
        EXPECT_EQ (a.etat.load(), c.etat) << c.enregistres << " samples after " << c.ecoule << " s";
        if (c.etat == Auto::echec)
        {
            EXPECT_EQ (texte(), texteUtf8 (rienEntendu));
            EXPECT_FALSE (a.isTimerRunning());
        }
        if (c.etat == Auto::traitement)
        {
            attendreFinCalcul();
            EXPECT_EQ (vus.load(), c.enregistres);
            // Takes the result, so that no finished analysis is still pending when the next case
            // forces the state back.
            a.timerCallback();
        }
        // The last case ends while still listening, with its timer running.
        a.stopTimer();
    }
}

TEST_F (AutoEtats, PropositionAppliqueePuisDefaite)
{
    ASSERT_TRUE (p.parametres.getParameter ("gainMicro") != nullptr);
    // gainLigne is not in the proposal: its +5 must survive both the application and the undo.
    p.parametres.getParameter ("gainLigne")->setValueNotifyingHost (p.parametres.getParameter ("gainLigne")->convertTo0to1 (5.0f));
    // Mixes ordinary values with awkward ones: an id the tree does not hold, 43 which snaps to 45,
    // 99 which is limited to 16, and a value that is not a number. The numbers are in the
    // parameter's own units, or an index for a choice: 2 on passeHaut reads "80 Hz".
    reponse.valeurs = { { "passeHaut", 2.0f }, { "gainGrave", 3.0f }, { "inconnu", 1.0f }, { "eq", 1.0f },
                        { "entree", 1.0f }, { "gainMicro", 43.0f }, { "gainAigu", 99.0f },
                        { "sortie", std::numeric_limits<float>::quiet_NaN() } };
    reponse.texte = texteUtf8 ("Proposé : réglage d'essai.");

    a.cliquer (p.parametres);
    jouer (2 * 48000);
    vieillir (25.0);
    // Set before the tick that starts the analysis; afterwards the stub could already have
    // returned, and the click below would meet a finished analysis.
    retenir.store (true);
    a.timerCallback();
    ASSERT_EQ (a.etat.load(), Auto::traitement);

    // A click while the analysis runs changes nothing.
    a.cliquer (p.parametres);
    // A tick with the analysis unfinished leaves the state alone too.
    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::traitement);
    EXPECT_EQ (texte(), "");

    Gestes gestes;
    // Attached while the analysis is still held back, so the counts cover the application and
    // nothing earlier.
    p.addListener (&gestes);
    retenir.store (false);
    attendreFinCalcul();
    a.timerCallback();
    EXPECT_EQ (a.etat.load(), Auto::applique);
    EXPECT_FALSE (a.isTimerRunning());
    EXPECT_EQ (texte(), reponse.texte);
    attendreTextes ({ { "passeHaut", "80 Hz" }, { "gainGrave", "+3" }, { "entree", "Mic" }, { "gainMicro", "+45" },
                      { "gainAigu", "+16" }, { "sortie", "0.0" } });

    // One gesture with one value for every parameter the proposal names and
    // the tree holds; the value that is not a number is skipped.
    for (const char* id : { "passeHaut", "gainGrave", "eq", "entree", "gainMicro", "gainAigu" })
    {
        const int i = p.getParameters().indexOf (p.parametres.getParameter (id));
        EXPECT_EQ (gestes.debuts[i], 1) << id;
        EXPECT_EQ (gestes.fins[i], 1) << id;
        EXPECT_LE (gestes.valeurs[i], 1) << id;
    }
    const int iSortie = p.getParameters().indexOf (p.parametres.getParameter ("sortie"));
    EXPECT_EQ (gestes.debuts[iSortie], 0);

    // Eight entries less "inconnu" make seven. "sortie" is remembered as well, although its value
    // was skipped.
    ASSERT_EQ (a.avant.size(), 7u);
    EXPECT_EQ (a.avant[0].first, "passeHaut");
    EXPECT_EQ (a.avant[0].second, 0.0f);
    // Follows the order of the proposal with the unknown id left out: passeHaut, gainGrave, eq,
    // entree, then gainMicro at index 4. The stored values are in the parameter's units, 40 and
    // not a 0 to 1 position.
    EXPECT_EQ (a.avant[4].first, "gainMicro");
    EXPECT_EQ (a.avant[4].second, 40.0f);

    // Cleared so that the counts checked below belong to the undo alone.
    gestes.debuts.clear();
    a.cliquer (p.parametres);
    EXPECT_EQ (a.etat.load(), Auto::repos);
    EXPECT_EQ (texte(), texteUtf8 ("Réglages d'avant l'Auto remis."));
    EXPECT_TRUE (a.avant.empty());
    attendreTextes ({ { "passeHaut", "Off" }, { "gainGrave", "0" }, { "entree", "Line" }, { "gainMicro", "+40" },
                      { "gainAigu", "0" }, { "gainLigne", "+5" }, { "sortie", "0.0" } });
    // The undo opens one gesture for each remembered parameter, "sortie" included even though its
    // value never moved.
    for (const char* id : { "passeHaut", "gainGrave", "eq", "entree", "gainMicro", "gainAigu", "sortie" })
        EXPECT_EQ (gestes.debuts[p.getParameters().indexOf (p.parametres.getParameter (id))], 1) << id;
    // The listener is a local of this test and dies before the processor, which would otherwise
    // keep a dangling pointer to it.
    p.removeListener (&gestes);
}

// A proposal that lands while the user holds a drag on one of its
// parameters: that parameter keeps the user's hand and value, the host never
// sees a second gesture on it, the text says so and the undo leaves it too.
// The others are applied as always.
TEST_F (AutoEtats, PropositionPendantUnGlisser)
{
    reponse.valeurs = { { "gainGrave", 3.0f }, { "gainMedium", 6.0f }, { "freqMedium", 3.0f }, { "gainAigu", 2.0f } };
    reponse.texte = texteUtf8 ("Voix → Mid 3,2 kHz +6 dB · High +2 dB, volume compensé");

    ecouterEtCalculer();
    ASSERT_EQ (a.etat.load(), Auto::traitement);

    // The drag on MID's centre: its gesture open, a first value sent.
    auto& gainMedium = *p.parametres.getParameter ("gainMedium");
    gainMedium.beginChangeGesture();
    gainMedium.setValueNotifyingHost (gainMedium.convertTo0to1 (-2.0f));
    // Created after the drag's opening gesture and first value, so zero counts on gainMedium mean
    // that the proposal itself sent nothing there.
    Gestes gestes;
    p.addListener (&gestes);
    a.timerCallback();
    ASSERT_EQ (a.etat.load(), Auto::applique);
    // The proposal's text carries no final full stop; the added sentence supplies it before naming
    // the parameter left alone.
    EXPECT_EQ (texte(), reponse.texte + texteUtf8 (". Mid Gain laissé tel quel : tu le tenais."));

    const auto indice = [this] (const char* id) { return p.getParameters().indexOf (p.parametres.getParameter (id)); };
    EXPECT_EQ (gestes.debuts[indice ("gainMedium")], 0);
    EXPECT_EQ (gestes.valeurs[indice ("gainMedium")], 0);
    attendreTextes ({ { "gainMedium", "-2" }, { "gainGrave", "+3" }, { "freqMedium", "3.2 kHz" }, { "gainAigu", "+2" } });
    for (const char* id : { "gainGrave", "freqMedium", "gainAigu" })
        EXPECT_EQ (gestes.debuts[indice (id)], 1) << id;
    // Four values proposed, three remembered: what was not applied must not be undone, or the undo
    // would overwrite the user's value.
    ASSERT_EQ (a.avant.size(), 3u);
    for (const auto& [id, valeur] : a.avant)
        EXPECT_NE (id, "gainMedium");

    // The drag goes on and ends as the user's own.
    gainMedium.setValueNotifyingHost (gainMedium.convertTo0to1 (-4.0f));
    gainMedium.endChangeGesture();
    // The one end counted is the user's own; an extra one would mean the proposal had closed a
    // gesture it did not open.
    EXPECT_EQ (gestes.fins[indice ("gainMedium")], 1);

    // The undo puts back the others and leaves the user's value.
    a.cliquer (p.parametres);
    attendreTextes ({ { "gainMedium", "-4" }, { "gainGrave", "0" }, { "freqMedium", "1.6 kHz" }, { "gainAigu", "0" } });
    EXPECT_EQ (gestes.debuts[indice ("gainMedium")], 0);
    p.removeListener (&gestes);

    // Once the hand is off, the next proposal moves it as any other.
    ecouterEtCalculer();
    // With no gesture open any more, the same proposal moves gainMedium from −4 to +6 and its text
    // comes back without the added sentence.
    a.timerCallback();
    EXPECT_EQ (texte(), reponse.texte);
    attendreTextes ({ { "gainMedium", "+6" } });
}

TEST_F (AutoEtats, ErreurEtExceptionDuCalcul)
{
    // A returned error is wrapped between "Auto : " and a full stop; an exception gives a fixed
    // text and its own message is not shown.
    const struct { bool lance; const char* erreur; const char* texte; } cas[] = {
        { false, "je n'ai pas assez entendu : relance la lecture", "Auto : je n'ai pas assez entendu : relance la lecture." },
        { true, "", "Auto : le calcul a échoué." },
    };
    for (const auto& c : cas)
    {
        const bool lance = c.lance;
        reponse = {};
        reponse.erreur = texteUtf8 (c.erreur);
        // Values come along with the error on purpose: gainGrave must stay at 0, since a failed
        // result is not applied.
        reponse.valeurs = { { "gainGrave", 5.0f } };
        a.calcul = [this, lance] (const juce::AudioBuffer<float>&, double)
        {
            // An exception that escaped a thread's function would end the whole process, so
            // reaching the failure text shows that it was caught.
            if (lance)
                throw std::runtime_error ("calcul");
            return reponse;
        };
        a.etat.store (Auto::repos);
        ecouterEtCalculer();
        a.timerCallback();
        EXPECT_EQ (a.etat.load(), Auto::echec);
        EXPECT_EQ (texte(), texteUtf8 (c.texte));
        EXPECT_EQ (brut ("gainGrave"), "0");
        EXPECT_FALSE (a.isTimerRunning());
    }
}

TEST_F (AutoEtats, TopsHorsRequeteArretentLaMinuterie)
{
    // The three states with nothing to wait for: a stray tick stops the timer and leaves the state
    // as it was.
    for (const auto etat : { Auto::repos, Auto::applique, Auto::echec })
    {
        a.etat.store (etat);
        a.startTimer (100);
        a.timerCallback();
        EXPECT_FALSE (a.isTimerRunning());
        EXPECT_EQ (a.etat.load(), etat);
    }
}

// A stop click and a new click landing while the audio thread records a
// block: the new request starts from nothing.
TEST_F (AutoEtats, NouvelleRequeteNHeritePas)
{
    a.cliquer (p.parametres);
    // 1000 is not a multiple of 64 (1000 = 15 · 64 + 40). If these samples leaked into a later
    // request, its count would be 40 off a multiple of the audio thread's block size.
    jouer (1000);
    ASSERT_EQ (a.nbCaptures.load(), 1000);

    std::atomic<bool> fini { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> b (2, 64);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), 0.5f, 64);
        // Records without pause, so that the clicks below can fall in the middle of a block.
        while (! fini.load())
            a.capter (b);
    });
    for (int i = 0; i < 2000; ++i)
    {
        // The first click stops the request, the second starts a new one, so each turn begins and
        // ends in listening.
        a.cliquer (p.parametres);
        a.cliquer (p.parametres);
        const int n = a.nbCaptures.load();
        // Zero passes, and so does a full capture: 288000 is 4500 blocks of 64.
        EXPECT_TRUE (n % 64 == 0) << n;
    }
    fini.store (true);
    // Joined before the locals it refers to go away; destroying a std::thread that is still
    // joinable ends the process.
    audio.join();
}

TEST_F (AutoEtats, DestructionAttendLeCalcul)
{
    // Outlives the inner scope, because the analysis writes to it while the processor is being
    // destroyed.
    std::atomic<bool> termine { false };
    {
        auto q = std::make_unique<ConsoleProcessor>();
        q->prepareToPlay (48000.0, 512);
        q->autoReglage.calcul = [&termine] (const juce::AudioBuffer<float>&, double)
        {
            // Long enough for the scope to close while the analysis is still running.
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            termine.store (true);
            return Resultat();
        };
        q->autoReglage.cliquer (q->parametres);
        juce::AudioBuffer<float> b (2, 2 * 48000);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), 0.5f, b.getNumSamples());
        q->autoReglage.capter (b);
        // In milliseconds, so the start moves back by 25 s.
        q->autoReglage.debut -= 25000.0;
        q->autoReglage.timerCallback();
        // Confirms that an analysis is under way, without which the destructor would have nothing
        // to wait for.
        ASSERT_EQ (q->autoReglage.etat.load(), Auto::traitement);
    }
    // Already true just after the scope closes, so the destructor waited for the analysis instead
    // of abandoning it.
    EXPECT_TRUE (termine.load());
}

// The open gestures, parameter by parameter, whoever opened them.
TEST (GestesOuvertsParParametre, CompteDebutsEtFins)
{
    ConsoleProcessor p;
    const auto& g = p.gestesOuverts;
    auto& medium = *p.parametres.getParameter ("gainMedium");
    auto& aigu = *p.parametres.getParameter ("gainAigu");
    EXPECT_FALSE (g.ouvert (medium));

    medium.beginChangeGesture();
    EXPECT_TRUE (g.ouvert (medium));
    EXPECT_FALSE (g.ouvert (aigu));
    medium.endChangeGesture();
    EXPECT_FALSE (g.ouvert (medium));

    aigu.beginChangeGesture();
    EXPECT_TRUE (g.ouvert (aigu));
    aigu.endChangeGesture();
    EXPECT_FALSE (g.ouvert (aigu));

    // A parameter of another processor is not one of these.
    ConsoleProcessor autre;
    // Same id, different object: the lookup goes by the parameter itself, so a gesture on the
    // other processor does not show up here.
    auto& ailleurs = *autre.parametres.getParameter ("gainMedium");
    ailleurs.beginChangeGesture();
    EXPECT_FALSE (g.ouvert (ailleurs));
    ailleurs.endChangeGesture();
}

// When no thread can be started, the request ends with its failure text
// instead of taking the host down.
TEST_F (AutoEtats, FilImpossibleADemarrer)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot work under an address-space limit";
#elif defined(_WIN32)
    GTEST_SKIP() << "Windows has no address-space limit (setrlimit) to make thread creation fail";
#else
    a.cliquer (p.parametres);
    jouer (2 * 48000);
    vieillir (25.0);
    // Runs inside EXPECT_EXIT, in a process of its own, so the memory limit and the endless
    // threads never reach the other tests.
    const auto sansPlacePourUnFil = [this]
    {
        rlimit limite { 0, 0 };
        // Reads the current limits first so that only the soft one changes; the hard one is passed
        // back as it was.
        getrlimit (RLIMIT_AS, &limite);
        // Memory already mapped stays usable; only new mappings, such as a thread's stack, are
        // refused.
        limite.rlim_cur = 1;  // no room for any new thread stack
        setrlimit (RLIMIT_AS, &limite);

        // Use up the stacks the C library keeps from finished threads.
        std::vector<std::thread> occupes;
        // The vector lives outside the try: were it destroyed on the way to the catch, its
        // joinable threads would end the process before the tick is tested. The loop ends when a
        // thread can no longer be created.
        try
        {
            for (;;)
                occupes.emplace_back ([] { for (;;) std::this_thread::sleep_for (std::chrono::hours (1)); });
        }
        catch (const std::system_error&) {}

        a.timerCallback();
        const bool bon = a.etat.load() == Auto::echec && texte() == texteUtf8 ("Auto : le calcul a échoué.");
        // Leaves without running destructors, since occupes still holds threads that never finish.
        // The exit code is the only thing reported back to the test.
        std::_Exit (bon ? 0 : 1);
    };
    EXPECT_EXIT (sansPlacePourUnFil(), testing::ExitedWithCode (0), "");
#endif
}
} // namespace

// Requests run one after the other while another thread re-prepares the
// processor again and again (rate and block size changing, so the capture is
// reallocated), and an audio thread keeps feeding it: the hand-over of the
// capture and its rate stays whole. Every analysis receives a recording of
// the rate it was made at, within one capture's length.
TEST_F (AutoEtats, RepreparationPendantLesRequetes)
{
    const double frequences[] = { 48000.0, 44100.0, 96000.0, 44100.0 };

    std::atomic<bool> fin { false };
    std::atomic<int> preparations { 0 }, mauvaisCalculs { 0 }, calculs { 0 };
    a.calcul = [&] (const juce::AudioBuffer<float>& b, double f)
    {
        ++calculs;
        const bool frequenceConnue = f == 48000.0 || f == 44100.0 || f == 96000.0;
        // Between 2 s and 6 s of the rate received: 88200 to 264600 samples at 44100 Hz. A full 96
        // kHz capture, 576000 samples, handed over with a rate of 44100 would be counted as bad.
        if (! frequenceConnue || b.getNumSamples() < (int) (2.0 * f) || b.getNumSamples() > (int) std::ceil (6.0 * f)
            || b.getNumChannels() < 1 || b.getNumChannels() > 2)
            ++mauvaisCalculs;
        return Resultat();
    };

    std::thread hote ([&]
    {
        // Most preparations keep the rate; every fourth changes it.
        for (int i = 0; ! fin.load(); ++i)
        {
            // Each rate lasts four preparations while the block size steps through 512, 576, 640
            // and 704: i = 4 to 7 gives 44100 Hz, i = 8 to 11 gives 96000 Hz.
            p.prepareToPlay (frequences[(i / 4) % 4], 512 + 64 * (i % 4));
            ++preparations;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> b (2, 8192);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 8192; ++i)
                b.setSample (c, i, 0.5f * (float) std::sin (0.01 * i));
        while (! fin.load())
            a.capter (b);
    });

    // The message thread: clicks and timer ticks, the hand-over among them,
    // of a full capture or, the listening time being up, of a partial one.
    const auto limite = juce::Time::getMillisecondCounterHiRes() + 3000.0;
    for (int tic = 0; juce::Time::getMillisecondCounterHiRes() < limite; ++tic)
    {
        const auto e = a.etat.load();
        // From applique the click undoes and returns to repos, so the new request starts one turn
        // later.
        if (e == Auto::repos || e == Auto::echec || e == Auto::applique)
            a.cliquer (p.parametres);
        else if (e == Auto::ecoute && tic % 2 == 0 && juce::Time::getMillisecondCounterHiRes() - a.debut > 3.0)
            vieillir (30.0);
        // Called right after a possible ageing, so it may hand over a partial capture while the
        // other two threads are preparing and recording.
        a.timerCallback();
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }
    fin.store (true);
    hote.join();
    audio.join();
    // The analysis writes to counters local to this test, so it must have ended before they are
    // read and go out of scope.
    if (a.etat.load() == Auto::traitement)
        attendreFinCalcul();

    std::cout << preparations.load() << " preparations, " << calculs.load() << " analyses" << std::endl;
    // Low floors that keep the last check meaningful: zero bad analyses would prove nothing if
    // hardly any had run.
    EXPECT_GT (preparations.load(), 100);
    EXPECT_GT (calculs.load(), 10);
    EXPECT_EQ (mauvaisCalculs.load(), 0);
}
