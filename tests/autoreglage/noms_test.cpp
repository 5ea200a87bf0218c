/*
 * Checks how a track's name becomes a category, and when its measured spectrum overrules that
 * name. Most cases go through categorieDuNom, which runs reconnaitreNom on a fresh proposal and
 * reports −1 when nothing was decided. The spectra come from bilanAvecBandes as six band levels,
 * and the tables sit on both sides of the limits. The text helpers and the spectrum classification
 * are also tested directly.
 */
#include "autoreglage/NomPiste.h"
#include "tests/autoreglage/Bilans.h"
#include "processor/Textes.h"

#include <gtest/gtest.h>

namespace
{
using namespace morvane::autoreglage;

// −1: the name decides nothing.
int categorieDuNom (const char* nom, const Bilan& bilan = {})
{
    // The category is preset to −1 so that an untouched proposal can be told from a decided one.
    // The return value and the written category must agree, which every call checks.
    Proposition p;
    p.categorie = -1;
    const bool decide = reconnaitreNom (texteUtf8 (nom), bilan, p);
    EXPECT_EQ (decide, p.categorie != -1) << nom;
    return p.categorie;
}

TEST (NomPiste, TableDesNoms)
{
    // Many names hold several keywords, so the table also fixes which one wins: "Guitar Bus" is a
    // bus but "Drum Bus" is batterie and "Mix Bus" master. "CHŒURS" decides nothing while "Chœurs"
    // does, because only ASCII letters are lowered.
    const struct { const char* nom; int categorie; } cas[] = {
        { "Kick In", kick }, { "BD 1", kick }, { "Snare Top", caisseClaire }, { "Rimshot", caisseClaire },
        { "Prime", -1 }, { "Snare/Rim", bus }, { "Bass Drum", batterie }, { "Sub Bass", sub }, { "808", sub },
        { "Lead Vox", voix }, { "Backing Vocals", choeurs }, { "Hi-Hat", charley }, { "Drum Bus", batterie },
        { "Mix Bus", master }, { "Output 1", master }, { "Out 3", master }, { "FX Bus", bus }, { "Aux Reverb", bus },
        { "Guitar Bus", bus }, { "Electric Guitar", guitare }, { "CHŒURS", -1 }, { "Chœurs", choeurs },
        { "Street", accords }, { "Trap Beat", voix }, { "", -1 }, { "Audio 7", -1 },
        { "SN bottom", caisseClaire }, { "Clap", caisseClaire }, { "Tom Rim", caisseClaire }, { "Loop 120", batterie },
        { "Ride", charley }, { "Conga", charley }, { "Bss DI", basse }, { "Choir", choeurs }, { "Vocal Double", voix },
        { "Chant", voix }, { "Riser", effets }, { "Ambiance", effets }, { "Piano", accords }, { "Rhodes", accords },
        { "Sax Solo", lead }, { "Brass", lead }, { "Arp", lead }, { "GTR solo", guitare }, { "Guitare acoustique", guitare },
        { "Master", master }, { "Stereo Out", master }, { "Perc Bus", batterie }, { "Kit Group", batterie },
        { "Somme", bus }, { "Stack voix", bus }, { "Grp 2", bus }, { "out1", master }, { "Synth Pad", accords },
        { "KICK", kick }, { "Batterie", batterie },
    };
    for (const auto& c : cas)
        EXPECT_EQ (categorieDuNom (c.nom), c.categorie) << "'" << c.nom << "'";
}

TEST (NomPiste, ControleParLeSpectre)
{
    // No real low end under a kick, bass or sub name: the spectrum decides.
    const auto sansGraves = bilanAvecBandes ({ -20, -13, -10, -3, -4.5, -9 });
    // The fifth band at −4.5 is enough for charley, so the spectrum supplies another category. For
    // "Bass" below, with −10 and −20 at the top, it supplies none and the result is −1.
    EXPECT_EQ (categorieDuNom ("Kick", sansGraves), charley);
    EXPECT_EQ (categorieDuNom ("Bass", bilanAvecBandes ({ -20, -13, -10, -3, -10, -20 })), -1);
    EXPECT_EQ (categorieDuNom ("Sub", bilanAvecBandes ({ -2, -13, -10, -3, -10, -20 })), sub);
    // The bands of the "Bass" case with only the second raised from −13 to −12: the name now
    // stands.
    EXPECT_EQ (categorieDuNom ("Kick", bilanAvecBandes ({ -20, -12, -10, -3, -10, -20 })), kick);

    // No real top end under a cymbal name.
    EXPECT_EQ (categorieDuNom ("Hi-Hat", bilanAvecBandes ({ -1, -8, -10, -13, -16, -16 })), sub);
    EXPECT_EQ (categorieDuNom ("Hi-Hat", bilanAvecBandes ({ -30, -30, -10, -3, -15, -16 })), charley);

    // Without valid measures the name stands.
    auto invalide = sansGraves;
    // Either validity flag, cleared on its own, is enough to switch the check off.
    invalide.valide = false;
    EXPECT_EQ (categorieDuNom ("Kick", invalide), kick);
    invalide = sansGraves;
    invalide.spectreValide = false;
    EXPECT_EQ (categorieDuNom ("Kick", invalide), kick);

    // Bus names are never checked.
    EXPECT_EQ (categorieDuNom ("Bass Bus", sansGraves), bus);
}

TEST (NomPiste, ClasserParSpectre)
{
    // The limits are strict. In the first band −2.9 gives sub, −3 only basse and −4 neither. At
    // the top, −4.9 in the fifth band or −7.9 in the sixth gives charley, while −5 and −8 together
    // give autre.
    const struct { std::initializer_list<double> b; ClassePiste c; } cas[] = {
        { { -2.9, -40, -40, -40, -40, -40 }, ClassePiste::sub },
        { { -3, -40, -40, -40, -40, -40 }, ClassePiste::basse },
        { { -4, -40, -40, -40, -40, -40 }, ClassePiste::autre },
        { { -3, -3.9, -40, -40, -40, -40 }, ClassePiste::basse },
        { { -40, -4, -40, -40, -4.9, -40 }, ClassePiste::charley },
        { { -40, -40, -40, -40, -40, -7.9 }, ClassePiste::charley },
        { { -40, -40, -40, -40, -5, -8 }, ClassePiste::autre },
    };
    for (const auto& c : cas)
        EXPECT_EQ (bilanAvecBandes (c.b).classerParSpectre(), c.c) << *c.b.begin();

    // With a valid spectrum, 0 in the first band would be well over the limit for sub; the flag
    // alone turns the answer into autre.
    Bilan sansSpectre = bilanAvecBandes ({ 0, 0, -40, -40, -40, -40 });
    sansSpectre.spectreValide = false;
    EXPECT_EQ (sansSpectre.classerParSpectre(), ClassePiste::autre);
}

TEST (NomPiste, RoutinesDeTexte)
{
    EXPECT_EQ (minusculesAscii ("AbC Œ é 9"), "abc Œ é 9");
    EXPECT_TRUE (rimEnDebutDeMot ("rim"));
    EXPECT_TRUE (rimEnDebutDeMot ("prim rim"));
    // An underscore separates words just as a space does.
    EXPECT_TRUE (rimEnDebutDeMot ("snare_rim"));
    EXPECT_FALSE (rimEnDebutDeMot ("prime"));
    EXPECT_FALSE (rimEnDebutDeMot ("Prime"));
    EXPECT_TRUE (commenceParUnDe ("bd 1", { "xx", "bd" }));
    EXPECT_FALSE (commenceParUnDe ("a bd", { "bd" }));
    EXPECT_TRUE (contientUnDe ("a bd", { "bd" }));
    EXPECT_TRUE (nomContientUnDe (texteUtf8 ("chœurs"), { "œu" }));

    EXPECT_EQ (classerPiste ("Snare/Rim"), ClassePiste::bus);
    // This classification is separate from the categories above: the same name gives guitare there
    // and lead here.
    EXPECT_EQ (classerPiste ("Electric Guitar"), ClassePiste::lead);
    EXPECT_EQ (classerPiste ("Audio 7"), ClassePiste::autre);
    EXPECT_TRUE (estBus ("OUTPUT L"));
    // Starting with "out" is not enough to make a bus.
    EXPECT_FALSE (estBus ("outro"));
}
} // namespace
