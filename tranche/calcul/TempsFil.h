#pragma once

// The processor time the calling thread has had, so that what other threads
// do on its core meanwhile counts as little as possible in a measurement:
// seconds on Linux; on Windows, cycles of the processor's time-stamp counter
// (or, where the system does not count a thread's cycles, as under Wine, the
// performance counter, which counts the other threads' time too). Only the
// differences of two readings on the same thread mean anything.
// TempsFilPosix.cpp, TempsFilWindows.cpp.
double tempsDuFil();
