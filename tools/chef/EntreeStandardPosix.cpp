/*
 * Waits on and reads standard input by descriptor; a hang-up also makes poll return a positive
 * count, so the following read reports the end.
 */
#if ! defined (_WIN32)

#include "tools/chef/EntreeStandard.h"

#include <poll.h>
#include <unistd.h>

namespace morvane::chef::entreeStandard
{
int attendre (int delaiMs)
{
    pollfd p { STDIN_FILENO, POLLIN, 0 };
    return ::poll (&p, 1, delaiMs) > 0 ? 1 : 0;
}

long lire (char* octets, std::size_t taille)
{
    return (long) ::read (STDIN_FILENO, octets, taille);
}
} // namespace morvane::chef::entreeStandard

#endif
