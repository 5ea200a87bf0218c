/*
 * Runs the plug-in in a separate host process with a real X window and lets tests act on it and
 * judge the result. Hote starts the host program and exchanges lines of text with it over two
 * pipes; ouvrir returns once the window is ready. Mouse input goes through xdotool at screen
 * positions, gestes counts the parameter lines the host printed, and captures can be matched
 * against pictures rendered in the test process. EnFenetre must hold the display's lock before any
 * of this, since tests share the pointer and the screen.
 */
#include "tests/fenetre_aide.h"

#include "processor/ConsoleProcessor.h"
#include "tests/reseau_aide.h"
#include "tools/hote/HoteVst3.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that the host gets the test's environment, with the X display in it.
extern char** environ;

namespace fenetre
{
Hote::Hote (const juce::StringArray& arguments)
{
    // A host that died must fail the test, not end it on a write to its input.
    std::signal (SIGPIPE, SIG_IGN);
    int versHote[2], depuisHote[2];
    // Close-on-exec keeps the pipe ends themselves out of the host, which gets only the copies
    // made by adddup2 below. Otherwise it would hold the write end of its own input and never see
    // it close.
    if (pipe2 (versHote, O_CLOEXEC) != 0 || pipe2 (depuisHote, O_CLOEXEC) != 0)
        return;

    juce::StringArray ligne { WYX_HOTE_CHEMIN, "fenetre", WYX_VST3_CHEMIN };
    ligne.addArray (arguments);
    std::vector<std::string> textes;
    for (const auto& a : ligne)
        textes.push_back (a.toStdString());
    // argv points into the strings of textes, so it is filled only once that vector is complete:
    // growth would move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (auto& t : textes)
        argv.push_back (t.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, versHote[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, depuisHote[1], STDOUT_FILENO);
    // Error output shares the pipe, so it appears among the other lines that a failing test
    // prints.
    posix_spawn_file_actions_adddup2 (&actions, depuisHote[1], STDERR_FILENO);
    pid_t enfant = -1;
    if (posix_spawn (&enfant, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        pid = enfant;
    posix_spawn_file_actions_destroy (&actions);

    // The host has its own copies of these ends. With depuisHote[1] still open here, a read would
    // never report the end of the output after the host is gone.
    close (versHote[0]);
    close (depuisHote[1]);
    entree = versHote[1];
    sortieFd = depuisHote[0];
}

// Kills a host that is still running, then waits for it so that no zombie remains. attendreFin
// sets pid to -1 once it has collected the host, which keeps this from signalling a process number
// that is no longer ours.
Hote::~Hote()
{
    if (pid > 0)
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
    if (entree >= 0)
        close (entree);
    if (sortieFd >= 0)
        close (sortieFd);
}

// Moves one complete line from enCours to toutes, reading more from the pipe as needed. A line
// already buffered is returned even when the delay is used up. False means time-out, end of output
// or error alike, and an unfinished line waits for the next call: "ready\nbeg" yields "ready" and
// keeps "beg".
bool Hote::lireLigne (int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + delaiMs;
    for (;;)
    {
        const auto nl = enCours.find ('\n');
        if (nl != std::string::npos)
        {
            toutes.add (juce::String::fromUTF8 (enCours.data(), (int) nl));
            enCours.erase (0, nl + 1);
            return true;
        }
        const auto reste = (int) (fin - juce::Time::getMillisecondCounterHiRes());
        pollfd attente { sortieFd, POLLIN, 0 };
        if (reste <= 0 || poll (&attente, 1, reste) <= 0)
            return false;
        char lu[4096];
        const auto n = read (sortieFd, lu, sizeof (lu));
        if (n <= 0)
            return false;
        enCours.append (lu, (size_t) n);
    }
}

// Searches from lues onwards and stops just after the match. Lines passed over are used up for
// later waits but stay in toutes, where gestes can still count them. Waits must therefore follow
// the order in which the host prints.
std::optional<juce::String> Hote::attendre (const juce::String& debut, int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + delaiMs;
    for (;;)
    {
        while (lues < toutes.size())
            if (toutes[lues++].startsWith (debut))
                return toutes[lues - 1];
        const auto reste = (int) (fin - juce::Time::getMillisecondCounterHiRes());
        if (reste <= 0 || ! lireLigne (reste))
            return std::nullopt;
    }
}

// Collects output for a fixed time without moving lues, so a later attendre still finds these
// lines. When lireLigne fails at once, as at the end of the output, the short sleep keeps the loop
// from spinning until the time is up.
void Hote::lirePendant (int ms)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + ms;
    for (auto reste = ms; reste > 0; reste = (int) (fin - juce::Time::getMillisecondCounterHiRes()))
        if (! lireLigne (reste))
            juce::Thread::sleep (juce::jmin (reste, 20));
}

// A failed write is not reported here; it shows when the expected reply does not come.
void Hote::envoyer (const juce::String& commande)
{
    const auto ligne = (commande + "\n").toStdString();
    [[maybe_unused]] const auto n = write (entree, ligne.data(), ligne.size());
}

// Reads between the checks so that a host with much to print does not block on a full pipe before
// it can exit. Returns the exit code, or 128 plus the signal number as shells do: SIGKILL, 9,
// gives 137. If time runs out the result is -1 and pid is kept, so the destructor still ends the
// host.
int Hote::attendreFin (int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + delaiMs;
    while (juce::Time::getMillisecondCounterHiRes() < fin)
    {
        lireLigne (50);
        int etat = 0;
        if (waitpid (pid, &etat, WNOHANG) == pid)
        {
            pid = -1;
            // The host may have printed more just before it ended, so the rest is drained after it
            // has been collected.
            while (lireLigne (50)) {}
            return WIFEXITED (etat) ? WEXITSTATUS (etat) : 128 + WTERMSIG (etat);
        }
    }
    return -1;
}

int Hote::fermer (int delaiMs)
{
    if (pid <= 0)
        return -1;
    envoyer ("fermer");
    return attendreFin (delaiMs);
}

// Returns null, with a test failure already recorded, if the window line does not come; null also
// if "ready" does not follow it, so callers must check the pointer.
std::unique_ptr<Hote> ouvrir (const juce::StringArray& arguments)
{
    auto hote = std::make_unique<Hote> (arguments);
    EXPECT_TRUE (hote->lance());
    // A loaded machine or a sanitizer build takes its time to start the host.
    const auto ligne = hote->attendre ("window 0 at ", 60000);
    EXPECT_TRUE (ligne.has_value()) << hote->sortie();
    if (! ligne.has_value() || ! hote->attendre ("ready").has_value())
        return nullptr;

    // After " at " the first two tokens and then the fourth and fifth fill the zone; the third is
    // skipped.
    const auto nombres = juce::StringArray::fromTokens (ligne->fromFirstOccurrenceOf (" at ", false, false), " ", "");
    hote->zone = { nombres[0].getIntValue(), nombres[1].getIntValue(), nombres[3].getIntValue(), nombres[4].getIntValue() };
    return hote;
}

// Tallies the begin, value and end lines of one parameter from line aPartirDe on. The quotes
// belong to the comparison, so a name that merely starts the same does not match. A begin, one
// value and an end give one in debuts, valeurs, fins and avecValeur, and none in horsGeste.
Gestes gestes (const Hote& hote, const juce::String& nomParametre, int aPartirDe)
{
    Gestes g;
    const auto cite = "\"" + nomParametre + "\"";
    int ouverts = 0;
    bool valeurDansCeGeste = false;
    for (int i = aPartirDe; i < hote.lignes().size(); ++i)
    {
        const auto& l = hote.lignes()[i];
        if (l == "begin " + cite)
        {
            ++g.debuts;
            // A maximum above 1 shows that a gesture began while another was still open.
            g.ouvertsMax = juce::jmax (g.ouvertsMax, ++ouverts);
            valeurDansCeGeste = false;
        }
        else if (l == "end " + cite)
        {
            ++g.fins;
            // Held at zero, since an end without a begin would otherwise make the values of the
            // next real gesture count as outside one.
            ouverts = juce::jmax (0, ouverts - 1);
            g.avecValeur += valeurDansCeGeste ? 1 : 0;
            valeurDansCeGeste = false;
        }
        else if (l.startsWith ("value " + cite + " "))
        {
            ++g.valeurs;
            g.horsGeste += ouverts == 0 ? 1 : 0;
            valeurDansCeGeste = true;
            // The displayed text is the last quoted part of the line: what follows the last space
            // and quote, less the closing quote.
            g.dernierTexte = l.fromLastOccurrenceOf (" \"", false, false).dropLastCharacters (1);
        }
    }
    return g;
}

// The assertions leave only this function, so the calling test goes on after a failure unless it
// checks for one. The delays inside one command must fit within the ten seconds allowed.
void xdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess p;
    juce::StringArray ligne { "xdotool" };
    ligne.addArray (arguments);
    ASSERT_TRUE (p.start (ligne, 0)) << "xdotool cannot be started";
    if (! p.waitForProcessToFinish (10000))
    {
        p.kill();
        FAIL() << "xdotool did not finish";
    }
    ASSERT_EQ (p.getExitCode(), 0u) << ligne.joinIntoString (" ");
}

namespace
{
juce::String texte (int n) { return juce::String (n); }

// Whether the pointer is off the windows since the last synthetic input.
bool pointeurAuRepos = false;
} // namespace

void cliquer (juce::Point<int> p, int clics)
{
    pointeurAuRepos = false;
    xdotool ({ "mousemove", texte (p.x), texte (p.y), "sleep", "0.05", "click", "--repeat", texte (clics), "--delay", "60", "1" });
}

// The three parts are also usable alone, so that a test can look at the window while the button is
// held.
void glisser (juce::Point<int> depart, juce::Point<int> arrivee)
{
    appuyer (depart);
    tirer (depart, arrivee);
    relacher();
}

void pointer (juce::Point<int> p)
{
    pointeurAuRepos = false;
    xdotool ({ "mousemove", texte (p.x), texte (p.y) });
}

void appuyer (juce::Point<int> p)
{
    pointeurAuRepos = false;
    xdotool ({ "mousemove", texte (p.x), texte (p.y), "sleep", "0.05", "mousedown", "1" });
}

void tirer (juce::Point<int> depuis, juce::Point<int> vers)
{
    // In small moves, as a hand drags, so the framework sees a drag.
    juce::StringArray a;
    for (int i = 1; i <= 8; ++i)
    {
        // Multiplying before dividing keeps short drags moving: 4 px at i = 2 gives 1, and i = 8
        // lands exactly on vers.
        const auto q = depuis + (vers - depuis) * i / 8;
        a.addArray ({ "sleep", "0.03", "mousemove", texte (q.x), texte (q.y) });
    }
    xdotool (a);
}

void relacher()
{
    xdotool ({ "sleep", "0.05", "mouseup", "1" });
}

// X reports the wheel as mouse buttons, 4 for up and 5 for down, with one click per notch.
void molette (juce::Point<int> p, bool haut, int crans)
{
    pointeurAuRepos = false;
    xdotool ({ "mousemove", texte (p.x), texte (p.y), "sleep", "0.05", "click", "--repeat", texte (crans), "--delay", "80",
               haut ? "4" : "5" });
}

juce::Image capturer (Hote& hote, const juce::String& nom)
{
    // The pointer away from the windows first, so that no hover look and no
    // tooltip shows in the picture.
    if (! std::exchange (pointeurAuRepos, true))
    {
        // Needed only for the first capture after some input; the pause gives the window time to
        // drop its hover look.
        xdotool ({ "mousemove", "1910", "1070" });
        juce::Thread::sleep (150);
    }
    return capturerSousLePointeur (hote, nom);
}

juce::Image capturerSousLePointeur (Hote& hote, const juce::String& nom)
{
    // The process number in the name keeps test processes running side by side from overwriting
    // each other's pictures.
    const auto fichier = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("wyx-" + juce::String (getpid()) + "-" + nom + ".png");
    hote.envoyer ("capture " + fichier.getFullPathName());
    // The file may be loaded only after this reply. If it cannot be read, the image returned is
    // invalid.
    const auto reponse = hote.attendre ("captured ");
    EXPECT_TRUE (reponse.has_value()) << hote.sortie();
    auto image = juce::ImageFileFormat::loadFrom (fichier);
    fichier.deleteFile();
    return image;
}

int reconnaitre (const juce::Image& capture, const std::vector<Vue>& candidates)
{
    std::vector<double> parts;
    for (const auto& v : candidates)
    {
        // A candidate whose zone is empty, leaves the capture or has another size than its image
        // counts as wholly different, which also avoids a division by zero.
        const bool enPlace = ! v.zone.isEmpty() && capture.getBounds().contains (v.zone) && v.image.getBounds() == v.zone.withZeroOrigin();
        const int differents = enPlace ? pixelsDifferents (capture.getClippedImage (v.zone), v.image, v.image.getBounds(), 24) : 0;
        parts.push_back (enPlace ? (double) differents / (double) (v.zone.getWidth() * v.zone.getHeight()) : 1.0);
    }
    if (parts.empty())
        return -1;

    const auto meilleure = (int) (std::min_element (parts.begin(), parts.end()) - parts.begin());
    for (size_t i = 0; i < parts.size(); ++i)
        if ((int) i != meilleure && parts[i] < 4.0 * parts[(size_t) meilleure])
            return -1;
    return parts[(size_t) meilleure] <= 0.01 ? meilleure : -1;
}

void preparerCommeLHote (ConsoleProcessor& processeur)
{
    processeur.setRateAndBufferSizeDetails (48000.0, 512);
    processeur.prepareToPlay (48000.0, 512);
}

// Each setting reads "id=text", split at the first equals sign. The id must exist, as the
// parameter is used without a check.
void regler (ConsoleProcessor& processeur, const juce::StringArray& reglages)
{
    for (const auto& r : reglages)
    {
        auto* parametre = processeur.parametres.getParameter (r.upToFirstOccurrenceOf ("=", false, false));
        parametre->setValueNotifyingHost (valeurDepuisTexte (*parametre, r.fromFirstOccurrenceOf ("=", false, false)));
    }
}

// No other editor may be open on this processor, since createEditorIfNeeded would return that one
// and it would be deleted here. The processor must be told through editorBeingDeleted before the
// pointer destroys the editor.
juce::Image rendre (ConsoleProcessor& processeur)
{
    std::unique_ptr<juce::AudioProcessorEditor> editeur (processeur.createEditorIfNeeded());
    aide::pomper (100);
    auto image = editeur->createComponentSnapshot (editeur->getLocalBounds(), true, 1.0f);
    processeur.editorBeingDeleted (editeur.get());
    return image;
}

// Counts the pixels where red, green or blue differs by more than the tolerance; alpha is ignored.
// With 24, values of 100 and 124 still match and 125 does not.
int pixelsDifferents (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> zone, int tolerance)
{
    int n = 0;
    for (int y = zone.getY(); y < zone.getBottom(); ++y)
        for (int x = zone.getX(); x < zone.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                ++n;
        }
    return n;
}

void garder (const juce::Image& image, const juce::String& nom)
{
    const auto fichier = juce::File::getCurrentWorkingDirectory().getChildFile ("fenetre-" + nom + ".png");
    // A FileOutputStream appends to an existing file, so an old picture has to go first.
    fichier.deleteFile();
    juce::FileOutputStream flux (fichier);
    juce::PNGImageFormat png;
    if (image.isValid() && flux.openedOk() && png.writeImageToStream (image, flux))
        std::cout << "written " << fichier.getFullPathName() << std::endl;
}

bool changerTheme (const juce::String& nom)
{
    const juce::File fichier (juce::SystemStats::getEnvironmentVariable ("WYX_XSETTINGS", {}));
    // Only a positive number names one process; kill would send to a whole group for zero or
    // below.
    const auto pid = juce::SystemStats::getEnvironmentVariable ("WYX_XSETTINGS_PID", {}).getIntValue();
    if (! fichier.existsAsFile() || pid <= 0)
        return false;

    // The other settings of the session stay as they are.
    auto reglages = juce::StringArray::fromLines (fichier.loadFileAsString());
    // Runs backwards because removing a line shifts those after it. The space after the name
    // spares settings whose names merely start the same.
    for (int i = reglages.size(); --i >= 0;)
        if (reglages[i].isEmpty() || reglages[i].startsWith ("Net/ThemeName "))
            reglages.remove (i);
    reglages.add ("Net/ThemeName \"" + nom + "\"");
    // The file must be complete before SIGHUP asks the settings process to read it again.
    return fichier.replaceWithText (reglages.joinIntoString ("\n") + "\n") && kill (pid, SIGHUP) == 0;
}

void EnFenetre::SetUp()
{
    const auto affichage = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    if (affichage.isEmpty())
        GTEST_SKIP() << "no X display: run the tests through tools/session-x.sh (tools/tester.sh does)";

    // One window test at a time on a screen: clicks and screenshots go by
    // screen position, and the desktop theme is shared.
    const auto chemin = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("wyx-ecran" + affichage.removeCharacters (":.") + ".verrou");
    // Close-on-exec matters here: a host that inherited the descriptor would keep the lock after
    // the test had closed it.
    verrou = open (chemin.getFullPathName().toRawUTF8(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    ASSERT_GE (verrou, 0);
    // Waits without limit for the test holding this display. The system drops the lock when its
    // holder ends, even by a crash.
    ASSERT_EQ (flock (verrou, LOCK_EX), 0);
    aide::choisirPortBase (25000);
}

// Also runs after a skipped SetUp, when no lock was opened. Closing the descriptor releases the
// lock, and the file stays for the next test.
void EnFenetre::TearDown()
{
    if (verrou >= 0)
        close (verrou);
}
} // namespace fenetre
