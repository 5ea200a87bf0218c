#include "tranche/Noyaux.h"
#include "tranche/Tranche.h"
#include "tranche/calcul/Larges.h"
#include "tranche/calcul/Paire.h"
#include "tranche/calcul/Quadruple.h"
#include "tranche/filtres/BancVoies.h"
#include "tranche/filtres/DeuxBancs.h"
#include "tranche/filtres/GraveMedium.h"

#include <algorithm>
#include <cstddef>

namespace
{
// The equaliser's input of the M samples at 2 fs of the piece (up to the
// last vector's end), in the lanes' layout: the cross-fade from the clean to
// the preamplified signal (weights wa), then the parity delay (none or one
// sample), whose line stores floats.
template <typename W, int nc>
void entreesEgaliseur (Tranche& t, int M, const double* wa, double* entreeEq)
{
    using namespace larges;
    constexpr int parBloc = largeur<W> / nc;
    const int fin = (M + parBloc - 1) / parBloc * parBloc;
    const bool parite = t.retardParite > 0;

    // The floats of the vector before (at first, the line's in the lanes of
    // the last sample).
    FlottantsDe<W> avant {};
    for (int c = 0; c < nc; ++c)
        avant[largeur<W> - nc + c] = t.ligneParite[c][0];

    for (int s = 0; s < fin; s += parBloc)
    {
        const W clair = lireCanaux<W, nc> (t.clair2x[0], t.clair2x[1], s);
        const W w = etaler<W, nc> (wa, s);
        const W melange = clair + (lireCanaux<W, nc> (t.preampli2x[0], t.preampli2x[1], s) - clair) * w;
        const W y = w != 0.0 ? melange : clair;
        if (! parite)
        {
            rangerVecteur (entreeEq + s * nc, y);
            continue;
        }
        const FlottantsDe<W> stockes = __builtin_convertvector (eteindre (y), FlottantsDe<W>);
        rangerVecteur (entreeEq + s * nc, elargir<W> (decalerDUnEchantillon<nc> (avant, stockes)));
        if (s + parBloc >= M)
            for (int c = 0; c < nc; ++c)
                t.ligneParite[c][0] = stockes[(M - 1 - s) * nc + c];
        avant = stockes;
    }
}
} // namespace

// The channels at 2 fs, side by side in the lanes of V: the clean path
// (already delayed to line up with the preamplified one), cross-fade between
// them, parity delay, equaliser (two banks while they cross-fade) with its
// in/out mix, and the output transformer. Adds each channel's output-stage
// colour energy to `energies`.
//
// Only the filters' and the transformer's integrators carry a state from
// one sample to the next: the loop runs their chains in parts on consecutive
// samples, so that the processor overlaps them. Round m runs the high-pass
// on sample m, LOW on m - 1 beside MID on m - 2 (one SVF step in the lanes
// of D, tranche/filtres/GraveMedium.h), HIGH and the mixes on m - 3, and the
// output transformer on m - 4. The rest depends on nothing but its own sample
// and runs on whole vectors of W (tranche/calcul/Larges.h): the weights, the
// cross-fade and the parity delay over the whole piece before the loop; the
// transformer's colour term with its division, the output with its denormal
// rule and conversion to float, and the colour energy within the loop, a
// vector of samples behind the transformer, so that they overlap its chain.
// Each sample goes through the same operations in the same order as it would
// alone.
template <typename V, typename D, typename W>
void Tranche::traiterDeuxFois (int n, int phase, double* energies)
{
    using namespace larges;
    constexpr int nc = nombreVoies<V>;
    constexpr int parBloc = largeur<W> / nc;     // 2 fs samples in W
    constexpr auto rangee = (std::size_t) (64 * nc);    // doubles of a whole piece's lanes
    const int M = 2 * std::min (n, 32);
    const int fin = (M + parBloc - 1) / parBloc * parBloc;

    const int bancB = 1 - bancActif;
    BancVoies<V> A, B;
    EtatBancVoies<V> etatA, etatB;
    A.charger (bancsPrecedents[bancActif], bancs[bancActif], nc);
    etatA.charger (etatsBancs[bancActif]);
    if (fondu)
    {
        B.charger (bancsPrecedents[bancB], bancs[bancB], nc);
        etatB.charger (etatsBancs[bancB]);
    }

    // The per-host-sample weights interpolated at each 2 fs sample (up to
    // the last vector's end: the lanes past the piece are worked out and
    // dropped), with the glide position of each sample (see filtrerSvf).
    alignas (64) double wa[64], we[64], xb[64], gi2[64], u[64];
    for (int m = 0; m < M; m += largeur<W>)
    {
        rangerVecteur (wa + m, interpoler<W> (poidsActif, m));
        rangerVecteur (we + m, interpoler<W> (poidsEq, m));
        rangerVecteur (gi2 + m, interpoler<W> (gainEntree, m));
        if (fondu)
            rangerVecteur (xb + m, interpoler<W> (poidsBascule, m));
        rangerVecteur (u + m, (suite<W> () + (double) (2 * phase + 1 + m)) / 64.0);
    }

    // The equaliser's input.
    alignas (64) double entreeEq[rangee];
    entreesEgaliseur<W, nc> (*this, M, wa, entreeEq);

    const V kSortie = rassembler<V> (kTransfoSortie[0], kTransfoSortie[1]);
    const V gSortie = gTransfoSortie, gkSortie = gSortie * kSortie, gk3Sortie = V (3.0) * gSortie * kSortie;
    V flux = rassembler<V> (etatsPreampli[0].fluxSortie, etatsPreampli[1].fluxSortie);

    // From the loop: the equaliser stage's output and the transformer's
    // output of each sample; the lanes past the piece are set to 0.
    alignas (64) double egalises[rangee], transformes[rangee];
    for (int j = M * nc; j < fin * nc; ++j)
        egalises[j] = transformes[j] = 0.0;

    GraveMedium<V, D> correcteursA, correcteursB;
    DeuxBancs<V, D> AB;
    correcteursA.charger (A, etatA);
    if (fondu)
    {
        correcteursB.charger (B, etatB);
        AB.charger (A, etatA, B, etatB);
    }

    // Handed from one round to the next, for each bank: the high-passed
    // signal of sample m - 1, and the LOW output of m - 2 with the MID output
    // of m - 3.
    V passeHautA = 0.0, passeHautB = 0.0;
    D graveMediumA = 0.0, graveMediumB = 0.0;

    // Once the transformer has run over the samples of a vector from s on:
    // its colour term taken off the output, the energy of the first
    // `nombre` of them added in order, and the output stored (the slots of
    // sortie2x past the piece are scratch).
    const W k = parCanal<W, nc> (kTransfoSortie);
    V energie = 0.0;
    const auto finirBloc = [&] (int s, int nombre)
    {
        const W ys = chargerVecteur<W> (transformes + s * nc);
        const W r = chargerVecteur<W> (egalises + s * nc);
        const W w = etaler<W, nc> (wa, s);
        const W dist = k * (ys * ys * ys) / etaler<W, nc> (gi2, s);
        const W wd = w * dist;
        alignas (64) double termes[largeur<W>];
        rangerVecteur (termes, 0.5 * (wd * wd));
        for (int j = 0; j < nombre; ++j)
            energie += chargerVecteur<V> (termes + j * nc);
        ecrireCanaux<W, nc> (eteindre (w != 0.0 ? r - wd : r), sortie2x[0], sortie2x[1], s);
    };

    // Round m, for a piece without a cross-fade or with one (`fondu`), the
    // active bank's coefficients gliding or not (`glisse`): those two known
    // when the loop is built, for the common cases. In the rounds where some
    // part has no sample (`bords`) each part checks its own; in the others
    // all of them run.
    const auto tour = [&] (int m, auto bords, auto avecFondu, auto glisse)
    {
        constexpr bool aux = decltype (bords)::value;
        if (! aux || m >= 4)
        {
            const int j = m - 4;
            const V r = chargerVecteur<V> (egalises + j * nc);
            rangerVecteur (transformes + j * nc, saturerCubique (V (gi2[j]) * r, flux, gSortie, gkSortie, gk3Sortie));
            if ((j + 1) % parBloc == 0 && j >= 2 * parBloc - 1)
                finirBloc (j + 1 - 2 * parBloc, parBloc);
        }

        if (! aux || (m >= 3 && m < M + 3))
        {
            const int j = m - 3;
            V sortieEq;
            if (avecFondu)
            {
                const D sortiesMedium = joindre (moitieHaute (graveMediumA), moitieHaute (graveMediumB), D {});
                const D y2 = filtrerAigu (AB.banc, AB.etat, sortiesMedium, u[j], AB.banc.glisse);
                sortieEq = moitieBasse (y2) + (moitieHaute (y2) - moitieBasse (y2)) * V (xb[j]);
            }
            else
                sortieEq = filtrerAigu (A, etatA, moitieHaute (graveMediumA), u[j], glisse);

            const V y = chargerVecteur<V> (entreeEq + j * nc);
            const double w = we[j];
            V r = y;
            if (w == 1.0)
                r = sortieEq;
            else if (w != 0.0)
                r = y + (sortieEq - y) * V (w);
            rangerVecteur (egalises + j * nc, r);
        }

        if (! aux || (m >= 1 && m < M + 2))
        {
            const int j = m - 1;
            const bool graveEnCours = ! aux || j < M, mediumEnCours = ! aux || j >= 1;
            const double uGrave = u[aux ? std::min (j, M - 1) : j], uMedium = u[aux ? std::max (j - 1, 0) : j - 1];
            const auto avancer = [&] (GraveMedium<V, D>& correcteurs, V passeHaut, D precedent, auto glisseBanc)
            {
                return correcteurs.filtrer (joindre (passeHaut, moitieBasse (precedent), D {}), uGrave, uMedium, graveEnCours,
                                            mediumEnCours, glisseBanc);
            };
            graveMediumA = avancer (correcteursA, passeHautA, graveMediumA, glisse);
            if (avecFondu)
                graveMediumB = avancer (correcteursB, passeHautB, graveMediumB, correcteursB.glisse);
        }

        if (! aux || m < M)
        {
            const V y = chargerVecteur<V> (entreeEq + m * nc);
            if (avecFondu)
            {
                const D h = filtrerPasseHaut (AB.banc, AB.etat, joindre (y, y, D {}));
                passeHautA = moitieBasse (h);
                passeHautB = moitieHaute (h);
            }
            else
                passeHautA = filtrerPasseHaut (A, etatA, y);
        }
    };
    const auto boucle = [&] (auto avecFondu, auto glisse)
    {
        int m = 0;
        for (; m < std::min (4, M); ++m)
            tour (m, std::true_type {}, avecFondu, glisse);
        for (; m < M; ++m)
            tour (m, std::false_type {}, avecFondu, glisse);
        for (; m < M + 4; ++m)
            tour (m, std::true_type {}, avecFondu, glisse);
    };
    if (fondu)
        boucle (std::true_type {}, A.glisse);
    else if (A.glisse)
        boucle (std::false_type {}, std::true_type {});
    else
        boucle (std::false_type {}, std::false_type {});

    for (int s = std::max (0, M / parBloc * parBloc - parBloc); s < M; s += parBloc)
        finirBloc (s, std::min (parBloc, M - s));

    correcteursA.ranger (etatA);
    if (fondu)
    {
        correcteursB.ranger (etatB);
        AB.ranger (etatA, etatB);
    }
    etatA.ranger (etatsBancs[bancActif]);
    if (fondu)
        etatB.ranger (etatsBancs[bancB]);
    disperser (flux, etatsPreampli[0].fluxSortie, etatsPreampli[1].fluxSortie);

    disperser (energie, energies[0], energies[1]);
}

// The loop built for each processor (tranche/Noyaux.h), with the widest
// vectors of doubles it has for the per-sample work.
WYX_FORMES (deuxFoisMono, (Tranche& t, int n, int phase, double* e),
            (t.traiterDeuxFois<double, Paire, Doubles2> (n, phase, e)),
            (t.traiterDeuxFois<double, Paire, Doubles4> (n, phase, e)),
            (t.traiterDeuxFois<double, Paire, Doubles8> (n, phase, e)),
            (t.traiterDeuxFois<double, Paire, Doubles4> (n, phase, e)))
WYX_FORMES (deuxFoisStereo, (Tranche& t, int n, int phase, double* e),
            (t.traiterDeuxFois<Paire, DeuxPaires, Doubles2> (n, phase, e)),
            (t.traiterDeuxFois<Paire, Quadruple, Doubles4> (n, phase, e)),
            (t.traiterDeuxFois<Paire, Quadruple, Doubles8> (n, phase, e)),
            (t.traiterDeuxFois<Paire, Quadruple, Doubles4> (n, phase, e)))
