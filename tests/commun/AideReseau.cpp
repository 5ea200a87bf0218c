/*
 * Lets a single test thread be both the message loop and a bare TCP peer. The waits on a socket
 * last at most 20 ms at a time and alternate with message dispatching, so code under test that
 * needs the loop can move on while the test waits for it. A test playing the leader calls ecouter,
 * then accepter, then reads frames with lireTrame and answers with ecrire.
 */
#include "tests/commun/AideReseau.h"

#include "reseau/Prise.h"
#include "reseau/Protocole.h"

#include <cstdlib>
#include <cstring>

namespace juce
{
// The framework's own step of its message loop (declared in its sources).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace aide
{
// Replaces a value already set. An empty value removes the variable on Windows, but leaves it set
// and empty elsewhere.
void definirVariable (const char* nom, const char* valeur)
{
#if defined (_WIN32)
    ::_putenv_s (nom, valeur);
#else
    ::setenv (nom, valeur, 1);
#endif
}

int choisirPortBase (int base)
{
    definirVariable ("MORVANE_PORT_ESSAI", juce::String (base).toRawUTF8());
    return morvane::reseau::portBase();
}

bool pomperJusqua (const std::function<bool()>& condition, int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounter() + (juce::uint32) delaiMs;
    while (! condition())
    {
        // The condition is tried once more at the deadline, since it may have come true after the
        // last test.
        if (juce::Time::getMillisecondCounter() >= fin)
            return condition();
        // Sleeps only when no message was waiting, so a full queue is emptied without pauses.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

void pomper (int ms)
{
    // A condition that never holds makes the loop run for the whole time.
    pomperJusqua ([] { return false; }, ms);
}

std::unique_ptr<juce::StreamingSocket> ecouter (int port)
{
    auto s = std::make_unique<juce::StreamingSocket>();
    if (! s->createListener (port, "127.0.0.1"))
        return nullptr;
    return s;
}

std::unique_ptr<juce::StreamingSocket> accepter (juce::StreamingSocket& ecoute, int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounter() + (juce::uint32) delaiMs;
    while (juce::Time::getMillisecondCounter() < fin)
    {
        // Only a result of 1 means a connection is waiting, so the accept that follows does not
        // block. The caller owns the socket it returns.
        if (ecoute.waitUntilReady (true, 20) == 1)
            return std::unique_ptr<juce::StreamingSocket> (ecoute.waitForNextConnection());
        juce::dispatchNextMessageOnSystemQueue (true);
    }
    return nullptr;
}

bool lireExactement (juce::StreamingSocket& s, void* destination, int n, int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounter() + (juce::uint32) delaiMs;
    int lus = 0;
    while (lus < n)
    {
        if (juce::Time::getMillisecondCounter() >= fin)
            return false;
        juce::dispatchNextMessageOnSystemQueue (true);
        const int pret = s.waitUntilReady (true, 20);
        if (pret < 0)
            return false;
        if (pret == 0)
            continue;
        // The read does not wait for the full count, so the pieces add up: a header arriving as 3
        // bytes then 5 is stored at offsets 0 and 3.
        const int r = s.read (static_cast<char*> (destination) + lus, n - lus, false);
        // A socket that is ready but gives no bytes has reached the end of its stream.
        if (r <= 0)
            return false;
        lus += r;
    }
    return true;
}

std::optional<juce::MemoryBlock> lireTrame (juce::StreamingSocket& s, int delaiMs)
{
    juce::uint8 entete[8];
    if (! lireExactement (s, entete, 8, delaiMs))
        return std::nullopt;

    // The last four header bytes hold the payload length, low byte first: 10 00 00 00 in hex is
    // 16, which makes a frame of 24 bytes.
    const auto longueur = juce::ByteOrder::littleEndianInt (entete + 4);
    // Checked before the allocation, so a wrong length cannot ask for a huge block.
    if (longueur > morvane::reseau::plafondChef)
        return std::nullopt;

    juce::MemoryBlock trame (8 + longueur);
    std::memcpy (trame.getData(), entete, 8);
    // The payload gets a fresh delay, so a frame may take up to twice delaiMs. An empty payload
    // succeeds at once.
    if (! lireExactement (s, static_cast<char*> (trame.getData()) + 8, (int) longueur, delaiMs))
        return std::nullopt;
    return trame;
}

juce::String chargeTexte (const juce::MemoryBlock& trame)
{
    // The frame must hold at least its 8 header bytes, as the length is found by subtraction.
    return juce::String::fromUTF8 (static_cast<const char*> (trame.getData()) + 8, (int) trame.getSize() - 8);
}

bool fermeeParLAutre (juce::StreamingSocket& s, int delaiMs)
{
    const auto fin = juce::Time::getMillisecondCounter() + (juce::uint32) delaiMs;
    char poubelle[4096];
    while (juce::Time::getMillisecondCounter() < fin)
    {
        juce::dispatchNextMessageOnSystemQueue (true);
        const int pret = s.waitUntilReady (true, 20);
        if (pret < 0)
            return true;
        // Bytes still queued are read and dropped, because they would otherwise hide the close
        // behind them.
        if (pret == 1 && s.read (poubelle, sizeof poubelle, false) <= 0)
            return true;
    }
    return false;
}

bool ecrire (juce::StreamingSocket& s, const void* octets, int n)
{
    // Without SIGPIPE: the member may already have closed its side.
    return morvane::reseau::plateforme::envoyer (s.getRawSocketHandle(), octets, (size_t) n) == n;
}

bool ecrire (juce::StreamingSocket& s, const juce::MemoryBlock& bloc)
{
    return ecrire (s, bloc.getData(), (int) bloc.getSize());
}
} // namespace aide
