#pragma once

#include "reseau/Trames.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace morvane::reseau
{
// One framed connection over a TCP socket, with the callbacks of the
// framework's interprocess connection. Its own reader thread cuts the stream
// with a payload cap and drops the link on any frame it cannot trust; a write
// never raises SIGPIPE and never waits longer than delaiEcritureMs, after
// which the link counts as lost. Every derived class calls disconnect() in
// its destructor, so that no callback reaches a half-destroyed object.
class Lien
{
public:
    static constexpr int delaiEcritureMs = 500;
    static constexpr int delaiArretMs = 1000;

    Lien (bool callbacksSurFilMessages, std::size_t plafondCharge);
    virtual ~Lien();

    // Connects to host:port within the time-out; a port outside 1..65535 is
    // refused without any attempt, and a socket that the system joined to
    // itself (nobody listening, and that port given as its own end) counts
    // as a refusal.
    bool connectToSocket (const juce::String& hote, int port, int delaiMs);

    // Takes over a socket the server accepted.
    void connectToStreamingSocket (std::unique_ptr<juce::StreamingSocket> prise);

    // Closes the socket and ends the reader thread (bounded by delaiArretMs).
    // No callback runs once it returns; connectionLost is not called for it.
    void disconnect();

    // Sends one frame; false when the link is down or the write failed.
    bool sendMessage (const juce::MemoryBlock& charge);

    // Up: connected and not lost since.
    bool isConnected() const { return actif.load(); }

    virtual void connectionMade() = 0;
    virtual void connectionLost() = 0;
    virtual void messageReceived (const juce::MemoryBlock& charge) = 0;

private:
    class Lecteur;
    struct Garde;

    enum class Evenement { fait, perdu, message };

    void demarrer (std::unique_ptr<juce::StreamingSocket> prise);
    void lire();
    void livrer (Evenement evenement, const juce::MemoryBlock& charge);
    void rompre();

    const bool surFilMessages;
    const std::size_t plafond;
    std::unique_ptr<juce::StreamingSocket> socket;
    int descripteur = -1;
    std::mutex ecriture;
    std::atomic<bool> actif { false };
    std::atomic<int> livraisonsEnAttente { 0 };
    std::shared_ptr<Garde> garde;
    std::unique_ptr<Lecteur> lecteur;

    JUCE_DECLARE_NON_COPYABLE (Lien)
};
} // namespace morvane::reseau
