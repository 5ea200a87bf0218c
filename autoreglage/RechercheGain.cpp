/*
 * Finds the preamplifier input and the gain, in 5 dB steps, whose rendered colour comes closest to
 * the target. choisirEntree settles between MIC and LINE, then chercherGain bisects the gains of
 * that input. Both measure through mesurer, which stops the search with an error text when a
 * colour is not finite. The settings and target are read from the proposal, so its consigne must
 * be filled in beforehand.
 */
#include "autoreglage/Couleur.h"

#include "processor/Textes.h"

#include <cmath>
#include <utility>

namespace morvane::autoreglage
{
namespace
{
// No preamplifier range spans more than 100 dB: at most 21 candidates,
// whatever the bounds.
constexpr int nbCandidatsMax = 21;
} // namespace

// The lambda holds tampon by reference, so the buffer must outlive the search.
RechercheGain::RechercheGain (const juce::AudioBuffer<float>& tampon, double frequence, Proposition& proposition)
    : RechercheGain ([&tampon, frequence] (const Reglages& r) { return mesurerCouleur (tampon, frequence, r); }, proposition)
{
}

RechercheGain::RechercheGain (Rendu rendu, Proposition& proposition)
    : rendre (std::move (rendu)), p (proposition)
{
}

double RechercheGain::essayer (bool micro, double gain)
{
    // Each render is kept, so a gain already tried costs nothing. Exact comparison works because a
    // repeated gain is the same double, such as the 20 dB probe and the first MIC candidate.
    for (const auto& m : mesures)
        if (m.micro == micro && m.gain == gain)
            return m.couleur;

    Reglages r = p.consigne.reglages;
    r.micro = micro;
    (micro ? r.gainMicro : r.gainLigne) = (float) gain;
    const double couleur = rendre (r);
    mesures.push_back ({ micro, gain, couleur });
    return couleur;
}

bool RechercheGain::mesurer (bool micro, double gain, double& couleur)
{
    couleur = essayer (micro, gain);
    if (std::isfinite (couleur))
        return true;

    p.erreur = texteUtf8 ("le calcul a échoué");
    return false;
}

void RechercheGain::choisir (double gain, double couleur, bool auMaximum)
{
    p.gain = gain;
    p.couleurPrevue = couleur;
    p.auMaximum = auMaximum;
}

void RechercheGain::choisirEntree()
{
    const Consigne& c = p.consigne;
    if (! c.microPermis)
    {
        p.micro = false;
        chercherGain (false, 0.0, c.gainMax);
        return;
    }

    double c20 = 0.0;
    if (! mesurer (true, 20.0, c20))
        return;

    // MIC is kept unless its lowest gain already overshoots by more than 4 dB: for a target of
    // −42, −38 stays on MIC and −37 goes to LINE.
    p.micro = c20 <= c.couleurCible + 4.0;
    if (p.micro)
        chercherGain (true, 20.0, c.gainMax);
    else
        chercherGain (false, 0.0, 15.0);
}

void RechercheGain::chercherGain (bool micro, double bas, double haut)
{
    std::vector<double> candidats;
    // The 0.01 margin keeps the upper bound itself as a candidate: 20 to 60 gives nine. Bounds
    // that are not finite leave the list empty.
    if (std::isfinite (bas) && std::isfinite (haut))
        for (int i = 0; i < nbCandidatsMax && bas + 5.0 * i <= haut + 0.01; ++i)
            candidats.push_back (bas + 5.0 * i);
    if (candidats.empty())
    {
        p.erreur = texteUtf8 ("le calcul a échoué");
        return;
    }

    const double cible = p.consigne.couleurCible;
    const int dernier = (int) candidats.size() - 1;

    double eHaut = 0.0, eBas = 0.0;
    if (! mesurer (micro, candidats[(size_t) dernier], eHaut))
        return;
    if (eHaut < cible)
    {
        choisir (candidats[(size_t) dernier], eHaut, true);
        return;
    }

    if (! mesurer (micro, candidats[0], eBas))
        return;
    if (eBas >= cible)
    {
        choisir (candidats[0], eBas, false);
        return;
    }

    // The colour grows with the gain: candidate u reaches the target, l does
    // not.
    int u = dernier, l = 0;
    double eU = eHaut;
    // Both ends are measured by now, so l < target ≤ u holds from the start. Nine candidates take
    // three more renders.
    while (u - l > 1)
    {
        const int milieu = (u + l) / 2;
        double e = 0.0;
        if (! mesurer (micro, candidats[(size_t) milieu], e))
            return;
        if (e >= cible)
        {
            u = milieu;
            eU = e;
        }
        else
        {
            l = milieu;
        }
    }

    // Here u − 1 equals l, so this colour comes from the stored measures. A tie goes to the higher
    // gain.
    double eDessous = 0.0;
    if (! mesurer (micro, candidats[(size_t) u - 1], eDessous))
        return;
    if (std::abs (eU - cible) > std::abs (eDessous - cible))
        choisir (candidats[(size_t) u - 1], eDessous, false);
    else
        choisir (candidats[(size_t) u], eU, false);
}
} // namespace morvane::autoreglage
