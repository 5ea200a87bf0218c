#pragma once

#include "reseau/Chef.h"
#include "tools/chef/Ordre.h"

#include <functional>
#include <ostream>
#include <set>
#include <vector>

namespace morvane::chef
{
// The leader tool around a Chef: prints members and their messages as they
// come and carries out the commands. Message thread only.
class Console
{
public:
    Console (std::ostream& sortie, bool afficherMesures);
    ~Console();

    bool ecouter (int port);

    // One typed line.
    void executer (const juce::String& ligne);

    // A command of the command line: carried out once its member has said
    // "bonjour". With quitterEnsuite, surFin follows the last of them.
    void differer (const Ordre& ordre);
    bool quitterEnsuite = false;

    // Asked to end ("quitter", or the deferred commands done).
    std::function<void()> surFin;

    reseau::Chef chef;

private:
    void recu (const reseau::FicheMembre& fiche, const juce::var& message);
    void changement();
    void accomplir (const Ordre& ordre);
    const reseau::FicheMembre* fiche (int numero) const;

    std::ostream& sortie;
    const bool afficherMesures;
    std::set<int> connus;
    std::vector<Ordre> enAttente;
};
} // namespace morvane::chef
