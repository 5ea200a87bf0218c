/*
 * Keeps a constant table of function pointers, one row per instruction set, and hands callers the
 * row in use, so that they reach the loops without testing the processor themselves. The third row
 * differs from the second only in its stereo preamplifier.
 */
#include "tranche/Noyaux.h"

namespace
{
// A row for each set, in the order of tousLesJeux.
constexpr Noyaux parJeu[] = {
    { { preampliMonoBase, preampliStereoBase },
      { energiesMonoBase, energiesStereoBase },
      { deuxFoisMonoBase, deuxFoisStereoBase } },
    { { preampliMonoAvx2, preampliStereoAvx2 },
      { energiesMonoAvx2, energiesStereoAvx2 },
      { deuxFoisMonoAvx2, deuxFoisStereoAvx2 } },
    { { preampliMonoAvx2, preampliStereoAvx2_128 },
      { energiesMonoAvx2, energiesStereoAvx2 },
      { deuxFoisMonoAvx2, deuxFoisStereoAvx2 } },
    { { preampliMonoAvx512, preampliStereoAvx512 },
      { energiesMonoAvx512, energiesStereoAvx512 },
      { deuxFoisMonoAvx512, deuxFoisStereoAvx512 } },
    { { preampliMonoAvx512_256, preampliStereoAvx512_256 },
      { energiesMonoAvx512_256, energiesStereoAvx512_256 },
      { deuxFoisMonoAvx512_256, deuxFoisStereoAvx512_256 } },
};
} // namespace

const Noyaux& noyaux()
{
    // Returns a reference into the static table, so nothing is copied.
    return noyauxEnUsage (parJeu);
}
