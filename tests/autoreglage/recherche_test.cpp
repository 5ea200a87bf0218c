/*
 * Checks a search for the input gain whose rendered colour comes nearest a target, with invented
 * colour functions in place of audio. An Essais supplies the render callback and logs the input
 * and gain asked for, so the tests can hold the search to a number and an order of renders as well
 * as to a result. The Proposition carries the target and limits in, and brings the chosen gain,
 * predicted colour, maximum flag and error out. Some tests call chercherGain with explicit bounds,
 * others choisirEntree, which first decides between MIC and LINE.
 */
#include "autoreglage/Couleur.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace morvane::autoreglage;

// A search over a colour that the test chooses for each input and gain,
// with a log of the renders asked for.
struct Essais
{
    // Takes the input and the gain in dB, and returns the colour in dB that the render is to
    // report.
    std::function<double (bool micro, double gain)> couleur;
    std::vector<std::pair<bool, double>> rendus;

    // The callback holds a pointer to this Essais, so the object must stay in place and outlive
    // the search that uses it.
    RechercheGain::Rendu rendu()
    {
        return [this] (const Reglages& r)
        {
            // Only the gain of the input in use is logged; the other one plays no part in the
            // render.
            const double gain = r.micro ? r.gainMicro : r.gainLigne;
            rendus.emplace_back (r.micro, gain);
            return couleur (r.micro, gain);
        };
    }
};

// By default MIC is not allowed, so choisirEntree stays on LINE unless a test asks otherwise.
Proposition avecCible (double cible, bool microPermis = false, double gainMax = 10.0)
{
    Proposition p;
    p.consigne.couleurCible = cible;
    p.consigne.microPermis = microPermis;
    p.consigne.gainMax = gainMax;
    return p;
}

// One dB of colour per dB of gain, from −60 dB at 0 dB of gain.
double lineaire (bool, double gain) { return -60.0 + gain; }

// The largest gain is rendered first. When even that falls short of the target, no smaller gain
// can do better, so the search stops after one render and reports the maximum with its colour.
// This is a result and not an error.
TEST (RechercheGain, RenduSansCouleurDonneLeMaximum)
{
    Essais e { [] (bool, double) { return -200.0; } };
    auto p = avecCible (-44.0);
    RechercheGain (e.rendu(), p).chercherGain (false, 0.0, 15.0);
    EXPECT_EQ (p.gain, 15.0);
    EXPECT_EQ (p.couleurPrevue, -200.0);
    EXPECT_TRUE (p.auMaximum);
    EXPECT_TRUE (p.erreur.isEmpty());
    EXPECT_EQ (e.rendus.size(), 1u);
}

// Equality counts as reaching the target at both ends of the range.
TEST (RechercheGain, CibleAtteinteExactement)
{
    // At the largest candidate: reached, not at the maximum.
    Essais haut { [] (bool, double g) { return g >= 15.0 ? -44.0 : -50.0; } };
    auto p = avecCible (-44.0);
    RechercheGain (haut.rendu(), p).chercherGain (false, 0.0, 15.0);
    EXPECT_EQ (p.gain, 15.0);
    EXPECT_EQ (p.couleurPrevue, -44.0);
    EXPECT_FALSE (p.auMaximum);

    // At the first candidate: the first candidate.
    Essais bas { [] (bool, double g) { return -44.0 + g; } };
    p = avecCible (-44.0);
    RechercheGain (bas.rendu(), p).chercherGain (false, 0.0, 15.0);
    EXPECT_EQ (p.gain, 0.0);
    EXPECT_EQ (p.couleurPrevue, -44.0);
    EXPECT_FALSE (p.auMaximum);
    // The log fixes the order: the largest candidate, then the smallest. As 0 dB already meets the
    // target, no bisection follows.
    EXPECT_EQ (bas.rendus, (std::vector<std::pair<bool, double>> { { false, 15.0 }, { false, 0.0 } }));
}

// Candidates lie 5 dB apart. Bisection finds the two that enclose the target, then the nearer one
// wins: for −38 dB the ideal gain is 22, and 20 is 2 dB away against 3 for 25. For −11 dB the top
// candidate gives −10 dB, which reaches the target, so auMaximum stays false.
TEST (RechercheGain, BissectionEtVoisin)
{
    const struct { double cible; double gain; } cas[] = {
        // −60 + g against the target: 20 is nearest to −41, 25 to −36.5, a tie at −37.5 goes up.
        { -41.0, 20.0 }, { -36.5, 25.0 }, { -37.5, 25.0 }, { -38.0, 20.0 }, { -59.0, 0.0 }, { -11.0, 50.0 },
    };
    for (const auto& c : cas)
    {
        Essais e { lineaire };
        auto p = avecCible (c.cible);
        RechercheGain (e.rendu(), p).chercherGain (true, 0.0, 50.0);
        EXPECT_EQ (p.gain, c.gain) << c.cible;
        EXPECT_EQ (p.couleurPrevue, lineaire (true, c.gain)) << c.cible;
        EXPECT_FALSE (p.auMaximum) << c.cible;
        // 0 to 50 dB holds 11 candidates: two renders for the ends, then at most four to halve ten
        // intervals down to one.
        EXPECT_LE (e.rendus.size(), 6u) << c.cible;
    }
}

// With MIC not allowed, choisirEntree searches LINE from 0 to gainMax. Both candidates are
// rendered as the ends of the range, which leaves nothing to bisect.
TEST (RechercheGain, ChoixEntreDeuxCandidats)
{
    // gainMax 5: 0 and 5 only, by distance to the target, the upper one on a tie.
    const struct { double cible; double gain; } cas[] = { { -56.0, 5.0 }, { -57.5, 5.0 }, { -58.0, 0.0 } };
    for (const auto& c : cas)
    {
        Essais e { lineaire };
        auto p = avecCible (c.cible, false, 5.0);
        RechercheGain (e.rendu(), p).choisirEntree();
        EXPECT_FALSE (p.micro);
        EXPECT_EQ (p.gain, c.gain) << c.cible;
        EXPECT_EQ (e.rendus.size(), 2u) << c.cible;
    }
}

// The colour never reaches the target, so the chosen gain shows which candidate is the largest. An
// upper bound 0.005 dB short of 15 still includes 15, which absorbs rounding in the bound.
TEST (RechercheGain, BorneHauteComprise)
{
    for (const double haut : { 15.0, 14.995, 60.0 })
    {
        Essais e { [] (bool, double) { return -200.0; } };
        auto p = avecCible (-44.0);
        RechercheGain (e.rendu(), p).chercherGain (haut > 20.0, haut > 20.0 ? 20.0 : 0.0, haut);
        EXPECT_EQ (p.gain, haut > 20.0 ? 60.0 : 15.0) << haut;
    }
    Essais e { [] (bool, double) { return -200.0; } };
    auto p = avecCible (-44.0);
    // 0.02 dB short is more than the tolerance allows, so the last candidate drops to 10.
    RechercheGain (e.rendu(), p).chercherGain (false, 0.0, 14.98);
    EXPECT_EQ (p.gain, 10.0);
}

// The target is −42 dB, so the limit for MIC at 20 dB is −38 dB: −38 passes and −37.99 is refused
// as too loud.
TEST (RechercheGain, EssaiMicroA20)
{
    // MIC is kept up to exactly the target + 4 dB at 20 dB of gain.
    const struct { double c20; bool micro; } cas[] = { { -38.0, true }, { -37.99, false }, { -60.0, true } };
    for (const auto& c : cas)
    {
        const double c20 = c.c20;
        Essais e { [c20] (bool micro, double g) { return micro ? c20 + (g - 20.0) : -70.0 + g; } };
        auto p = avecCible (-42.0, true, 60.0);
        RechercheGain (e.rendu(), p).choisirEntree();
        EXPECT_EQ (p.micro, c.micro) << c.c20;
        // The MIC trial comes before any LINE render, since its result decides which input is
        // searched.
        EXPECT_EQ (e.rendus.front(), std::make_pair (true, 20.0)) << c.c20;
        if (c.micro)
        {
            EXPECT_GE (p.gain, 20.0);
            EXPECT_LE (p.gain, 60.0);
        }
        else
        {
            // LINE after a refused MIC searches 0 … 15 dB whatever the largest gain.
            EXPECT_EQ (p.gain, 15.0);
            // LINE gives −70 + 15 = −55 dB at most here, short of −42 dB, hence the maximum.
            EXPECT_TRUE (p.auMaximum);
        }
        // No render is made twice.
        for (size_t i = 0; i < e.rendus.size(); ++i)
            for (size_t j = i + 1; j < e.rendus.size(); ++j)
                EXPECT_NE (e.rendus[i], e.rendus[j]) << c.c20;
    }
}

// The targets cover three outcomes. MIC gives −48 dB at 20 dB of gain, so below about −52 dB it is
// refused; its top of 70 dB gives 7 dB, so higher targets end at the maximum; those between are
// bisected.
TEST (RechercheGain, AuPlusHuitRendusPourOnzeCandidats)
{
    for (double cible = -62.0; cible <= 15.0; cible += 0.5)
    {
        Essais e { [] (bool micro, double g) { return micro ? -70.0 + 1.1 * g : -200.0; } };
        auto p = avecCible (cible, true, 70.0);
        RechercheGain (e.rendu(), p).choisirEntree();
        EXPECT_LE (e.rendus.size(), 7u) << cible;
        ASSERT_TRUE (p.erreur.isEmpty());
        // The ends are left out because a gain beyond the range, such as 15 dB on MIC, could come
        // nearer the target without being a candidate.
        if (p.micro && ! p.auMaximum && p.gain > 20.0)
        {
            // The choice is the nearest candidate of the two around the target.
            const double ecart = std::abs (p.couleurPrevue - cible);
            EXPECT_LE (ecart, std::abs (-70.0 + 1.1 * (p.gain - 5.0) - cible) + 1e-9) << cible;
            EXPECT_LE (ecart, std::abs (-70.0 + 1.1 * (p.gain + 5.0) - cible) + 1e-9) << cible;
        }
    }
}

// A colour that is not finite must stop the search at whichever stage it appears. In the bisection
// row the target needs 8 dB of gain, so the search meets 5 dB, where −inf could otherwise pass for
// a colour below the target. A failed MIC trial is an error too, and does not fall back to LINE.
TEST (RechercheGain, MesureImpossible)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct { const char* nom; std::function<double (bool, double)> couleur; bool microPermis; } cas[] = {
        { "au maximum", [nan] (bool, double g) { return g >= 15.0 ? nan : -50.0; }, false },
        { "au minimum", [nan] (bool, double g) { return g <= 0.0 ? nan : -30.0; }, false },
        { "pendant la bissection", [inf] (bool, double g) { return g == 5.0 ? -inf : -60.0 + g * 2.0; }, false },
        { "essai MIC", [nan] (bool micro, double) { return micro ? nan : -50.0; }, true },
    };
    for (const auto& c : cas)
    {
        Essais e { c.couleur };
        auto p = avecCible (-44.0, c.microPermis, 20.0);
        // The copy shows that a failure leaves the gain and the predicted colour as they were.
        const auto avant = p;
        RechercheGain (e.rendu(), p).choisirEntree();
        EXPECT_EQ (p.erreur, texteUtf8 ("le calcul a échoué")) << c.nom;
        EXPECT_EQ (p.gain, avant.gain) << c.nom;
        EXPECT_EQ (p.couleurPrevue, avant.couleurPrevue) << c.nom;
    }
}

// Reversed, NaN or infinite bounds are refused before the first render, as the empty log shows.
TEST (RechercheGain, BornesSansCandidat)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct { double bas, haut; } cas[] = { { 10, 5 }, { nan, 10 }, { 0, nan }, { -inf, 10 }, { 0, inf } };
    for (const auto& c : cas)
    {
        Essais e { lineaire };
        auto p = avecCible (-44.0);
        RechercheGain (e.rendu(), p).chercherGain (false, c.bas, c.haut);
        EXPECT_EQ (p.erreur, texteUtf8 ("le calcul a échoué")) << c.bas << " " << c.haut;
        EXPECT_TRUE (e.rendus.empty());
    }

    // Bounds far beyond any gain range give at most 21 candidates.
    Essais e { [] (bool, double) { return -200.0; } };
    auto p = avecCible (-44.0);
    // Huge but finite bounds are accepted, unlike infinite ones. One render is enough because the
    // colour falls short at the top.
    RechercheGain (e.rendu(), p).chercherGain (false, -1e300, 1e300);
    EXPECT_TRUE (p.erreur.isEmpty());
    EXPECT_EQ (e.rendus.size(), 1u);
}
} // namespace
