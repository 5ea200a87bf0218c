#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One TCP socket over IPv4 as the system lists it.
struct PriseTcp
{
    juce::String locale, distante, etat;
    juce::uint64 inode = 0;

    // Its own end is its peer: a socket joined to itself.
    bool bouclee() const { return locale == distante; }

    // "127.0.0.1:47862 -> 127.0.0.1:47860 ESTABLISHED"
    juce::String texte() const { return locale + " -> " + distante + " " + etat; }
};

// A private network namespace for the calling thread, and for the threads and
// processes it starts from then on: loopback up, and outgoing connections
// given their own ends among the ports premier..dernier only. The thread
// returns to its namespace when this goes. It needs Linux and the right to
// make namespaces (root); without them it is not ready and says why.
class EspaceReseau
{
public:
    EspaceReseau (int premier, int dernier);
    ~EspaceReseau();

    bool pret() const { return raison.isEmpty(); }

    // The namespace's TCP sockets over IPv4; none when it is not ready.
    std::vector<PriseTcp> prises() const;

    // One of the namespace's TCP counters, by its group and name as the
    // system lists them: "Tcp" "ActiveOpens" (connects), "AttemptFails"
    // (connects refused), "EstabResets" (established connections reset),
    // "TcpExt" "TCPOrigDataSent" (segments carrying data, resent ones aside).
    // 0 when it is not ready.
    juce::int64 compteur (const char* groupe, const char* nom) const;

    juce::String raison;

private:
    int origine = -1;
    bool entre = false;

    JUCE_DECLARE_NON_COPYABLE (EspaceReseau)
};
