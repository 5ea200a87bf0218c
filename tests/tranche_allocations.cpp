/*
 * Replaces the global new and delete of the whole program with versions on malloc and free that
 * can count, then uses them to show that processing blocks allocates nothing. A test calls
 * commencer, runs the code in question and gets the count from arreter. Direct calls to malloc are
 * not counted.
 */
#include "tranche_allocations.h"

#include "tranche_outils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
// One flag and one count per thread: allocations on other threads do not disturb a test, and
// counting needs no lock.
thread_local bool compter = false;
thread_local long nombre = 0;

void* allouer (std::size_t taille)
{
    if (compter)
        ++nombre;
    // malloc (0) may return null, which would be taken for a failure here, while new has to return
    // a valid pointer even for 0 bytes.
    if (void* p = std::malloc (taille == 0 ? 1 : taille))
        return p;
    throw std::bad_alloc();
}

void* allouerAligne (std::size_t taille, std::align_val_t alignement)
{
    if (compter)
        ++nombre;
    const auto a = (std::size_t) alignement;
    // The size is rounded up to a multiple of the alignment, as aligned_alloc asks: 100 bytes
    // aligned to 64 become 163 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc (a, (taille + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t taille) { return allouer (taille); }
void* operator new[] (std::size_t taille) { return allouer (taille); }
void* operator new (std::size_t taille, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so failure becomes the null
    // that nothrow callers expect.
    try { return allouer (taille); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t taille, const std::nothrow_t&) noexcept
{
    try { return allouer (taille); } catch (...) { return nullptr; }
}
void* operator new (std::size_t taille, std::align_val_t a) { return allouerAligne (taille, a); }
void* operator new[] (std::size_t taille, std::align_val_t a) { return allouerAligne (taille, a); }
// free takes blocks from malloc and aligned_alloc alike, and null, so all the forms of delete can
// share it.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace comptageAllocations
{
void commencer()
{
    nombre = 0;
    compter = true;
}

long arreter()
{
    compter = false;
    return nombre;
}
} // namespace comptageAllocations

TEST (TrancheAllocations, CompteurFonctionne)
{
    comptageAllocations::commencer();
    // Shows that the replaced operators are really in use; without this, a count of 0 below would
    // prove nothing.
    auto* p = new int (3);
    const long n = comptageAllocations::arreter();
    delete p;
    EXPECT_EQ (n, 1);
}

// Thousands of blocks of every size with the settings changing all the time:
// the chain allocates nothing once prepared.
TEST (TrancheAllocations, AucuneDansTraiter)
{
    for (const double fs : { 44100.0, 96000.0, 192000.0 })
    {
        essaiTranche::Chaine chaine (fs, 2);
        std::vector<float> a (1024, 0.0f), b (1024, 0.0f);
        Reglages r;

        // Counting starts only now, as building the chain and the buffers allocates.
        comptageAllocations::commencer();
        for (int k = 0; k < 3000; ++k)
        {
            const int n = 1 + (k * 37) % 1024;
            for (int i = 0; i < n; ++i)
            {
                a[(size_t) i] = 0.3f * (float) std::sin (0.01 * (k * 1024 + i));
                b[(size_t) i] = -a[(size_t) i];
            }
            r.passeHaut = k % 5;
            r.freqGrave = (k / 3) % 4;
            r.freqMedium = (k / 7) % 6;
            r.gainGrave = (float) (k % 33 - 16);
            r.gainMedium = (float) (k % 37 - 18);
            r.gainAigu = (float) (k % 29 - 14);
            r.micro = (k / 11) % 2 == 0;
            r.gainLigne = (float) (5 * (k % 7) - 10);
            r.eq = (k / 13) % 3 != 0;
            r.actif = (k / 17) % 4 != 0;
            r.phase = (k / 19) % 2 == 0;
            r.autoGain = (k / 23) % 2 == 0;
            r.sortie = (float) (0.5 * (k % 81) - 30.0);
            float* canaux[2] = { a.data(), b.data() };
            chaine.tranche->traiter (canaux, k % 9 == 0 ? 1 : 2, n, r);
        }
        // arreter runs before the comparison, so whatever the check itself allocates is left out.
        EXPECT_EQ (comptageAllocations::arreter(), 0) << fs;
    }
}
