/*
 * Turns a text script into calls on the simulated mouse, and the recorded parameter events into
 * compact strings, so a test can hold input and expected outcome as table rows. The parser keeps
 * no state between actions: what a drag or release depends on lives in the mouse passed in. Both
 * summary functions share one grouping pass over the journal.
 */
#include "tests/editor/widgets/ScriptSouris.h"

#include <gtest/gtest.h>

#include <algorithm>

void jouerScript (Souris& souris, const juce::String& script)
{
    for (const auto& action : juce::StringArray::fromTokens (script, ",", ""))
    {
        auto mots = juce::StringArray::fromTokens (action.trim(), " ", "");
        mots.removeEmptyStrings();
        if (mots.isEmpty())
            continue;
        const auto nombre = [&mots] (int i) { return mots[i].getFloatValue(); };
        // Missing words read as 0, so the point can be built before the verb is known.
        const juce::Point<float> p (nombre (1), nombre (2));
        const auto& verbe = mots[0];
        // The bare "relache" must be tested before the form with a point, or it would release at
        // (0, 0). "molette" writes dx before dy while the method takes deltaY first, hence word 4
        // before word 3. An unknown verb records a failure and the script goes on.
        if (verbe == "survol")
            souris.deplacer (p);
        else if (verbe == "entree")
            souris.entrer (p);
        else if (verbe == "sortie")
            souris.sortir();
        else if (verbe == "appui")
            souris.appuyer (p);
        else if (verbe == "glisse")
            souris.glisser (p.x, p.y);
        else if (verbe == "relache" && mots.size() == 1)
            souris.relacher();
        else if (verbe == "relache")
            souris.relacher (p);
        else if (verbe == "clic")
            souris.cliquer (p);
        else if (verbe == "double")
            souris.doubleCliquer (p);
        else if (verbe == "double-appui")
            souris.doubleCliquerPendantAppui (p);
        else if (verbe == "haut")
            souris.molette (p, 0.25f);
        else if (verbe == "bas")
            souris.molette (p, -0.25f);
        else if (verbe == "molette")
            souris.molette (p, nombre (4), nombre (3));
        else
            ADD_FAILURE() << "unknown mouse action: " << action;
    }
}

namespace
{
// id → its events in the short form, in order of first appearance.
std::vector<std::pair<juce::String, juce::StringArray>> parParametre (const JournalGestes& journal)
{
    std::vector<std::pair<juce::String, juce::StringArray>> vus;
    for (const auto& evenement : journal.evenements())
    {
        const juce::String e (evenement);
        const auto id = e.upToFirstOccurrenceOf (" ", false, false);
        const auto quoi = e.fromFirstOccurrenceOf (" ", false, false);
        // A linear search over a vector keeps the order of first appearance, which a sorted map
        // would lose.
        auto it = std::find_if (vus.begin(), vus.end(), [&id] (const auto& v) { return v.first == id; });
        if (it == vus.end())
            it = vus.insert (vus.end(), { id, {} });
        // For one id, the entries "debut", "2", "fin" become "(", "2", ")".
        it->second.add (quoi == "debut" ? "(" : quoi == "fin" ? ")" : quoi);
    }
    return vus;
}
} // namespace

juce::String gestesDe (const JournalGestes& journal, const juce::String& id)
{
    for (const auto& [nom, sequence] : parParametre (journal))
        if (nom == id)
            return sequence.joinIntoString (" ");
    return {};
}

juce::String gestesDeTous (const JournalGestes& journal)
{
    juce::StringArray lignes;
    for (const auto& [nom, sequence] : parParametre (journal))
        lignes.add (nom + ": " + sequence.joinIntoString (" "));
    return lignes.joinIntoString (" | ");
}
