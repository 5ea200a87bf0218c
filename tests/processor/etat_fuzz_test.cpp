/*
 * Mutates a real saved state and two handwritten ones, wraps each result in the eight-byte binary
 * header and loads it into one processor that lives through the whole run. All parameters are
 * checked after each block, so a failure names the text that caused it. A listener counts the
 * blocks that changed something, since a reader that refused everything would otherwise pass.
 */
#include "processor/ConsoleProcessor.h"
#include "tests/commun/AideReseau.h"
#include "tests/commun/Mutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

// Seeded random state blocks: whatever the host hands over, the parameters
// stay finite and inside their ranges. Run long under AddressSanitizer by
// tools/fuzz.sh.
TEST (EtatFuzz, LecteurDEtat)
{
    aide::choisirPortBase (21930);
    ConsoleProcessor p;
    p.membre.stopThread (3000);

    juce::MemoryBlock bloc;
    p.getStateInformation (bloc);
    // Eight bytes of header (magic number, length) come before the text and one zero byte after
    // it, hence 8 skipped and 9 taken off the size.
    const std::string xml (static_cast<const char*> (bloc.getData()) + 8, bloc.getSize() - 9);
    aide::Mutation m ({ xml, "<?xml version=\"1.0\"?><consoleeq><PARAM id=\"gainMicro\" value=\"1e999\"/></consoleeq>",
                        "<CONSOLEEQ><PARAM id=\"sortie\" value=\"-0.0\"/><PARAM id=\"eq\" value=\"0.5\"/></CONSOLEEQ>" },
                      aide::germe (0x6574));
    int acceptes = 0;
    aide::Gestes compte;
    p.addListener (&compte);

    for (int essai = 0; essai < aide::nombreEssais(); ++essai)
    {
        const auto texte = m.suivant();
        juce::MemoryOutputStream sortie;
        // Mostly a true header, sometimes a random one.
        const bool vraiEntete = m.hasard().nextInt (8) != 0;
        sortie.writeInt (vraiEntete ? 0x21324356 : m.hasard().nextInt());
        // Even under a true header the length is one short, exact or one too long, in equal
        // shares.
        sortie.writeInt (vraiEntete ? (int) texte.size() + m.hasard().nextInt (3) - 1 : m.hasard().nextInt());
        sortie.write (texte.data(), texte.size());
        if (m.hasard().nextBool())
            sortie.writeByte (0);

        const auto b = sortie.getMemoryBlock();
        // About one block in sixteen is cut at a random size, from 0 to the full size; the bound
        // of nextInt is exclusive, hence the + 1.
        const int taille = m.hasard().nextInt (16) == 0 ? m.hasard().nextInt ((int) b.getSize() + 1) : (int) b.getSize();
        const int avant = compte.valeurs;
        p.setStateInformation (b.getData(), taille);
        acceptes += compte.valeurs > avant ? 1 : 0;

        for (const auto* id : ConsoleProcessor::identifiants)
        {
            auto* q = p.parametres.getParameter (id);
            const float v = p.parametres.getRawParameterValue (id)->load();
            ASSERT_TRUE (std::isfinite (v) && v >= q->getNormalisableRange().start && v <= q->getNormalisableRange().end)
                << id << " " << v << " after: " << texte;
            ASSERT_TRUE (std::isfinite (q->getValue()));
        }
    }

    p.removeListener (&compte);
    std::cout << acceptes << " blocs ont change des parametres sur " << aide::nombreEssais() << " essais\n";
    // More than one block in fifty must have had an effect: over 20 for 1000 tries.
    EXPECT_GT (acceptes, aide::nombreEssais() / 50);

    // The real block still restores after all that.
    p.setStateInformation (bloc.getData(), (int) bloc.getSize());
    EXPECT_EQ (p.parametres.getRawParameterValue ("gainMicro")->load(), 40.0f);
}
