#pragma once

#include "processor/Reglages.h"
#include "tranche/calcul/Elementaires.h"
#include "tranche/filtres/Banc.h"
#include "tranche/filtres/EtageDemiBande.h"
#include "tranche/filtres/Filtres.h"

#include <cstdint>
#include <vector>

// The preamplifier's states of one channel.
struct EtatPreampli
{
    double flux = 0.0;              // input transformer integrator
    double passeHaut4 = 0.0;        // 4 Hz DC blocker
    double lissageCouleur = 0.0;    // slow part of the distortion
    double passeHaut8[2] = { 0.0, 0.0 };
    double passeBas1[2] = { 0.0, 0.0 };
    double passeBas2[2] = { 0.0, 0.0 };
    double fluxSortie = 0.0;        // output transformer integrator, at 2 fs
};

// One step of a transformer: a trapezoidal one-pole integrator whose output
// y solves y + g k y^3 = lp, by one Newton step from lp. For a double or a
// pair of channels.
// With gk = g k and gk3 = 3 g k worked out beforehand, for a k that
// stands over many steps.
template <typename V>
inline V saturerCubique (V entree, V& etat, V g, V gk, V gk3)
{
    const V lp = etat + g * (entree - etat);
    const V y = lp - gk * (lp * lp * lp) / (V (1.0) + gk3 * (lp * lp));
    etat = V (2.0) * y - etat;
    return y;
}

template <typename V>
inline V saturerCubique (V entree, V& etat, V g, V k)
{
    return saturerCubique (entree, etat, g, g * k, V (3.0) * g * k);
}

// x limited to a parameter's range, its default when x is not a number.
inline double bornerPlage (double x, const Plage& p) { return borner (x, p.bas, p.haut, p.defaut); }

// The signal chain of the channel strip: oversampled preamplifier model,
// equaliser at twice the host rate, output stage, auto gain, output gain and
// polarity, with a fixed latency (104 host samples at 16x, 102 at 8x, 99 at
// 4x). Blocks of one or two channels are processed in place, in pieces of at
// most 32 samples that never cross a multiple of 32 of the running count, so
// that the result does not depend on the host's block size. Nothing in
// `traiter` allocates, locks or waits.
class Tranche
{
public:
    Tranche();
    ~Tranche();
    Tranche (const Tranche&) = delete;
    Tranche& operator= (const Tranche&) = delete;

    // The rates a host can give, which the chain renders as they are.
    static constexpr double frequenceMin = 8000.0;
    static constexpr double frequenceMax = 768000.0;
    static bool frequenceAcceptee (double f) { return f >= frequenceMin && f <= frequenceMax; }

    // Prepares for a host rate and a channel count and resets every state.
    // A rate no host gives (not finite, below 8 kHz or above 768 kHz) is taken
    // as 48 kHz; `facteurForce` 4 forces 4x oversampling, anything else
    // chooses by rate; `blocMax` is not needed (pieces are at most 32 long).
    void preparer (double frequenceHote, int blocMax, int canaux, int facteurForce);

    // Processes nbEchantillons samples of each channel in place. Does nothing
    // before `preparer`.
    void traiter (float* const* canaux, int nbCanauxBloc, int nbEchantillons, const Reglages& reglages);

    // Magnitude in dB of one equaliser section (negative: all of them; 0..3:
    // high-pass, LOW, MID, HIGH; 4: the fixed filters of the preamplifier
    // path) for these settings, the first channel's design.
    double reponseDb (const Reglages& reglages, int section, double frequenceHz) const;

    // The curve the editor draws: fixed filters plus the equaliser when in.
    double reponseCourbeDb (const Reglages& reglages, double frequenceHz) const;

    // Configuration, written by `preparer`.
    double frequence = 48000.0;
    int nbCanaux = 2;
    int facteur = 16;
    int nbEtages = 4;
    int latence = 1;
    int retardAlignement = 0;   // samples at facteur x fs
    int retardClair = 0;        // samples at 2 fs
    int retardParite = 0;       // samples at 2 fs
    std::vector<EtageDemiBande> etages;
    bool estPrepare = false;
    bool premierAppel = true;
    bool modeMesure = false;    // auto-gain correction held toward 0 dB
    double tempsLissage = 0.012;
    double coefGains = 1.0, coefSortie = 1.0, pasRampe = 1.0, coefEnergies = 1.0, coefCorrection = 1.0;

    // Control values in dB, in this order: LOW, MID and HIGH gains, drive,
    // output.
    enum { grave, medium, aigu, poussee, sortie, nbCommandes };
    double cibles[nbCommandes] = {};
    double courants[nbCommandes] = {};

    Rampe rampeActif, rampeEq, rampeActifOuEq, rampeBascule, rampeMicro, rampeAutoGain, rampePhase;

    // Two equaliser banks per channel, cross-faded when a frequency or the
    // high-pass changes.
    SelectionBanc selections[2];
    SelectionBanc selectionCible;
    int bancActif = 0;
    bool fondu = false;
    Banc bancs[2][2];               // [bank][channel], at 2 fs
    Banc bancsPrecedents[2][2];
    Banc bancsReference[2];         // [channel], at fs
    EtatBanc etatsBancs[2][2];
    EtatBanc etatsReference[2];
    ConceptionBanc conceptionsBancs[2][2], conceptionsReference[2];

    // Preamplifier and output stage.
    EtatPreampli etatsPreampli[2];
    double gTransfo = 0.0, gTransfoSortie = 0.0, gPasseHaut4 = 0.0, coefCouleur = 1.0;
    CoefsSvf svfPasseHaut8, svfPasseBas1, svfPasseBas2;
    double kTransfoEntree[2] = {};
    double kTransfoSortie[2] = {};
    // In the lanes of nc channels side by side, [nc - 1][m * nc + c]: how far
    // the controls are at top-rate sample m of a host sample, (m + 1) /
    // facteur; and each lane's asymmetry, [nc - 1][l].
    double fractionsPreampli[2][32] = {};
    double asymetriesPreampli[2][8] = {};

    // Auto gain: K weighting after a 12 kHz low-pass, at fs.
    Biquad preFiltre, filtreRlb, passeBasPonderation[2];
    double etatsPonderation[2][2][4][2] = {};   // [reference, processed][channel][section]
    double energieReference = 0.0, energieSortie = 0.0, correctionBrute = 0.0;

    // Delay lines, one per channel, with write positions shared by both.
    std::vector<float> ligneSec[2], ligneAlignement[2], ligneClaire[2], ligneParite[2];
    int posSec = 0, posAlignement = 0, posClaire = 0, posParite = 0;

    // Working storage of one piece. Each scratch buffer holds both channels'
    // signals above 2 fs, so that the preamplifier runs them side by side.
    std::vector<float> tampons[2];
    double gainEntree[33] = {}, poidsActif[33] = {}, poidsEq[33] = {}, poidsBascule[33] = {}, facteurMicro[33] = {};
    double poidsActifOuEq[32] = {}, gainSortie[32] = {}, poidsAutoGain[32] = {}, polarite[32] = {}, pousseeDb[32] = {};
    float entree1x[2][32] = {}, clair2x[2][64] = {}, preampli2x[2][64] = {}, sortie2x[2][64] = {};
    float sortie1x[2][32] = {}, sec1x[2][32] = {};
    double couleurs[2][32] = {};    // colour of each host sample of the piece, per channel
    GainDecibels gainPoussee, gainSortieLineaire;

    // The preamplifier over the piece's nbHote host samples, for the first
    // channel (V = double) or both (V = Paire), with W for two of its filters
    // side by side and Q for the work it does four top-rate samples at a time
    // (tranche/calcul/Quadruple.h); run through the kernel chosen for the
    // processor (tranche/Noyaux.h).
    template <typename V, typename W, typename Q> void traiterPreampli (int nbHote);

    // The auto gain's weighted energies of the reference and of the processed
    // signal for each of the piece's n host samples, summed over the
    // channels: the first channel alone (V = double) or both (V = Paire);
    // one sample at a time with the two paths side by side in the lanes of
    // W, or as a pipeline with vectors of LS lanes for the equaliser and L
    // for the weighting. Run through the kernel chosen for the processor.
    template <typename V, typename W> void energiesParEchantillon (int n, double* reference, double* traite);
    template <typename V, int LS, int L> void energiesEnChaine (int n, double* reference, double* traite);
    template <typename V, typename W> void energiesEnPasses (int n, double* reference, double* traite);

    // The equaliser and the output stage at 2 fs over the piece's n host
    // samples, for the first channel (V = double) or both (V = Paire), with D
    // for two values of V side by side (tranche/filtres/GraveMedium.h) and W
    // for the work it does on whole vectors of doubles
    // (tranche/calcul/Larges.h), adding each channel's output-stage colour
    // energy to `energies`; run through the kernel chosen for the processor.
    template <typename V, typename D, typename W> void traiterDeuxFois (int n, int phase, double* energies);

    // Values offered to the users of the chain.
    double energieCouleur = 0.0;
    double energieSignal = 0.0;
    double correction = 0.0;        // dB
    double gainApplique = 0.0;      // dB
    std::int64_t compteur = 0;

    // Silence through a chain at rest: once every state that a piece reads
    // is +0, a piece whose input is all zeros, of either sign, gives +0 and
    // leaves them so; its stages are skipped and only what moves in silence
    // moves on (controls, ramps, the auto gain, the delay lines' positions),
    // to the same bits as computing it all. Off, every piece is computed;
    // `echantillonsAuRepos` counts the host samples that were not.
    bool courtCircuitSilence = true;
    std::int64_t echantillonsAuRepos = 0;

    // The largest input the chain accepts: anything beyond is limited to it,
    // so that a huge but finite sample cannot overflow the float sums of the
    // half-band filters into infinities.
    static constexpr float entreeMax = 1.0e8f;

private:
    void reglerLissage (double secondes);
    void reinitialiser();
    void concevoirPreampli();
    void concevoirPonderation();

    void traiterTroncon (float* const* canaux, int nbCanauxTroncon, int n);
    bool auRepos (float* const* canaux, int nbCanauxTroncon, int n);
    void traverserRepos (int n);
    void basculerBancs();
    void calculerCommandes (int n);
    template <typename V> void traiterCanaux (float* const* canaux, int n, int phase);
    void monter (int nc, int n);
    void descendre (int nc, int n);
    void gainsAutomatiques (int n, int nc, const double* R, const double* P, double* appoints);
    void melanger (float* const* canaux, int nbCanauxTroncon, int n, const double* gainsDb);
    void finirTroncon (int n);
    void assainirTout();

    void concevoirBancs();
    ConceptionBanc conception (const SelectionBanc& selection, double frequenceBanc) const;

    float* tampon (int lequel, int canal) { return tampons[lequel].data() + canal * facteur * 32; }

    // The channels known to be at rest (0, 1 or 2) since the last piece that
    // was computed.
    int canauxAuRepos = 0;

    // While every control sits on its target, the control arrays hold its
    // values up to this many samples (for the arrays of 33, from element 1).
    int commandesFigees = 0;
};
