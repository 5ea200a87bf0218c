#pragma once

#include <cstddef>

namespace morvane
{
// Strict UTF-8 without any NUL: no overlong form, no surrogate, nothing
// beyond U+10FFFF, no sequence cut at the end.
bool estUtf8Valide (const void* octets, std::size_t n);
} // namespace morvane
