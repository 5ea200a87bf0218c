#pragma once

#include "reseau/Lien.h"

namespace morvane::reseau
{
// Accepts connections on one port of 127.0.0.1 only and hands each accepted
// socket to the link that createConnectionObject gives (none: it is closed).
class ServeurLiens : public juce::Thread
{
public:
    ServeurLiens();
    ~ServeurLiens() override;

    // Starts listening; false when the port is outside 1..65535 or taken.
    bool ecouter (int port);

    // No more connections are accepted once it returns.
    void arreter();

    void run() override;

    // Accept thread. The link returned stays owned by the derived class.
    virtual Lien* createConnectionObject() = 0;

private:
    std::unique_ptr<juce::StreamingSocket> prise;
};
} // namespace morvane::reseau
