#include "tests/commun/SurveillanceAudio.h"

#if WYX_SURVEILLANCE_AUDIO

#include <cxxabi.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void* __libc_valloc (size_t);
void* __libc_pvalloc (size_t);
// The C library's own entry point, under its internal name.
int verrouDeLaBibliotheque (pthread_mutex_t*);
__asm__ (".symver verrouDeLaBibliotheque, __pthread_mutex_lock@GLIBC_2.2.5");
}

namespace
{
struct Etat
{
    bool actif = false, dedans = false;
    long allocations = 0, verrous = 0, allocationsTotales = 0, verrousTotaux = 0;
    const SurveillanceAudio::Zone* zones = nullptr;
    int nbZones = 0;
};

thread_local Etat etat;

bool pileDansLesZones()
{
    void* pile[128];
    const int n = backtrace (pile, 128);
    for (int i = 0; i < n; ++i)
        for (int z = 0; z < etat.nbZones; ++z)
        {
            const auto a = (juce::uint64) reinterpret_cast<uintptr_t> (pile[i]);
            if (a > etat.zones[z].debut && a <= etat.zones[z].fin)
                return true;
        }
    return false;
}

void noter (bool allocation)
{
    if (! etat.actif || etat.dedans)
        return;

    etat.dedans = true;
    ++(allocation ? etat.allocationsTotales : etat.verrousTotaux);
    if (pileDansLesZones())
        ++(allocation ? etat.allocations : etat.verrous);
    etat.dedans = false;
}
} // namespace

extern "C"
{
void* malloc (size_t n)                          { noter (true); return __libc_malloc (n); }
void* calloc (size_t n, size_t taille)           { noter (true); return __libc_calloc (n, taille); }
void* realloc (void* p, size_t n)                { noter (true); return __libc_realloc (p, n); }
void* memalign (size_t alignement, size_t n)     { noter (true); return __libc_memalign (alignement, n); }
void* aligned_alloc (size_t alignement, size_t n) { noter (true); return __libc_memalign (alignement, n); }
void* valloc (size_t n)                          { noter (true); return __libc_valloc (n); }
void* pvalloc (size_t n)                         { noter (true); return __libc_pvalloc (n); }

int posix_memalign (void** p, size_t alignement, size_t n)
{
    noter (true);
    *p = __libc_memalign (alignement, n);
    return *p != nullptr || n == 0 ? 0 : 12; // ENOMEM
}

int pthread_mutex_lock (pthread_mutex_t* m)
{
    noter (false);
    return verrouDeLaBibliotheque (m);
}
}

SurveillanceAudio::SurveillanceAudio (const juce::Array<Zone>& zones)
{
    // The first backtrace loads the unwinder, which allocates: do it now.
    void* pile[4];
    backtrace (pile, 4);
    etat = {};
    etat.zones = zones.begin();
    etat.nbZones = zones.size();
    etat.actif = true;
}

SurveillanceAudio::~SurveillanceAudio()
{
    etat.actif = false;
    etat.zones = nullptr;
    etat.nbZones = 0;
}

long SurveillanceAudio::allocations() const      { return etat.allocations; }
long SurveillanceAudio::verrous() const          { return etat.verrous; }
long SurveillanceAudio::allocationsTotales() const { return etat.allocationsTotales; }
long SurveillanceAudio::verrousTotaux() const    { return etat.verrousTotaux; }

namespace
{
struct Recherche
{
    const char* chemin;
    juce::uint64 base = 0;
    bool trouve = false;
};

int chercherModule (dl_phdr_info* info, size_t, void* donnees)
{
    auto* r = static_cast<Recherche*> (donnees);
    if (info->dlpi_name != nullptr && std::strcmp (info->dlpi_name, r->chemin) == 0)
    {
        r->base = info->dlpi_addr;
        r->trouve = true;
        return 1;
    }
    return 0;
}
} // namespace

juce::Array<SurveillanceAudio::Zone> SurveillanceAudio::zonesDuModule (const juce::File& module, const juce::StringArray& prefixes)
{
    juce::Array<Zone> zones;
    const auto chemin = module.getFullPathName();
    Recherche r { chemin.toRawUTF8() };
    dl_iterate_phdr (chercherModule, &r);

    juce::MemoryBlock image;
    if (! r.trouve || ! module.loadFileAsData (image) || image.getSize() < sizeof (Elf64_Ehdr))
        return zones;

    const auto* octets = static_cast<const char*> (image.getData());
    const auto* entete = reinterpret_cast<const Elf64_Ehdr*> (octets);
    const auto* sections = reinterpret_cast<const Elf64_Shdr*> (octets + entete->e_shoff);
    for (int s = 0; s < entete->e_shnum; ++s)
    {
        if (sections[s].sh_type != SHT_SYMTAB)
            continue;

        const auto* symboles = reinterpret_cast<const Elf64_Sym*> (octets + sections[s].sh_offset);
        const auto* noms = octets + sections[sections[s].sh_link].sh_offset;
        const auto nb = sections[s].sh_size / sizeof (Elf64_Sym);
        for (size_t i = 0; i < nb; ++i)
        {
            if (ELF64_ST_TYPE (symboles[i].st_info) != STT_FUNC || symboles[i].st_size == 0)
                continue;

            int statut = 0;
            char* clair = abi::__cxa_demangle (noms + symboles[i].st_name, nullptr, nullptr, &statut);
            const juce::String nom (statut == 0 ? clair : noms + symboles[i].st_name);
            std::free (clair);
            for (const auto& prefixe : prefixes)
                if (nom.startsWith (prefixe))
                    zones.add ({ r.base + symboles[i].st_value, r.base + symboles[i].st_value + symboles[i].st_size });
        }
    }
    return zones;
}

#endif
