#pragma once

#include <cstddef>

// The standard input as the leader tool and the test host read it, over
// POSIX or Windows handles: a short wait that a stop request can follow, then
// a read.
namespace morvane::chef::entreeStandard
{
// 1 when there is something to read (or the input has ended), 0 on time-out.
int attendre (int delaiMs);

// The bytes read; 0 or less at the end of the input or on an error.
long lire (char* octets, std::size_t taille);
} // namespace morvane::chef::entreeStandard
