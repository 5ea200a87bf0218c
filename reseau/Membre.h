#pragma once

#include "reseau/Lien.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace morvane::reseau
{
// The plug-in's side of the instance network: a thread that finds the
// coordinating program on the loopback ports, keeps one link to it,
// announces the instance, publishes its parameters and hands every "regler"
// to the processor's setters.
class Membre : public juce::Thread
{
public:
    class Connexion;

    Membre (const juce::String& pluginNom, const juce::String& roleNom, const juce::String& versionNom);
    ~Membre() override;

    void run() override;

    // Hands one message to the network thread, which writes it to the leader
    // if connected; any thread, never waits on the network.
    void envoyer (const juce::var& message);

    // Records a track name given by the host and reports it when it changed.
    void changerPiste (const juce::String& nom);

    // One received message; message thread.
    void traiterMessage (const juce::var& message);

    juce::var composerBonjour();

    std::function<juce::var()> lireParametres;
    std::function<void (const juce::String&, float)> reglerNormalise;
    std::function<void (const juce::String&, float)> reglerBrut;
    std::function<void (const juce::var&)> surMessage;
    juce::String logiciel;
    const juce::String plugin;
    const juce::String role;
    const juce::String version;
    const bool surFilMessages = true;
    const juce::String id;
    std::unique_ptr<Connexion> connexion;
    std::mutex verrou;
    juce::String piste;
    juce::String dernierEnvoi;
    std::atomic<bool> connecte { false };
    // Messages waiting for the network thread, under verrou.
    static constexpr std::size_t fileEnvoiMax = 64;
    std::vector<juce::MemoryBlock> fileEnvoi;

private:
    void chercher();
    void transmettreFile();
    void transmettre (const juce::MemoryBlock& charge);
    void publierParametres();
    bool lienActif();
    void regler (const juce::var& message);
    void perdre (const Connexion* c);

    JUCE_DECLARE_NON_COPYABLE (Membre)
};

// The member's link to the leader.
class Membre::Connexion : public Lien
{
public:
    explicit Connexion (Membre& m);
    ~Connexion() override;

    void connectionMade() override;
    void connectionLost() override;
    void messageReceived (const juce::MemoryBlock& charge) override;

    Membre* membre;
};
} // namespace morvane::reseau
