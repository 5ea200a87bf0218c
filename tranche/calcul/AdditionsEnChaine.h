#pragma once

#include <cstdint>

// A fixed chain of dependent integer additions, 16 per round, each waiting
// for the one before: one cycle apiece on every x86-64 core, whatever the
// vectors that ran before. Timed right after some work, it sees the clock
// that work left the core at (a core that slows down for wide vectors takes
// about a millisecond to come back), and it brings the core back to the
// clock of scalar code.
inline void additionsEnChaine (std::uint64_t tours)
{
    std::uint64_t x = 0;
    asm volatile ("1:\n\t.rept 16\n\tadd %2, %0\n\t.endr\n\tdec %1\n\tjnz 1b"
                  : "+r"(x), "+r"(tours)
                  : "r"((std::uint64_t) 1)
                  : "cc");
}
