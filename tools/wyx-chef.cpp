// wyx-chef: a coordinating program for trying the instance network by hand.
// It listens on the base port, prints the members and their messages as they
// come, and sends "regler" on request.

#include "processor/Textes.h"
#include "reseau/Protocole.h"
#include "tools/chef/Console.h"
#include "tools/chef/LectureEntree.h"

#include <iostream>

namespace
{
juce::String usage()
{
    return texteUtf8 ("usage : wyx-chef [--port N] [--sans-mesures] [--regler N PARAMETRE VALEUR]...\n"
                      "                 [--normalise N PARAMETRE VALEUR]... [--quitter-apres]\n"
                      "  --port N          port d'écoute (par défaut MORVANE_PORT_ESSAI, sinon 47860)\n"
                      "  --sans-mesures    sans afficher les messages \"mesures\"\n"
                      "  --regler ...      envoie \"regler\" (valeur brute) au membre N dès son \"bonjour\"\n"
                      "  --normalise ...   de même, avec une valeur normalisée de 0 à 1\n"
                      "  --quitter-apres   finit une fois ces réglages envoyés\n"
                      "Ensuite, une commande par ligne sur l'entrée standard (aide pour la liste).\n");
}
} // namespace

// The options are read into orders, the console gets these before it listens, and the message loop
// runs until surFin stops it. Exits with 2 for a command line it cannot read, 1 when it cannot
// listen on the port, 0 otherwise, a request for help included.
int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI cadre;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    int port = morvane::reseau::portBase();
    bool mesures = true, quitter = false;
    std::vector<morvane::chef::Ordre> ordres;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // At most five digits, so that the value fits an int; "--port 123456" matches no branch
        // and ends in the usage with code 2.
        if (a == "--port" && i + 1 < args.size() && args[i + 1].containsOnly ("0123456789") && args[i + 1].length() <= 5)
            port = args[++i].getIntValue();
        else if (a == "--sans-mesures")
            mesures = false;
        else if (a == "--quitter-apres")
            quitter = true;
        else if ((a == "--regler" || a == "--normalise") && i + 3 < args.size())
        {
            // The option without its dashes becomes the order's first word: "--regler 2 gain 3"
            // gives regler, 2, gain, 3.
            juce::StringArray mots { a.substring (2), args[i + 1], args[i + 2], args[i + 3] };
            const auto o = morvane::chef::lireOrdre (mots);
            if (! o.has_value())
            {
                std::cerr << "commande incomprise : " << mots.joinIntoString (" ") << "\n" << usage();
                return 2;
            }
            ordres.push_back (*o);
            // Skips the three values; the loop's own ++i then steps past the option.
            i += 3;
        }
        else
        {
            std::cerr << usage();
            return a == "--aide" || a == "-h" || a == "--help" ? 0 : 2;
        }
    }

    morvane::chef::Console console (std::cout, mesures);
    console.surFin = [] { juce::MessageManager::getInstance()->stopDispatchLoop(); };
    // Without orders to send, --quitter-apres has no effect and the program keeps running.
    console.quitterEnsuite = quitter && ! ordres.empty();
    // Queued before listening starts, so that a member that says "bonjour" at once finds its
    // orders waiting.
    for (const auto& o : ordres)
        console.differer (o);

    if (! console.ecouter (port))
    {
        std::cerr << texteUtf8 ("wyx-chef : impossible d'écouter sur 127.0.0.1:") << port << "\n";
        return 1;
    }

    // Declared after console, so that it is destroyed first: its callback holds a reference to the
    // console.
    morvane::chef::LectureEntree entree ([&console] (const juce::String& ligne) { console.executer (ligne); });
    entree.startThread();
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}
