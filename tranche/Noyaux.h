#pragma once

// The chain's own loops that have a faster form for each set of
// instructions (tranche/calcul/JeuxInstructions.h), and the choice of the
// set by timing the strip.

#include "tranche/calcul/JeuxInstructions.h"

class Tranche;

struct Noyaux
{
    // The preamplifier over nbHote host samples: [0] the first channel alone,
    // [1] both side by side.
    void (*preampli[2]) (Tranche& tranche, int nbHote);

    // The auto gain's weighted energies of the piece (Tranche::energiesPonderees):
    // [0] the first channel alone, [1] both.
    void (*energies[2]) (Tranche& tranche, int n, double* reference, double* traite);

    // The equaliser and output stage at 2 fs (Tranche::traiterDeuxFois):
    // [0] the first channel alone, [1] both.
    void (*deuxFois[2]) (Tranche& tranche, int n, int phase, double* energies);
};

// The chain's kernels in use.
const Noyaux& noyaux();

// Times the sets the processor has on the strip and uses the fastest, which
// it returns (tranche/ChoixNoyaux.cpp), in rounds timed in the thread's own
// processor time: about 70 ms, off the audio thread.
JeuInstructions choisirJeuParLaMesure();

// Uses the set jeuConnu gives for this processor, or else the one
// choisirJeuParLaMesure finds, and returns it. choisirJeuUneFois does it at
// its first call in the process only.
JeuInstructions choisirJeuLePlusRapide();
void choisirJeuUneFois();

WYX_DECLARER (preampliMono, (Tranche& tranche, int nbHote))
WYX_DECLARER (preampliStereo, (Tranche& tranche, int nbHote))
void preampliStereoAvx2_128 (Tranche& tranche, int nbHote);
WYX_DECLARER (energiesMono, (Tranche& tranche, int n, double* reference, double* traite))
WYX_DECLARER (energiesStereo, (Tranche& tranche, int n, double* reference, double* traite))
WYX_DECLARER (deuxFoisMono, (Tranche& tranche, int n, int phase, double* energies))
WYX_DECLARER (deuxFoisStereo, (Tranche& tranche, int n, int phase, double* energies))
