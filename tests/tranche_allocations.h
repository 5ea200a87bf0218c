#pragma once

// Counts the allocations made through the global operator new on the calling
// thread between `commencer` and `arreter` (the test binary replaces the
// global operator new; counting is off otherwise, so other tests are
// unaffected).
namespace comptageAllocations
{
void commencer();
long arreter();
} // namespace comptageAllocations
