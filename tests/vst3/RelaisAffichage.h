#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <mutex>
#include <sys/un.h>
#include <thread>
#include <vector>

namespace fenetre
{
// The abstract socket name under which an X client looks for the display n
// first, "@/tmp/.X11-unix/Xn": the address and its length.
socklen_t nomAbstrait (int n, sockaddr_un& adresse);

// The session's X display, reached from a private network namespace. An X
// client finds its server first by an abstract socket name, which belongs to
// a network namespace, then by the file in /tmp/.X11-unix, which any other X
// server of the machine with the same display number may have taken: from
// the namespace, the clients would reach that one. This listens under the
// abstract name inside the namespace and joins each client to the session's
// server through the session's namespace.
class RelaisAffichage
{
public:
    // In the session's namespace: the thread that joins the clients stays there.
    RelaisAffichage();
    ~RelaisAffichage();

    // Listens in the calling thread's namespace; false, with the reason, when
    // it cannot.
    bool ouvrirIci();

    juce::String raison;

private:
    void accueillir();

    int numero = -1, ecoute = -1;
    bool fin = false;
    std::mutex verrou;
    std::condition_variable reveil;
    std::vector<int> prises;
    std::vector<std::thread> copies;
    std::thread accueil;

    JUCE_DECLARE_NON_COPYABLE (RelaisAffichage)
};
} // namespace fenetre
