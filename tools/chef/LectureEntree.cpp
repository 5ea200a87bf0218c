/*
 * Gathers bytes from standard input on a worker thread, cuts them at newlines and posts each line
 * to the message thread. Construction does not start the thread, so the owner must.
 */
#include "tools/chef/LectureEntree.h"

#include "tools/chef/EntreeStandard.h"

#include <string>

namespace morvane::chef
{
LectureEntree::LectureEntree (std::function<void (const juce::String&)> f)
    : juce::Thread ("Wyx chef entree"), surLigne (std::move (f)), vivant (std::make_shared<bool> (true))
{
}

LectureEntree::~LectureEntree()
{
    stopThread (1000);
    vivant.reset();
}

void LectureEntree::run()
{
    // Kept across reads, so a line split between two of them is joined; text with no newline
    // before the end of input is dropped.
    std::string ligne;
    while (! threadShouldExit())
    {
        // Short waits, so that a stop request is seen at once.
        if (entreeStandard::attendre (100) == 0)
            continue;

        char octets[512];
        const auto n = entreeStandard::lire (octets, sizeof octets);
        if (n <= 0)
            return;

        for (long i = 0; i < n; ++i)
        {
            if (octets[i] != '\n')
            {
                ligne += octets[i];
                continue;
            }
            // A callback still queued after destruction finds this token expired and leaves
            // surLigne alone.
            std::weak_ptr<bool> jeton = vivant;
            const auto texte = juce::String::fromUTF8 (ligne.data(), (int) ligne.size());
            juce::MessageManager::callAsync ([this, jeton, texte] { if (jeton.lock() != nullptr) surLigne (texte); });
            ligne.clear();
        }
    }
}
} // namespace morvane::chef
