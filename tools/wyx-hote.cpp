// Test host: loads a VST3 bundle through the framework's VST3 hosting and
// drives it as a host does.
//
//   wyx-hote info <bundle> [options]
//   wyx-hote traiter <bundle> (--entree in.wav | --signal desc) --sortie out.wav [options] [id=valeur ...]
//   wyx-hote sauver <bundle> <fichier> [options] [id=valeur ...]
//   wyx-hote charger <bundle> <fichier> [options]
//   wyx-hote fenetre <bundle> [--signal desc] [--piste nom] [--duree s] [--capture f.png] [options] [id=valeur ...]
//
// Options: --frequence Hz (48000), --bloc n (512), --canaux 1|2 (2),
// --contourner (host bypass on), --etat fichier (state loaded before anything),
// --temps-reel (play at the sample rate, running the message loop meanwhile).
// Signals: sinus:F:dB:S, bruit:dB:S, impulsion:S.
// Window options: --signal (played, looped, from the start), --piste (track
// name given to the plug-in), --duree (seconds before closing, else until the
// window is closed), --capture (screenshot just before closing), --instances n,
// --cycles n (the editor opened and closed n times first), --sans-audio (opened
// before the plug-in is prepared: neither prepared nor played until the first
// "jouer"), --fermer-a-l-envers (last window closed first).

#include "tools/hote/Arrangements.h"
#include "tools/hote/Fabrique.h"
#include "tools/hote/FichierEtat.h"
#include "tools/hote/HoteVst3.h"
#include "tools/hote/Seance.h"
#include "tools/hote/Signaux.h"

#include <iostream>

namespace
{
// The base part carries what ouvrirFenetres needs, so that executer can pass this same object on;
// the fields added here are read by this program's own functions.
struct Options : OptionsFenetre
{
    juce::String commande, fichier, entree, sortie, etat;
    bool contourner = false, tempsReel = false;
};

void dire (const juce::String& ligne) { std::cout << ligne << std::endl; }

// Fills o from the command line; false for fewer than two words, a word that fits no branch or a
// count out of range. The command word itself is not checked here: executer compares it once the
// bundle is loaded.
bool lireOptions (int argc, char** argv, Options& o)
{
    juce::StringArray a;
    for (int i = 1; i < argc; ++i)
        a.add (juce::String::fromUTF8 (argv[i]));

    if (a.size() < 2)
        return false;

    o.commande = a[0];
    o.bundle = a[1];
    // The file of these commands is their first word after the bundle, even
    // when its name holds "=".
    const bool prendFichier = o.commande == "sauver" || o.commande == "charger";
    for (int i = 2; i < a.size(); ++i)
    {
        const auto& x = a[i];
        // Takes the next word and moves i onto it, so that the loop does not read it again as an
        // option. Past the last word it gives an empty string, which reads as 0: a trailing
        // "--bloc" gives 0 and is refused by the final check.
        auto suivant = [&] { return i + 1 < a.size() ? a[++i] : juce::String(); };
        // The order of the branches counts: known options first, then the file, then the settings.
        // In "sauver b.vst3 x=1 gain=a=b", x=1 is the file, and gain=a=b splits at its first "="
        // into gain and a=b.
        if (x == "--frequence")        o.frequence = suivant().getDoubleValue();
        else if (x == "--bloc")        o.bloc = suivant().getIntValue();
        else if (x == "--canaux")      o.canaux = suivant().getIntValue();
        else if (x == "--entree")      o.entree = suivant();
        else if (x == "--signal")      o.signal = suivant();
        else if (x == "--sortie")      o.sortie = suivant();
        else if (x == "--etat")        o.etat = suivant();
        else if (x == "--contourner")  o.contourner = true;
        else if (x == "--temps-reel")  o.tempsReel = true;
        else if (x == "--piste")       o.piste = suivant();
        else if (x == "--capture")     o.capture = suivant();
        else if (x == "--duree")       o.duree = suivant().getDoubleValue();
        else if (x == "--instances")   o.instances = suivant().getIntValue();
        else if (x == "--cycles")      o.cycles = suivant().getIntValue();
        else if (x == "--sans-audio")  o.sansAudio = true;
        else if (x == "--fermer-a-l-envers") o.fermerALEnvers = true;
        else if (prendFichier && o.fichier.isEmpty()) o.fichier = x;
        else if (x.contains ("="))     o.reglages.set (x.upToFirstOccurrenceOf ("=", false, false), x.fromFirstOccurrenceOf ("=", false, false));
        else return false;
    }
    // getIntValue gives 0 for a word that is not a number, so "--instances abc" is refused here
    // too.
    return o.bloc > 0 && (o.canaux == 1 || o.canaux == 2) && o.instances >= 1 && o.cycles >= 0;
}

// Relative names start from the current directory; getChildFile returns an absolute one unchanged.
juce::File chemin (const juce::String& nom)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (nom);
}

// The factory is read from the bundle itself, apart from the loaded instance; if that fails, its
// lines are left out and the plug-in's description is still printed.
void afficherIdentite (const HoteVst3& h)
{
    Fabrique f;
    if (Fabrique::lire (chemin (h.description.fileOrIdentifier), f))
    {
        dire ("factory: vendor \"" + f.vendeur + "\", url \"" + f.url + "\", email \"" + f.email + "\"");
        for (const auto& c : f.classes)
            dire ("class: \"" + c.nom + "\" category \"" + c.categorie + "\" id " + c.identifiant);
    }
    const auto& d = h.description;
    dire ("plug-in: \"" + d.name + "\" by \"" + d.manufacturerName + "\", version " + d.version
          + ", category \"" + d.category + "\", " + (d.isInstrument ? "instrument" : "effect"));
    dire (juce::String ("MIDI: ") + (h.instance->acceptsMidi() ? "in" : "no input") + ", "
          + (h.instance->producesMidi() ? "out" : "no output"));
}

void afficherBus (const HoteVst3& h)
{
    for (const bool entree : { true, false })
        for (int i = 0; i < h.instance->getBusCount (entree); ++i)
        {
            const auto* bus = h.instance->getBus (entree, i);
            dire (juce::String (entree ? "input" : "output") + " bus " + juce::String (i) + ": \"" + bus->getName()
                  + "\", " + bus->getCurrentLayout().getDescription());
        }

    // Tries one and two channels straight through, one into two, none at all, and six; a refusal
    // is a result to print, not an error.
    for (const auto& [entree, sortie] : { std::make_pair (1, 1), std::make_pair (2, 2), std::make_pair (1, 2),
                                          std::make_pair (0, 0), std::make_pair (6, 6) })
        dire ("arrangement " + juce::String (entree) + " -> " + juce::String (sortie) + " channel(s): "
              + (accepteArrangements (*h.instance, entree, sortie) ? "accepted" : "refused"));
}

// The number printed is the position in the plug-in's list. The texts come from the parameters
// themselves, names and defaults asked for in at most 128 characters.
void afficherParametres (const HoteVst3& h)
{
    int i = 0;
    for (auto* p : h.instance->getParameters())
        dire (juce::String (i++) + " \"" + p->getName (128) + "\" default \"" + p->getText (p->getDefaultValue(), 128)
              + "\" value \"" + p->getCurrentValueAsText() + "\" " + p->getLabel() + " steps "
              + juce::String (p->getNumSteps()) + (p == h.instance->getBypassParameter() ? " (bypass)" : ""));
}

// Stops at the first unknown name: the settings made before it stay in the plug-in, but traiter
// and the sauver command then give up with code 1.
bool appliquerReglages (HoteVst3& h, const Options& o)
{
    for (const auto& cle : o.reglages.getAllKeys())
    {
        if (! h.regler (cle, o.reglages[cle]))
        {
            std::cerr << "unknown parameter: " << cle << std::endl;
            return false;
        }
        // Read back from the plug-in, so that the line shows the value it took, not the text that
        // was typed.
        dire ("set " + cle + " = " + h.parametre (cle)->getCurrentValueAsText());
    }
    return true;
}

// Restores a state file into the plug-in, once it is known to be one.
bool charger (HoteVst3& h, const juce::String& nom)
{
    juce::MemoryBlock etat;
    juce::String erreur;
    if (! lireFichierEtat (chemin (nom), etat, erreur))
    {
        std::cerr << "cannot load the state " << nom << ": " << erreur << std::endl;
        return false;
    }
    h.chargerEtat (etat);
    return true;
}

// Runs one signal through the plug-in: the audio is read or generated first, as its channels
// decide how the plug-in is prepared, then come the settings, the bypass, the processing and the
// measures. A step that fails returns 1 at once.
int traiter (HoteVst3& h, const Options& o)
{
    juce::AudioBuffer<float> audio;
    double frequence = o.frequence;
    // An input file wins over --signal. With neither, "sinus:1000:-12:2" gives a sine at 1000 Hz
    // and -12 dB for 2 s, 96000 samples at the default 48000 Hz.
    if (o.entree.isNotEmpty())
    {
        if (! signaux::lireWav (chemin (o.entree), audio, frequence))
        {
            std::cerr << "cannot read " << o.entree << std::endl;
            return 1;
        }
    }
    else if (! signaux::generer (o.signal.isEmpty() ? "sinus:1000:-12:2" : o.signal, frequence, o.canaux, audio))
    {
        std::cerr << "unknown signal: " << o.signal << std::endl;
        return 1;
    }

    // The count comes from the audio, not from --canaux, which matters here just for generated
    // signals; a six-channel file prepares the plug-in for two.
    const int canaux = juce::jlimit (1, 2, audio.getNumChannels());
    if (! h.preparer (frequence, o.bloc, canaux) || ! appliquerReglages (h, o))
        return 1;
    if (o.contourner && ! h.contourner (true))
        return 1;

    dire ("processing " + juce::String (audio.getNumSamples()) + " samples, " + juce::String (canaux) + " channel(s) at "
          + juce::String (frequence) + " Hz in blocks of " + juce::String (o.bloc) + "; latency "
          + juce::String (h.instance->getLatencySamples()) + " samples" + (o.contourner ? ", bypassed" : ""));
    // Measured now, because traiter writes its output over the input in the same buffer.
    const auto avant = signaux::efficace (audio);
    h.traiter (audio, o.tempsReel);
    dire ("input RMS " + juce::String (juce::Decibels::gainToDecibels (avant), 2) + " dBFS, output RMS "
          + juce::String (juce::Decibels::gainToDecibels (signaux::efficace (audio)), 2) + " dBFS, output peak "
          + juce::String (juce::Decibels::gainToDecibels (signaux::crete (audio)), 2) + " dBFS");

    if (o.sortie.isNotEmpty())
    {
        if (! signaux::ecrireWav (chemin (o.sortie), audio, frequence))
        {
            std::cerr << "cannot write " << o.sortie << std::endl;
            return 1;
        }
        dire ("wrote " + chemin (o.sortie).getFullPathName());
    }
    return 0;
}

// Loads the plug-in, restores the state given with --etat, then runs the command. The result is
// the exit code; the 2 at the end is for a command that matched no branch, which main reports.
int executer (const Options& o)
{
    juce::String erreur;
    auto h = HoteVst3::charger (o.bundle, o.frequence, o.bloc, erreur);
    if (h == nullptr)
    {
        std::cerr << "cannot load " << o.bundle << ": " << erreur << std::endl;
        return 1;
    }

    // Comes before the commands, so that the id=valeur settings of traiter and sauver are applied
    // on top of the restored values.
    if (o.etat.isNotEmpty() && ! charger (*h, o.etat))
        return 1;

    if (o.commande == "info")
    {
        afficherIdentite (*h);
        afficherBus (*h);
        if (! h->preparer (o.frequence, o.bloc, o.canaux))
            return 1;
        // Asked after preparer, as a plug-in's latency can depend on the rate and the block size.
        dire ("latency at " + juce::String (o.frequence) + " Hz, block " + juce::String (o.bloc) + ": "
              + juce::String (h->instance->getLatencySamples()) + " samples");
        afficherParametres (*h);
        return 0;
    }

    if (o.commande == "traiter")
        return traiter (*h, o);

    // Ownership goes with the move: h must not be used from here on, hence the immediate return.
    if (o.commande == "fenetre")
        return ouvrirFenetres (std::move (h), o, dire);

    if (o.commande == "sauver" && o.fichier.isNotEmpty())
    {
        if (! appliquerReglages (*h, o))
            return 1;
        // Taken after the settings, so that the state includes them.
        const auto etat = h->sauverEtat();
        if (! chemin (o.fichier).replaceWithData (etat.getData(), etat.getSize()))
            return 1;
        dire ("saved " + juce::String ((int) etat.getSize()) + " bytes of state to " + chemin (o.fichier).getFullPathName());
        return 0;
    }

    if (o.commande == "charger" && o.fichier.isNotEmpty())
    {
        if (! charger (*h, o.fichier))
            return 1;
        // Shows the values as the restored state left them, next to the defaults.
        afficherParametres (*h);
        return 0;
    }

    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that it outlives the plug-in: the instance executer holds is gone when
    // that function returns, and the framework shuts down after that.
    const juce::ScopedJuceInitialiser_GUI framework;
    Options o;
    if (! lireOptions (argc, argv, o))
    {
        std::cerr << "usage: wyx-hote info|traiter|sauver|charger|fenetre <bundle.vst3> [fichier] [options] [id=valeur ...]\n"
                     "  --frequence Hz  --bloc n  --canaux 1|2  --entree in.wav  --signal sinus:F:dB:S|bruit:dB:S|impulsion:S\n"
                     "  --sortie out.wav  --contourner  --temps-reel  --etat fichier\n"
                     "  fenetre: --piste nom  --duree s  --capture f.png  --instances n  --cycles n  --sans-audio  --fermer-a-l-envers\n";
        return 2;
    }
    const int code = executer (o);
    if (code == 2)
        std::cerr << "unknown command: " << o.commande << std::endl;
    return code;
}
