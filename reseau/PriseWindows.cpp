#if defined (_WIN32)

#include "reseau/Prise.h"

#include <winsock2.h>

#include <cstring>

namespace morvane::reseau::plateforme
{
namespace
{
SOCKET natif (int prise) { return (SOCKET) prise; }

int plafond (std::size_t taille) { return (int) (taille < 0x7fffffff ? taille : 0x7fffffff); }
} // namespace

bool rendreNonBloquante (int prise)
{
    u_long oui = 1;
    return ::ioctlsocket (natif (prise), static_cast<long> (FIONBIO), &oui) == 0;
}

int attendre (int prise, bool pourLire, int delaiMs)
{
    WSAPOLLFD p { natif (prise), (short) (pourLire ? POLLRDNORM : POLLWRNORM), 0 };
    const int r = ::WSAPoll (&p, 1, delaiMs);
    if (r == SOCKET_ERROR)
        return -1;
    return r > 0 ? 1 : 0;
}

long envoyer (int prise, const void* octets, std::size_t taille)
{
    return ::send (natif (prise), static_cast<const char*> (octets), plafond (taille), 0);
}

long recevoir (int prise, void* octets, std::size_t taille)
{
    return ::recv (natif (prise), static_cast<char*> (octets), plafond (taille), 0);
}

bool reessayer()
{
    const int e = ::WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAEINTR;
}

void couper (int prise) { ::shutdown (natif (prise), SD_BOTH); }

bool relieeASoiMeme (int prise)
{
    // Both ends in one form (family, port, address, zero padding): equal
    // bytes are the same address and port.
    SOCKADDR_STORAGE locale {}, distante {};
    int tailleLocale = sizeof (locale), tailleDistante = sizeof (distante);
    return ::getsockname (natif (prise), reinterpret_cast<sockaddr*> (&locale), &tailleLocale) == 0
        && ::getpeername (natif (prise), reinterpret_cast<sockaddr*> (&distante), &tailleDistante) == 0
        && tailleLocale == tailleDistante && std::memcmp (&locale, &distante, (std::size_t) tailleLocale) == 0;
}

void abandonner (int prise)
{
    // A zero linger time makes the close abortive: a reset, and no closing
    // wait. The framework closes a Winsock socket without a shutdown first.
    const linger aucune { 1, 0 };
    ::setsockopt (natif (prise), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*> (&aucune), sizeof (aucune));
}
} // namespace morvane::reseau::plateforme

#endif
