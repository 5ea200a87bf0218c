#if ! defined (_WIN32)

#include "reseau/Prise.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace morvane::reseau::plateforme
{
bool rendreNonBloquante (int prise)
{
    const int drapeaux = ::fcntl (prise, F_GETFL, 0);
    return drapeaux >= 0 && ::fcntl (prise, F_SETFL, drapeaux | O_NONBLOCK) == 0;
}

int attendre (int prise, bool pourLire, int delaiMs)
{
    pollfd p { prise, (short) (pourLire ? POLLIN : POLLOUT), 0 };
    for (;;)
    {
        const int r = ::poll (&p, 1, delaiMs);
        if (r >= 0)
            return r > 0 ? 1 : 0;
        if (errno != EINTR)
            return -1;
    }
}

long envoyer (int prise, const void* octets, std::size_t taille)
{
    return (long) ::send (prise, octets, taille, MSG_NOSIGNAL);
}

long recevoir (int prise, void* octets, std::size_t taille)
{
    return (long) ::recv (prise, octets, taille, 0);
}

bool reessayer() { return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK; }

void couper (int prise) { ::shutdown (prise, SHUT_RDWR); }

bool relieeASoiMeme (int prise)
{
    // The system writes both ends in one form (family, port, address, zero
    // padding): equal bytes are the same address and port.
    sockaddr_storage locale {}, distante {};
    socklen_t tailleLocale = sizeof (locale), tailleDistante = sizeof (distante);
    return ::getsockname (prise, reinterpret_cast<sockaddr*> (&locale), &tailleLocale) == 0
        && ::getpeername (prise, reinterpret_cast<sockaddr*> (&distante), &tailleDistante) == 0
        && tailleLocale == tailleDistante && std::memcmp (&locale, &distante, tailleLocale) == 0;
}

void abandonner (int prise)
{
    // Connecting a TCP socket to no address dissolves its connection at
    // once, with a reset; the shutdown that precedes the framework's close
    // then has nothing left to end gracefully (it would leave the port in a
    // closing wait for a minute).
    sockaddr aucune {};
    aucune.sa_family = AF_UNSPEC;
    ::connect (prise, &aucune, sizeof (aucune));
}
} // namespace morvane::reseau::plateforme

#endif
