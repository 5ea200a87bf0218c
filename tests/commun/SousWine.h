#pragma once

// True when this Windows program runs under Wine rather than on Windows
// itself; false everywhere else.
bool sousWine();
