#if defined (_WIN32)

#include "tools/chef/EntreeStandard.h"

#include <windows.h>

namespace morvane::chef::entreeStandard
{
int attendre (int delaiMs)
{
    const auto entree = ::GetStdHandle (STD_INPUT_HANDLE);
    switch (::GetFileType (entree))
    {
        case FILE_TYPE_PIPE:
        {
            // A pipe cannot be waited on: look for waiting bytes now and
            // then. A closed pipe counts as ready, its read ends the input.
            const auto fin = ::GetTickCount64() + (ULONGLONG) delaiMs;
            for (;;)
            {
                DWORD enAttente = 0;
                if (! ::PeekNamedPipe (entree, nullptr, 0, nullptr, &enAttente, nullptr) || enAttente > 0)
                    return 1;
                if (::GetTickCount64() >= fin)
                    return 0;
                ::Sleep (10);
            }
        }
        case FILE_TYPE_CHAR:
            return ::WaitForSingleObject (entree, (DWORD) delaiMs) == WAIT_OBJECT_0 ? 1 : 0;
        default:
            return 1; // a file, or no input at all: the read tells
    }
}

long lire (char* octets, std::size_t taille)
{
    DWORD lus = 0;
    if (! ::ReadFile (::GetStdHandle (STD_INPUT_HANDLE), octets, (DWORD) taille, &lus, nullptr))
        return -1;
    return (long) lus;
}
} // namespace morvane::chef::entreeStandard

#endif
