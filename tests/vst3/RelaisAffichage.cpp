/*
 * Relays X connections from an abstract socket name in one network namespace to the same name in
 * another. The constructor starts the accepting thread, which sleeps until ouvrirIci, called from
 * the other namespace, hands it a listening socket. Each client then gets its own socket to the
 * server and two copying threads, one per direction. The destructor joins the accepting thread
 * before it touches prises and copies, because that thread is the one that adds to them.
 */
#include "tests/vst3/RelaisAffichage.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fenetre
{
// The zero byte left at the start of sun_path marks the name as abstract. Such a name has no
// terminator, so the length must be exact: display 0 counts 1 + 17 bytes after the offset, and
// more would make the trailing zeros part of the name.
socklen_t nomAbstrait (int n, sockaddr_un& adresse)
{
    const auto nom = "/tmp/.X11-unix/X" + std::to_string (n);
    adresse = {};
    adresse.sun_family = AF_UNIX;
    std::memcpy (adresse.sun_path + 1, nom.data(), nom.size());
    return (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + nom.size());
}

namespace
{
// Copies one direction to its end, then ends that direction on the other side.
void copier (int de, int vers)
{
    char tampon[65536];
    for (bool ouvert = true; ouvert;)
    {
        const auto lus = ::read (de, tampon, sizeof (tampon));
        if (lus < 0 && errno == EINTR)
            continue;
        ouvert = lus > 0;
        // A send may take only part of the block, so the rest is sent again. MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE.
        for (ssize_t ecrits = 0; ouvert && ecrits < lus;)
        {
            const auto n = ::send (vers, tampon + ecrits, (size_t) (lus - ecrits), MSG_NOSIGNAL);
            ouvert = n > 0 || (n < 0 && errno == EINTR);
            ecrits += n > 0 ? n : 0;
        }
    }
    ::shutdown (vers, SHUT_WR);
}
} // namespace

RelaisAffichage::RelaisAffichage()
{
    // ":0" or ":0.0": a display of this machine.
    const auto affichage = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    // ":10.0" gives "10"; a name with a host before the colon is refused below.
    const auto chiffres = affichage.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf (".", false, false);
    if (! affichage.startsWith (":") || chiffres.isEmpty() || ! chiffres.containsOnly ("0123456789"))
    {
        // Here numero stays -1 and no thread starts, so ouvrirIci returns false and leaves this
        // reason in place.
        raison = "the display \"" + affichage + "\" is not a local X display";
        return;
    }
    numero = chiffres.getIntValue();
    accueil = std::thread ([this] { accueillir(); });
}

RelaisAffichage::~RelaisAffichage()
{
    {
        const std::lock_guard<std::mutex> garde (verrou);
        // Set under the lock so that the accepting thread cannot miss it between its test and its
        // wait.
        fin = true;
    }
    reveil.notify_all();
    if (accueil.joinable())
        accueil.join();

    // Wakes the copies, which end; then nothing uses the sockets.
    for (const int p : prises)
        ::shutdown (p, SHUT_RDWR);
    for (auto& c : copies)
        c.join();
    for (const int p : prises)
        ::close (p);
    if (ecoute >= 0)
        ::close (ecoute);
}

bool RelaisAffichage::ouvrirIci()
{
    if (numero < 0)
        return false;

    sockaddr_un adresse;
    const auto taille = nomAbstrait (numero, adresse);
    // A socket belongs to the namespace of the thread that creates it, so the accepting thread can
    // use this one from the session's side.
    const int s = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0 || ::bind (s, reinterpret_cast<sockaddr*> (&adresse), taille) != 0 || ::listen (s, 16) != 0)
    {
        // The error text is taken before close, which may change errno.
        raison = "the display cannot be listened for in the namespace: " + juce::String (std::strerror (errno));
        if (s >= 0)
            ::close (s);
        return false;
    }
    {
        const std::lock_guard<std::mutex> garde (verrou);
        ecoute = s;
    }
    reveil.notify_all();
    return true;
}

void RelaisAffichage::accueillir()
{
    int s = -1;
    {
        std::unique_lock<std::mutex> garde (verrou);
        // The condition also covers a socket opened before this thread began to wait. If fin came
        // first, s stays -1 and the loop returns at its first test.
        reveil.wait (garde, [this] { return fin || ecoute >= 0; });
        s = ecoute;
    }

    sockaddr_un serveur;
    const auto taille = nomAbstrait (numero, serveur);
    for (;;)
    {
        {
            const std::lock_guard<std::mutex> garde (verrou);
            if (fin)
                return;
        }
        pollfd attente { s, POLLIN, 0 };
        // The wait is limited to 100 ms so that fin is looked at again even when no client comes.
        if (::poll (&attente, 1, 100) <= 0)
            continue;
        const int client = ::accept4 (s, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;

        // Made on this thread, in the session's namespace.
        const int amont = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (amont < 0 || ::connect (amont, reinterpret_cast<sockaddr*> (&serveur), taille) != 0)
        {
            ::close (client);
            if (amont >= 0)
                ::close (amont);
            continue;
        }
        const std::lock_guard<std::mutex> garde (verrou);
        prises.push_back (client);
        prises.push_back (amont);
        copies.emplace_back (copier, client, amont);
        copies.emplace_back (copier, amont, client);
    }
}
} // namespace fenetre
