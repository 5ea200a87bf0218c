/*
 * Accepts links up to a limit and keeps a record per member, keyed by its Client pointer. Received
 * bytes are parsed and go to traiterMessage, which updates the record before calling the
 * callbacks. A lost link loses its record at once and its object later, through the message queue.
 * The mutex guards the client list, not the records.
 */
#include "reseau/Chef.h"

#include "reseau/Protocole.h"

#include <algorithm>

namespace morvane::reseau
{
Chef::Chef() : vivant (std::make_shared<int> (0)) {}

Chef::~Chef()
{
    // Dropping the token first turns deletions still queued into no-ops, and clearing the
    // callbacks keeps the teardown silent.
    vivant.reset();
    surChangement = nullptr;
    surMessage = nullptr;
    arreter();

    // The clients are destroyed, and so disconnected, outside the lock while this object's members
    // still exist.
    std::vector<std::unique_ptr<Client>> fermes;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        fermes.swap (clients);
    }
}

Lien* Chef::createConnectionObject()
{
    const std::lock_guard<std::mutex> garde (verrou);
    if (clients.size() >= maxClients)
        return nullptr;

    clients.push_back (std::make_unique<Client> (*this));
    return clients.back().get();
}

void Chef::traiterMessage (Client* client, const juce::var& message)
{
    // The first message creates the record; number 0 marks it as new, which is why compteur starts
    // at 1.
    auto& fiche = membres[client];
    if (fiche.numero == 0)
        fiche.numero = compteur++;
    fiche.derniereActivite = juce::Time::getMillisecondCounter();

    const auto type = typeMessage (message);
    auto texte = [&message] (const char* cle) { return message.getProperty (cle, {}).toString(); };
    if (type == "bonjour")
    {
        fiche.id = texte ("id");
        fiche.plugin = texte ("plugin");
        fiche.role = texte ("role");
        fiche.version = texte ("version");
        fiche.piste = texte ("piste");
        fiche.logiciel = texte ("logiciel");
        fiche.parametres = message.getProperty ("parametres", {});
    }
    else if (type == "parametres")
        fiche.parametres = message.getProperty ("parametres", {});
    else if (type == "piste")
        fiche.piste = texte ("piste");
    else
        fiche.dernierMessage = message;

    if (surMessage)
        surMessage (fiche, message);
    if (surChangement)
        surChangement();
}

void Chef::retirerClient (Client* client)
{
    membres.erase (client);
    if (surChangement)
        surChangement();

    // Deletion is postponed because this runs inside the client's own callback. The weak token
    // tells whether the Chef still exists by then.
    std::weak_ptr<int> jeton = vivant;
    juce::MessageManager::callAsync ([this, client, jeton]
    {
        if (jeton.lock() != nullptr)
            supprimerClient (client);
    });
}

void Chef::supprimerClient (Client* client)
{
    if (vivant == nullptr)
        return;

    // The connection is closed after the lock is released.
    std::unique_ptr<Client> ferme;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        // The pointer is only compared, not followed, so a client already removed is simply not
        // found.
        const auto c = std::find_if (clients.begin(), clients.end(), [client] (const auto& x) { return x.get() == client; });
        if (c != clients.end())
        {
            ferme = std::move (*c);
            clients.erase (c);
        }
    }
}

// A member has a number only once its first message has arrived.
bool Chef::envoyer (int numero, const juce::var& message)
{
    for (const auto& [client, fiche] : membres)
        if (fiche.numero == numero)
            return client->sendMessage (ecrireJson (message));
    return false;
}

Chef::Client::Client (Chef& c) : Lien (true, plafondChef), chef (&c) {}

Chef::Client::~Client()
{
    // Disconnects while this class's overrides still exist, before the base destructor runs.
    disconnect();
}

void Chef::Client::connectionMade()
{
    sendMessage (ecrireJson (construireObjet ({ { "type", "bienvenue" } })));
}

void Chef::Client::connectionLost()
{
    chef->retirerClient (this);
}

void Chef::Client::messageReceived (const juce::MemoryBlock& charge)
{
    chef->traiterMessage (this, lireJson (charge));
}
} // namespace morvane::reseau
