#include "tests/commun/SousWine.h"

#if defined (_WIN32)
 #include <windows.h>
#endif

bool sousWine()
{
#if defined (_WIN32)
    // Wine's ntdll names its own version; Windows' has no such entry.
    const auto ntdll = ::GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress (ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
