#pragma once

#include <cstddef>

// The few socket calls the link makes, over POSIX sockets or Winsock. A
// socket is the framework's raw handle of a connected StreamingSocket (the
// framework has started the platform's socket layer for it).
namespace morvane::reseau::plateforme
{
// Sends and receives never wait once this is done.
bool rendreNonBloquante (int prise);

// 1 when the socket is ready to read (or write), 0 on time-out, -1 on error.
int attendre (int prise, bool pourLire, int delaiMs);

// The bytes sent or received, 0 at the end of the stream, -1 on error:
// reessayer() then tells a passing condition from a broken link. A send
// never raises a signal.
long envoyer (int prise, const void* octets, std::size_t taille);
long recevoir (int prise, void* octets, std::size_t taille);
bool reessayer();

// Ends both directions; a reader waiting on the socket may or may not wake.
void couper (int prise);

// True when the connected socket's own end is its peer (same address, same
// port): with nobody listening on a port, the system may give the socket
// that very port as its own end, and TCP then joins the socket to itself.
// False when either end cannot be read.
bool relieeASoiMeme (int prise);

// Drops the connection with a reset instead of the closing handshake, so
// that once the socket is closed no closing wait is left holding its port.
// Nothing more may be sent or received on it.
void abandonner (int prise);
} // namespace morvane::reseau::plateforme
