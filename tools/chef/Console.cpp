/*
 * Prints what the members of a Chef send and carries out orders addressed to them. The Chef calls
 * back into recu for each message and into changement when its members change. Typed lines are
 * carried out at once, while deferred orders wait in enAttente until changement finds their member
 * identified; both paths end in accomplir. Member numbers already announced are kept in connus,
 * which pairs each arrival line with one departure line.
 */
#include "tools/chef/Console.h"

#include "processor/Textes.h"
#include "reseau/Protocole.h"

namespace morvane::chef
{
namespace
{
// Time left to the last "regler" to reach its member before the tool ends.
constexpr int delaiAvantFinMs = 500;
} // namespace

Console::Console (std::ostream& s, bool mesures) : sortie (s), afficherMesures (mesures)
{
    chef.surMessage = [this] (const reseau::FicheMembre& f, const juce::var& m) { recu (f, m); };
    chef.surChangement = [this] { changement(); };
}

Console::~Console()
{
    // chef is declared before connus and enAttente, so it is destroyed after them; a callback
    // during its destruction would reach members that are already gone.
    chef.surMessage = nullptr;
    chef.surChangement = nullptr;
}

bool Console::ecouter (int port)
{
    if (! chef.ecouter (port))
        return false;
    sortie << texteUtf8 ("chef : à l'écoute sur 127.0.0.1:") << port << std::endl;
    return true;
}

const reseau::FicheMembre* Console::fiche (int numero) const
{
    for (const auto& [client, f] : chef.membres)
        if (f.numero == numero)
            return &f;
    return nullptr;
}

void Console::recu (const reseau::FicheMembre& f, const juce::var& message)
{
    // insert reports true only for a number not yet in the set, so the arrival line comes once,
    // before the member's first message, even when that message is a hidden "mesures".
    if (connus.insert (f.numero).second)
        sortie << "+ membre " << f.numero << std::endl;

    const auto type = reseau::typeMessage (message);
    if (type != "mesures" || afficherMesures)
        sortie << "[" << f.numero << "] " << (message.isVoid() ? juce::String ("(illisible)") : reseau::texteJson (message)) << std::endl;
}

void Console::changement()
{
    // Only members announced by recu get a departure line; one that left without a message goes
    // unmentioned.
    for (auto n = connus.begin(); n != connus.end();)
    {
        if (fiche (*n) == nullptr)
        {
            sortie << "- membre " << *n << " parti" << std::endl;
            n = connus.erase (n);
        }
        else
            ++n;
    }

    // Remembered before the loop so that the end is set off only by the call that empties the
    // queue, not by each later change.
    const bool enCours = ! enAttente.empty();
    for (auto o = enAttente.begin(); o != enAttente.end();)
    {
        const auto* f = fiche (o->numero);
        // A listed member may not have its identifier yet; the order then stays queued for a later
        // change.
        if (f != nullptr && f->id.isNotEmpty())
        {
            accomplir (*o);
            o = enAttente.erase (o);
        }
        else
            ++o;
    }

    // The delayed call uses this, so the console must still exist when it fires; surFin is looked
    // up at that moment.
    if (enCours && enAttente.empty() && quitterEnsuite)
        juce::Timer::callAfterDelay (delaiAvantFinMs, [this] { if (surFin) surFin(); });
}

void Console::differer (const Ordre& ordre)
{
    // Nothing is tried here, even if the member is already present: the queue is looked at on the
    // next changement.
    enAttente.push_back (ordre);
}

void Console::executer (const juce::String& ligne)
{
    if (ligne.trim().isEmpty())
        return;

    if (const auto o = lireOrdre (ligne))
        accomplir (*o);
    else
        sortie << "? commande incomprise : " << ligne.trim() << " (aide pour la liste)" << std::endl;
}

void Console::accomplir (const Ordre& ordre)
{
    switch (ordre.genre)
    {
        case Ordre::Genre::aide:
            sortie << texteAide() << std::flush;
            return;

        case Ordre::Genre::quitter:
            if (surFin)
                surFin();
            return;

        case Ordre::Genre::membres:
            if (chef.membres.empty())
                sortie << "aucun membre" << std::endl;
            for (const auto& [client, f] : chef.membres)
                sortie << f.numero << "  " << f.plugin << " " << f.version << "  piste \"" << f.piste << "\"  "
                       << f.logiciel << "  id " << f.id << std::endl;
            return;

        // These three need a member, which is looked up once below.
        case Ordre::Genre::parametres:
        case Ordre::Genre::regler:
        case Ordre::Genre::normalise:
            break;
    }

    const auto* f = fiche (ordre.numero);
    if (f == nullptr)
    {
        sortie << "? aucun membre " << ordre.numero << std::endl;
        return;
    }

    if (ordre.genre == Ordre::Genre::parametres)
    {
        // getArray gives null when the value is not an array, and nothing is printed.
        if (auto* liste = f->parametres.getArray())
            for (const auto& p : *liste)
                sortie << "  " << p["id"].toString() << " = " << p["texte"].toString() << "  (brut " << reseau::texteJson (p["brut"])
                       << ", valeur " << reseau::texteJson (p["valeur"]) << ")" << std::endl;
        return;
    }

    const auto message = messageRegler (ordre);
    // The message is printed whether or not it was sent; only the prefix tells the two apart.
    const bool envoye = chef.envoyer (ordre.numero, message);
    sortie << (envoye ? juce::String ("> [") : texteUtf8 ("? non envoyé à [")) << ordre.numero << "] " << reseau::texteJson (message) << std::endl;
}
} // namespace morvane::chef
