/*
 * Runs a session of one or more plug-in instances with their editor windows, from loading to
 * closing. Seance::executer prepares the instances, starts their audio unless told not to, opens
 * the windows, then pumps messages until the time is up or fin is set. Text commands and closing a
 * window act while those messages are pumped, and ask for the end by setting fin rather than by
 * destroying anything themselves. fermer() then takes the instances down one at a time. Progress
 * and errors go out through dire, and the result is 0, or 1 after a failure.
 */
#include "tools/hote/Seance.h"

#include "tools/hote/Capture.h"
#include "tools/hote/Commandes.h"
#include "tools/hote/Ecouteur.h"
#include "tools/hote/Fenetre.h"
#include "tools/hote/Lecture.h"
#include "tools/hote/Signaux.h"

namespace
{
using Dire = std::function<void (const juce::String&)>;

// One plug-in instance in the session: the hosting, what listens to it, its
// playback and its window, destroyed in the reverse order (the window, so the
// editor, first; the plug-in right after it).
struct Instance
{
    std::unique_ptr<HoteVst3> hote;
    std::unique_ptr<Ecouteur> ecouteur;
    std::unique_ptr<Lecture> lecture;
    std::unique_ptr<Fenetre> fenetre;
};

// Applies the track name and the settings before playback is prepared, with the listener already
// in place. The first unknown parameter stops it, leaving the settings before it applied.
bool preparer (Instance& i, const OptionsFenetre& o, const Dire& dire)
{
    auto& plugin = *i.hote->instance;
    if (o.piste.isNotEmpty())
    {
        juce::AudioProcessor::TrackProperties proprietes;
        proprietes.name = o.piste;
        plugin.updateTrackProperties (proprietes);
    }

    i.ecouteur = std::make_unique<Ecouteur> (plugin, dire);
    for (const auto& cle : o.reglages.getAllKeys())
        if (! i.hote->regler (cle, o.reglages[cle]))
        {
            dire ("unknown parameter: " + cle);
            return false;
        }
    return true;
}

// Prepares the plug-in for playback and starts its audio thread, playing the
// signal or silence.
bool lancerLecture (Instance& i, const OptionsFenetre& o, bool joue, const Dire& dire)
{
    juce::AudioBuffer<float> signal;
    // Without a chosen signal a default one is still generated: playback then starts silent, but a
    // later "jouer" needs something to play.
    if (! signaux::generer (o.signal.isEmpty() ? "sinus:1000:-12:2" : o.signal, o.frequence, o.canaux, signal))
    {
        dire ("unknown signal: " + o.signal);
        return false;
    }
    if (! i.hote->preparer (o.frequence, o.bloc, o.canaux))
        return false;

    // Comes after the hosting's preparer, because the thread starts calling processBlock as soon
    // as it runs. The flag is set before the start so that the first block already follows it.
    i.lecture = std::make_unique<Lecture> (*i.hote->instance, signal, o.bloc);
    i.lecture->jouer (joue);
    i.lecture->demarrer();
    return true;
}

juce::Point<int> coin (int numero)
{
    // Windows stand side by side, 760 pixels apart: number 0 at (40, 40), number 1 at (800, 40).
    return { 40 + 760 * numero, 40 };
}

// One session, from the loaded first instance to the result code. It keeps references to the
// options and to dire, which must outlive it.
class Seance
{
public:
    Seance (const OptionsFenetre& o, const Dire& d) : options (o), dire (d) {}

    int executer (std::unique_ptr<HoteVst3> premier)
    {
        // At least one slot, since the first instance is handed in already loaded; the others are
        // loaded from the same bundle.
        instances.resize ((size_t) juce::jmax (1, options.instances));
        instances[0].hote = std::move (premier);
        for (size_t n = 1; n < instances.size(); ++n)
        {
            juce::String erreur;
            instances[n].hote = HoteVst3::charger (options.bundle, options.frequence, options.bloc, erreur);
            if (instances[n].hote == nullptr)
            {
                dire ("cannot load " + options.bundle + ": " + erreur);
                return 1;
            }
        }
        // With sansAudio no Lecture is created, and the "jouer" command relies on that null
        // pointer to prepare playback later.
        for (auto& i : instances)
            if (! preparer (i, options, dire) || (! options.sansAudio && ! lancerLecture (i, options, options.signal.isNotEmpty(), dire)))
                return 1;

        // Opens and destroys the first plug-in's editor repeatedly, while its audio thread, if
        // there is one, keeps running. The window goes at the end of each turn, and its empty
        // callback leaves fin alone.
        for (int c = 1; c <= options.cycles; ++c)
        {
            Fenetre f (*instances[0].hote->instance, coin (0), {});
            pomperMessages (30);
            dire ("cycle " + juce::String (c));
        }

        for (size_t n = 0; n < instances.size(); ++n)
        {
            // The callback just raises a flag: the window is destroyed later, by fermer(), and not
            // from inside its own close.
            instances[n].fenetre = std::make_unique<Fenetre> (*instances[n].hote->instance, coin ((int) n),
                                                              [this] { fin = true; });
            if (! instances[n].fenetre->aUnEditeur())
            {
                dire ("the plug-in has no editor");
                return 1;
            }
        }
        attendrePlacement();
        direZones();

        // Created once the windows exist, because "capture" and "zone" reach into fenetre without
        // testing it.
        auto commandes = std::make_unique<Commandes> ([this] (const juce::String& c) { commande (c); });
        dire ("ready");
        // In milliseconds: a duree of 2.5 gives 2500. Zero or less means no time limit.
        const auto echeance = juce::Time::getMillisecondCounterHiRes() + 1000.0 * options.duree;
        while (! fin && (options.duree <= 0.0 || juce::Time::getMillisecondCounterHiRes() < echeance))
            pomperMessages (20);

        // The close pumps the message loop while it destroys the plug-ins:
        // the lines still waiting there, and those that come later, are
        // dropped with the reader.
        commandes.reset();
        // Has to come before fermer(), which destroys the window it captures. A failure here still
        // lets the session close, then shows in the returned code.
        if (options.capture.isNotEmpty())
            capturer (options.capture, 0);
        fermer();
        return code;
    }

private:
    // The window manager frames and places the windows a little after they
    // are shown: waits until the editors stay where they are for 300 ms
    // (2 s at most).
    void attendrePlacement()
    {
        std::vector<juce::Rectangle<int>> avant;
        int stables = 0;
        for (int essai = 0; essai < 20 && stables < 3; ++essai)
        {
            pomperMessages (100);
            std::vector<juce::Rectangle<int>> zones;
            for (auto& i : instances)
                zones.push_back (i.fenetre->zoneEditeur());
            // Any move or resize starts the count again. The first round compares with an empty
            // list and cannot match, so the shortest wait is four rounds, 400 ms.
            stables = zones == avant ? stables + 1 : 0;
            avant = zones;
        }
    }

    void direZones()
    {
        for (size_t n = 0; n < instances.size(); ++n)
        {
            const auto z = instances[n].fenetre->zoneEditeur();
            dire ("window " + juce::String ((int) n) + " at " + juce::String (z.getX()) + " " + juce::String (z.getY())
                  + " size " + juce::String (z.getWidth()) + " " + juce::String (z.getHeight()));
        }
    }

    void capturer (const juce::String& nom, int numero)
    {
        // A relative name is resolved against the working directory; an absolute path is taken as
        // it is.
        const auto fichier = juce::File::getCurrentWorkingDirectory().getChildFile (nom);
        // The number is checked first, so an unknown window is reported as a failed capture
        // instead of indexing past the list.
        if (juce::isPositiveAndBelow (numero, (int) instances.size())
            && capture::ecrirePng (capture::ecran (instances[(size_t) numero].fenetre->zoneEditeur()), fichier))
            dire ("captured " + fichier.getFullPathName());
        else
        {
            dire ("cannot capture " + fichier.getFullPathName());
            code = 1;
        }
    }

    // Once the close has begun, lines are ignored.
    void commande (const juce::String& ligne)
    {
        if (fin)
            return;
        // A line without a space is all command: "zone" leaves reste empty.
        const auto mot = ligne.upToFirstOccurrenceOf (" ", false, false);
        const auto reste = ligne.fromFirstOccurrenceOf (" ", false, false).trim();
        auto& premier = instances[0];
        if (mot == "capture" && reste.isNotEmpty())
        {
            // A last word made of digits is the window's number: "capture vue.png 1" writes window
            // 1 to vue.png. "capture ma vue.png" keeps its space and takes window 0, and "capture
            // 12" writes window 0 to a file named 12.
            const auto numero = reste.fromLastOccurrenceOf (" ", false, false);
            const bool avecNumero = reste.containsChar (' ') && numero.containsOnly ("0123456789");
            capturer (avecNumero ? reste.upToLastOccurrenceOf (" ", false, false) : reste, avecNumero ? numero.getIntValue() : 0);
        }
        else if (mot == "jouer" && premier.lecture == nullptr)
        {
            // Opened before playback: the plug-ins are prepared now, with
            // their windows open, as a host does when playback starts.
            for (auto& i : instances)
                if (! lancerLecture (i, options, true, dire))
                {
                    code = 1;
                    fin = true;
                    return;
                }
            dire ("prepared");
            dire ("playing");
        }
        else if ((mot == "jouer" || mot == "arreter") && premier.lecture != nullptr)
        {
            // Playback commands reach all the instances, whereas "regler" and "piste" address the
            // first one alone.
            for (auto& i : instances)
                i.lecture->jouer (mot == "jouer");
            dire (mot == "jouer" ? "playing" : "stopped");
        }
        else if (mot == "regler" && reste.containsChar ('='))
        {
            // Split at the first equals sign, so the value may contain others.
            const auto cle = reste.upToFirstOccurrenceOf ("=", false, false);
            if (premier.hote->regler (cle, reste.fromFirstOccurrenceOf ("=", false, false)))
                dire ("set " + cle + " = " + premier.hote->parametre (cle)->getCurrentValueAsText());
            else
                dire ("unknown parameter: " + cle);
        }
        else if (mot == "piste" && reste.isNotEmpty())
        {
            juce::AudioProcessor::TrackProperties proprietes;
            proprietes.name = reste;
            premier.hote->instance->updateTrackProperties (proprietes);
            dire ("track " + reste);
        }
        else if (mot == "zone")
            direZones();
        else if (mot == "fermer")
            fin = true;
        else
            dire ("unknown command: " + ligne);
    }

    // Each window in turn, its plug-in destroyed right after its editor.
    void fermer()
    {
        if (options.fermerALEnvers)
            std::reverse (instances.begin(), instances.end());
        for (auto& i : instances)
        {
            // The audio thread must have ended before the plug-in it calls is destroyed, and the
            // editor goes before both. The pump afterwards lets messages posted during the
            // destruction arrive before the next instance is taken down.
            i.fenetre.reset();
            i.lecture.reset();
            i.ecouteur.reset();
            i.hote.reset();
            pomperMessages (30);
        }
        dire ("closed");
    }

    const OptionsFenetre& options;
    const Dire& dire;
    std::vector<Instance> instances;
    // Ends the main loop; set by a window's close, by "fermer" or by playback that fails to start.
    bool fin = false;
    int code = 0;
};
} // namespace

// Takes ownership of the first instance and blocks until the session has ended.
int ouvrirFenetres (std::unique_ptr<HoteVst3> premier, const OptionsFenetre& options, const Dire& dire)
{
    Seance seance (options, dire);
    return seance.executer (std::move (premier));
}
