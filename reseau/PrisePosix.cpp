#if ! defined (_WIN32)

#include "reseau/Prise.h"

#include <cerrno>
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
} // namespace morvane::reseau::plateforme

#endif
