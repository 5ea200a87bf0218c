/*
 * Mutates well-formed frames and messages and checks rules that must hold whatever the bytes are.
 * The first test feeds a frame reader in random pieces and checks how much it takes, that its
 * error state lasts and that its payload sizes stay in bounds. The second parses mutated JSON,
 * writes it back and reads it again, then hands it to a real processor's member, after which every
 * parameter must still lie in its range. Counts at the end show that enough inputs got past the
 * parser to make the run meaningful.
 */
#include "processor/ConsoleProcessor.h"
#include "reseau/Protocole.h"
#include "reseau/Trames.h"
#include "tests/commun/AideReseau.h"
#include "tests/commun/Mutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

using namespace morvane::reseau;

// Seeded random inputs for the frame reader and for the JSON reader with the
// member's handling of "regler"; run long under AddressSanitizer by
// tools/fuzz.sh.
namespace
{
// The size is passed explicitly because frame headers contain zero bytes, at which a plain C
// string would end.
std::string texte (const juce::MemoryBlock& b) { return { static_cast<const char*> (b.getData()), b.getSize() }; }

std::vector<std::string> messagesGraines (ConsoleProcessor& p)
{
    return {
        R"({"type": "regler", "parametre": "gainMicro", "brut": 42})",
        R"({"type": "regler", "parametre": "sortie", "valeur": 0.25})",
        R"({"type": "regler", "parametre": "freqMedium", "brut": 2.4, "valeur": "1"})",
        R"({"type": "regler", "parametre": "eq", "brut": 0})",
        R"({"type": "regler", "parametre": "phase", "brut": null, "valeur": 1})",
        R"({"type": "bienvenue"})",
        texte (ecrireJson (p.membre.composerBonjour())),
        texte (ecrireJson (construireObjet ({ { "type", "mesures" }, { "entree", -6.02 }, { "couleur", -1.5e-7 } }))),
        "{\"type\": \"piste\", \"piste\": \"Basse \xC3\xA9 \xE2\x86\x92 \\u00e9\\n\"}",
    };
}

// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next input.
void verifierLegal (ConsoleProcessor& p)
{
    for (const auto* id : ConsoleProcessor::identifiants)
    {
        auto* q = p.parametres.getParameter (id);
        const float v = p.parametres.getRawParameterValue (id)->load();
        ASSERT_TRUE (std::isfinite (v) && v >= q->getNormalisableRange().start && v <= q->getNormalisableRange().end) << id << " " << v;
    }
}
} // namespace

TEST (ReseauFuzz, LecteurDeTrames)
{
    // The hand-written seed holds two frames back to back, 8 + 5 and 8 + 2 bytes. Its length of 23
    // must be given, since the string contains zeros.
    aide::Mutation m ({ texte (composerTrame (ecrireJson (construireObjet ({ { "type", "bienvenue" } })))),
                        texte (composerTrame (ecrireJson (construireObjet ({ { "type", "regler" }, { "parametre", "gainMicro" }, { "brut", 50 } })))),
                        std::string ("VROM\x05\0\0\0{\"a\"}VROM\x02\0\0\0{}", 23) },
                      aide::germe (0x7261));
    for (int essai = 0; essai < aide::nombreEssais(); ++essai)
    {
        const auto flux = m.suivant();
        // A new reader for each stream, because an error is final for the reader that met it.
        LecteurTrames l (plafondMembre);
        bool erreur = false;
        for (std::size_t i = 0; i < flux.size();)
        {
            // Pieces of 1 to 64 bytes, cut to what is left, so headers and payloads get split at
            // arbitrary places.
            const auto morceau = std::min ((std::size_t) 1 + (std::size_t) m.hasard().nextInt (64), flux.size() - i);
            std::size_t pris = 0;
            const auto e = l.ajouter (flux.data() + i, morceau, &pris);
            ASSERT_LE (pris, morceau);
            ASSERT_TRUE (! erreur || e == LecteurTrames::Etat::erreur);
            if (e == LecteurTrames::Etat::erreur)
            {
                erreur = true;
                // A reader in error need not take anything, so the test moves on one byte itself;
                // the loop then ends and the error is checked again at each step.
                ++i;
                continue;
            }
            // Each call must either consume bytes or deliver a frame; doing neither would keep
            // this loop running forever.
            ASSERT_TRUE (pris > 0 || e == LecteurTrames::Etat::trame);
            i += pris;
            if (e == LecteurTrames::Etat::trame)
            {
                ASSERT_GT (l.charge().getSize(), 0u);
                ASSERT_LE (l.charge().getSize(), plafondMembre);
                const auto v = lireJson (l.charge());
                ASSERT_TRUE (v.isVoid() || v.getDynamicObject() != nullptr);
            }
        }
    }
}

TEST (ReseauFuzz, LectureJsonEtRegler)
{
    aide::choisirPortBase (21940);
    ConsoleProcessor p;
    // Stops the member's own thread, so it does not run alongside the loop that drives the member
    // directly.
    p.membre.stopThread (3000);
    aide::Mutation m (messagesGraines (p), aide::germe (0x6a73));
    int objets = 0, reglages = 0, appels = 0;
    aide::Gestes compte;
    p.addListener (&compte);
    // Every value that reaches a setter is counted, changed or not.
    auto compter = [&appels] (std::function<void (const juce::String&, float)> reglage)
    {
        // The original setter is captured by value: the wrapper is about to replace it in the
        // member, and a reference would make it call itself.
        return [&appels, reglage] (const juce::String& id, float v) { ++appels; reglage (id, v); };
    };
    p.membre.reglerBrut = compter (p.membre.reglerBrut);
    p.membre.reglerNormalise = compter (p.membre.reglerNormalise);

    for (int essai = 0; essai < aide::nombreEssais(); ++essai)
    {
        const auto entree = m.suivant();
        const auto v = lireJson ({ entree.data(), entree.size() });
        ASSERT_TRUE (v.isVoid() || v.getDynamicObject() != nullptr);
        if (v.isVoid())
            continue;
        ++objets;

        // What was read is written back as JSON that reads the same.
        const auto ecrit = ecrireJson (v);
        const auto relu = lireJson (ecrit);
        ASSERT_TRUE (relu.getDynamicObject() != nullptr) << texte (ecrit);
        // Compared as text, because two vars holding objects are equal only if they share the same
        // object.
        ASSERT_EQ (texteJson (relu), texteJson (v));

        // The processor is kept from one input to the next, so values are set from whatever state
        // earlier messages left.
        p.membre.traiterMessage (v);
        verifierLegal (p);
    }
    reglages = compte.valeurs;
    // The listener is declared after the processor and dies first, so it must be removed before
    // the test ends.
    p.removeListener (&compte);

    // The inputs reach past the checks often enough to test the rest.
    std::cout << objets << " objets lus, " << appels << " valeurs reglees dont " << reglages << " changements sur "
              << aide::nombreEssais() << " essais\n";
    // With 1000 tries, more than 100 inputs must parse as objects and more than 20 values must
    // reach a setter; otherwise the mutations are mostly testing the parser's refusals.
    EXPECT_GT (objets, aide::nombreEssais() / 10);
    EXPECT_GT (appels, aide::nombreEssais() / 50);
    EXPECT_GT (reglages, 0);
}
