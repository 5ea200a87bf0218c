#pragma once

#include "reseau/ServeurLiens.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace morvane::reseau
{
// What the leader knows of one connected member.
struct FicheMembre
{
    int numero = 0;
    juce::String id;
    juce::String plugin;
    juce::String role;
    juce::String version;
    juce::String piste;
    juce::String logiciel;
    juce::var parametres;
    juce::var dernierMessage;
    juce::uint32 derniereActivite = 0;
};

// The coordinating program's half of the instance network: accepts members,
// greets each with "bienvenue" and keeps one record per member. Every
// callback and every record belongs to the message thread.
class Chef : public ServeurLiens
{
public:
    class Client;

    // Members beyond this number are refused as they connect.
    static constexpr std::size_t maxClients = 64;

    Chef();
    ~Chef() override;

    Lien* createConnectionObject() override;

    void traiterMessage (Client* client, const juce::var& message);
    void retirerClient (Client* client);
    void supprimerClient (Client* client);

    // Sends a message to the member with this arrival number; false when no
    // such member is connected or the write failed.
    bool envoyer (int numero, const juce::var& message);

    std::function<void()> surChangement;
    // Called with the updated record and the message, before surChangement.
    std::function<void (const FicheMembre&, const juce::var&)> surMessage;
    int compteur = 1;
    std::mutex verrou;
    std::vector<std::unique_ptr<Client>> clients;
    std::shared_ptr<int> vivant;
    std::map<Client*, FicheMembre> membres;

private:
    JUCE_DECLARE_NON_COPYABLE (Chef)
};

// The leader's link to one member.
class Chef::Client : public Lien
{
public:
    explicit Client (Chef& c);
    ~Client() override;

    void connectionMade() override;
    void connectionLost() override;
    void messageReceived (const juce::MemoryBlock& charge) override;

    Chef* chef;
};
} // namespace morvane::reseau
