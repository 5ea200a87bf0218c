/*
 * Runs a low-priority thread that polls a loopback listening socket and passes each accepted
 * connection to a link supplied by the derived class; ecouter opens the socket before the thread
 * starts, and arreter ends the thread before releasing it.
 */
#include "reseau/ServeurLiens.h"

namespace morvane::reseau
{
ServeurLiens::ServeurLiens() : juce::Thread ("Wyx serveur") {}

ServeurLiens::~ServeurLiens()
{
    arreter();
}

bool ServeurLiens::ecouter (int port)
{
    // Done before the port is checked, so a refused port also ends any earlier listening.
    arreter();
    if (port < 1 || port > 65535)
        return false;

    auto p = std::make_unique<juce::StreamingSocket>();
    if (! p->createListener (port, "127.0.0.1"))
        return false;

    prise = std::move (p);
    startThread (juce::Thread::Priority::low);
    return true;
}

void ServeurLiens::arreter()
{
    stopThread (Lien::delaiArretMs);
    prise.reset();
}

void ServeurLiens::run()
{
    while (! threadShouldExit())
    {
        // Waits in short steps so that a stop request is seen at once.
        const int pret = prise->waitUntilReady (true, 100);
        // An error returns at once; the pause keeps the loop from spinning.
        if (pret < 0)
            wait (100);
        if (pret != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> acceptee (prise->waitForNextConnection());
        if (acceptee == nullptr || threadShouldExit())
            continue;

        if (auto* lien = createConnectionObject())
            lien->connectToStreamingSocket (std::move (acceptee));
    }
}
} // namespace morvane::reseau
