/*
 * Drives a host program in a child process through lines of text: commands go to its input, and
 * its output is cut into lines that are kept for the whole run, so waits consume them in order
 * while gesture counts can go over them again. Screenshots come back through a temporary PNG that
 * the host writes. An editor can also be rendered in-process, and pictures are compared pixel by
 * pixel. A flag shared with the input helpers remembers whether the pointer must be moved away
 * before the next capture.
 */
#include "tests/vst3/AideFenetre.h"

#include "processor/ConsoleProcessor.h"
#include "tests/commun/AideReseau.h"
#include "tools/hote/HoteVst3.h"

#include <algorithm>

namespace fenetre
{
namespace
{
// The host's path comes first because Enfant runs the first entry as the program; the caller's
// arguments follow the plug-in's path.
juce::StringArray ligneFenetre (const juce::StringArray& arguments)
{
    juce::StringArray ligne { WYX_HOTE_CHEMIN, "fenetre", WYX_VST3_CHEMIN };
    ligne.addArray (arguments);
    return ligne;
}
} // namespace

Programme::Programme (const juce::StringArray& ligne) : enfant (ligne) {}

// Moves one whole line from enCours to toutes. The buffer is looked at before the clock, so a line
// already received is delivered even when no time is left, and a partial line stays buffered for
// the next call.
bool Programme::lireLigne (int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + delaiMs;
    for (;;)
    {
        const auto nl = enCours.find ('\n');
        if (nl != std::string::npos)
        {
            // Windows' runtime ends its lines with a carriage return too.
            toutes.add (juce::String::fromUTF8 (enCours.data(), (int) nl).trimCharactersAtEnd ("\r"));
            enCours.erase (0, nl + 1);
            return true;
        }
        // A false here can come before the time is up, since the child's output may have ended.
        const auto reste = (int) (fin - juce::Time::getMillisecondCounterHiRes());
        if (reste <= 0 || ! enfant.lire (enCours, reste))
            return false;
    }
}

// The index lues only moves forward: lines passed over on the way to a match are not offered to a
// later wait, so waits must follow the order of the output. They do stay in toutes for sortie and
// gestes.
std::optional<juce::String> Programme::attendre (const juce::String& debut, int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + delaiMs;
    for (;;)
    {
        // Lines that lirePendant or attendreFin read in the meantime are searched before new
        // output is awaited.
        while (lues < toutes.size())
            if (toutes[lues++].startsWith (debut))
                return toutes[lues - 1];
        const auto reste = (int) (fin - juce::Time::getMillisecondCounterHiRes());
        if (reste <= 0 || ! lireLigne (reste))
            return std::nullopt;
    }
}

void Programme::lirePendant (int ms)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + ms;
    // Once the output has ended, lireLigne fails at once; the short sleep keeps this loop from
    // spinning until the time is up.
    for (auto reste = ms; reste > 0; reste = (int) (fin - juce::Time::getMillisecondCounterHiRes()))
        if (! lireLigne (reste))
            juce::Thread::sleep (juce::jmin (reste, 20));
}

void Programme::envoyer (const juce::String& commande)
{
    enfant.ecrire ((commande + "\n").toStdString());
}

int Programme::attendreFin (int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounterHiRes() + delaiMs;
    while (juce::Time::getMillisecondCounterHiRes() < fin)
    {
        // Output is drained during the wait, because a child blocked on a full pipe would not
        // reach its exit.
        lireLigne (50);
        if (const auto code = enfant.fin())
        {
            // What the child wrote just before its exit is still in the pipe; this collects it
            // until 50 ms bring no further line.
            while (lireLigne (50)) {}
            return *code;
        }
    }
    // The child still runs at this point; the destructor of Enfant kills it.
    return -1;
}

int Programme::terminer (const juce::String& commande, int delaiMs)
{
    if (! enfant.lance())
        return -1;
    // A program that has gone already gives its exit code.
    envoyer (commande);
    return attendreFin (delaiMs);
}

Hote::Hote (const juce::StringArray& arguments) : Programme (ligneFenetre (arguments)) {}

std::unique_ptr<Hote> ouvrir (const juce::StringArray& arguments)
{
    auto hote = std::make_unique<Hote> (arguments);
    EXPECT_TRUE (hote->lance());
    // A loaded machine or a sanitizer build takes its time to start the host.
    const auto ligne = hote->attendre ("window 0 at ", 60000);
    EXPECT_TRUE (ligne.has_value()) << hote->sortie();
    if (! ligne.has_value() || ! hote->attendre ("ready").has_value())
        return nullptr;

    // "window 0 at 100 80 size 640 400" gives the tokens 100, 80, size, 640 and 400, which is why
    // index 2 is skipped.
    const auto nombres = juce::StringArray::fromTokens (ligne->fromFirstOccurrenceOf (" at ", false, false), " ", "");
    hote->zone = { nombres[0].getIntValue(), nombres[1].getIntValue(), nombres[3].getIntValue(), nombres[4].getIntValue() };
    return hote;
}

// Counts only lines already read, so the caller reads the output first. A begin, a value "+55" and
// an end for the parameter give one each for debuts, valeurs, fins, avecValeur and ouvertsMax, and
// horsGeste stays 0.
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
            g.ouvertsMax = juce::jmax (g.ouvertsMax, ++ouverts);
            valeurDansCeGeste = false;
        }
        else if (l == "end " + cite)
        {
            ++g.fins;
            // An end whose begin lies before aPartirDe must not take the count below 0, or the
            // next gesture would look closed while open.
            ouverts = juce::jmax (0, ouverts - 1);
            g.avecValeur += valeurDansCeGeste ? 1 : 0;
            valeurDansCeGeste = false;
        }
        else if (l.startsWith ("value " + cite + " "))
        {
            ++g.valeurs;
            g.horsGeste += ouverts == 0 ? 1 : 0;
            valeurDansCeGeste = true;
            // The text between the last pair of quotes: the cut starts after the last space and
            // quote, then the closing quote is dropped.
            g.dernierTexte = l.fromLastOccurrenceOf (" \"", false, false).dropLastCharacters (1);
        }
    }
    return g;
}

namespace
{
// Whether the pointer is off the windows since the last synthetic input.
bool pointeurAuRepos = false;
} // namespace

void pointeurDeplace()
{
    pointeurAuRepos = false;
}

// The exchange marks the pointer as away, so a run of captures moves it and waits only once, until
// pointeurDeplace clears the mark.
juce::Image capturer (Hote& hote, const juce::String& nom)
{
    // The pointer away from the windows first, so that no hover look and no
    // tooltip shows in the picture.
    if (! std::exchange (pointeurAuRepos, true))
    {
        session::eloignerPointeur();
        juce::Thread::sleep (150);
    }
    return capturerSousLePointeur (hote, nom);
}

juce::Image capturerSousLePointeur (Hote& hote, const juce::String& nom)
{
    const auto fichier = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("wyx-" + nom, ".png", false);
    hote.envoyer ("capture " + fichier.getFullPathName());
    // The host writes the file from its own process; loading waits for its reply so as not to find
    // the file absent or half written.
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
        // A view counts as in place only if its zone lies inside the capture and its image has
        // exactly the zone's size; otherwise it is scored 1.0, wholly different.
        const bool enPlace = ! v.zone.isEmpty() && capture.getBounds().contains (v.zone) && v.image.getBounds() == v.zone.withZeroOrigin();
        const int differents = enPlace ? pixelsDifferents (capture.getClippedImage (v.zone), v.image, v.image.getBounds(), 24) : 0;
        parts.push_back (enPlace ? (double) differents / (double) (v.zone.getWidth() * v.zone.getHeight()) : 1.0);
    }
    if (parts.empty())
        return -1;

    const auto meilleure = (int) (std::min_element (parts.begin(), parts.end()) - parts.begin());
    // Shares of 0.004 and 0.03 accept the first, as 0.03 is above 4 times 0.004. Shares of 0.004
    // and 0.01 are too close and give -1.
    for (size_t i = 0; i < parts.size(); ++i)
        if ((int) i != meilleure && parts[i] < 4.0 * parts[(size_t) meilleure])
            return -1;
    return parts[(size_t) meilleure] <= 0.01 ? meilleure : -1;
}

void preparerCommeLHote (ConsoleProcessor& processeur)
{
    // prepareToPlay does not record the rate and block size in the base class, so they are set
    // first for code that asks the processor for them.
    processeur.setRateAndBufferSizeDetails (48000.0, 512);
    processeur.prepareToPlay (48000.0, 512);
}

void regler (ConsoleProcessor& processeur, const juce::StringArray& reglages)
{
    for (const auto& r : reglages)
    {
        auto* parametre = processeur.parametres.getParameter (r.upToFirstOccurrenceOf ("=", false, false));
        parametre->setValueNotifyingHost (valeurDepuisTexte (*parametre, r.fromFirstOccurrenceOf ("=", false, false)));
    }
}

// The processor must have no editor open yet: createEditorIfNeeded would return that one, and this
// function deletes what it gets.
juce::Image rendre (ConsoleProcessor& processeur)
{
    std::unique_ptr<juce::AudioProcessorEditor> editeur (processeur.createEditorIfNeeded());
    aide::pomper (100);
    auto image = editeur->createComponentSnapshot (editeur->getLocalBounds(), true, 1.0f);
    // The processor must forget its active editor before the unique_ptr deletes it on return.
    processeur.editorBeingDeleted (editeur.get());
    return image;
}

// The zone is in the coordinates of both images. One channel over the tolerance is enough, and
// alpha is ignored: with a tolerance of 24, a difference of 24 passes and 25 counts.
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
    // A FileOutputStream appends to an existing file, so the old picture goes first.
    fichier.deleteFile();
    juce::FileOutputStream flux (fichier);
    juce::PNGImageFormat png;
    if (image.isValid() && flux.openedOk() && png.writeImageToStream (image, flux))
        std::cout << "written " << fichier.getFullPathName() << std::endl;
}

// The skip returns before the screen is taken. Otherwise ecran holds it until the fixture is
// destroyed after the test.
void EnFenetre::SetUp()
{
    if (const auto raison = session::sansAffichage())
        GTEST_SKIP() << *raison;

    // One window test at a time on a screen: clicks and screenshots go by
    // screen position, and the desktop theme is shared.
    ecran = std::make_unique<session::Ecran>();
    aide::choisirPortBase (25000);
}
} // namespace fenetre
