#include "autoreglage/Calcul.h"

#include "processor/Textes.h"

namespace morvane::autoreglage
{
Resultat construireResultat (const juce::AudioBuffer<float>&, double, const juce::String&)
{
    Resultat r;
    r.erreur = texteUtf8 ("le calcul a échoué");
    return r;
}
} // namespace morvane::autoreglage
