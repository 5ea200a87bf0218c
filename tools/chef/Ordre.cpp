/*
 * Turns typed words into an Ordre, and an Ordre into the message to send. The line form splits on
 * spaces and tabs and passes the words to the list form, which checks the verb together with the
 * exact word count. A mismatch or a bad number gives no command, so a caller never sees one half
 * filled.
 */
#include "tools/chef/Ordre.h"

#include "processor/Textes.h"
#include "reseau/Protocole.h"

#include <charconv>
#include <cmath>

namespace morvane::chef
{
namespace
{
std::optional<int> lireNumero (const juce::String& mot)
{
    // Six digits at most keep getIntValue far inside the range of int; zero is refused below, so
    // numbers start at 1.
    if (mot.isEmpty() || mot.length() > 6 || ! mot.containsOnly ("0123456789"))
        return std::nullopt;
    const int n = mot.getIntValue();
    return n > 0 ? std::optional<int> (n) : std::nullopt;
}

// A finite number, with a decimal point or a decimal comma.
std::optional<double> lireValeur (const juce::String& mot)
{
    const auto s = mot.replaceCharacter (',', '.').toStdString();
    double v = 0.0;
    const auto r = std::from_chars (s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the end must be reached: "0,5" has
    // become "0.5" and passes, while "50dB" stops after 50 and is refused.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || ! std::isfinite (v))
        return std::nullopt;
    return v;
}
} // namespace

juce::String texteAide()
{
    return texteUtf8 ("commandes :\n"
                      "  membres                         les membres connectés\n"
                      "  parametres N                    les paramètres du membre N\n"
                      "  regler N PARAMETRE VALEUR       valeur dans l'unité du paramètre (dB, indice, 0 ou 1)\n"
                      "  normalise N PARAMETRE VALEUR    valeur normalisée de 0 à 1\n"
                      "  aide                            ce texte\n"
                      "  quitter\n");
}

std::optional<Ordre> lireOrdre (const juce::StringArray& mots)
{
    if (mots.isEmpty())
        return std::nullopt;

    Ordre o;
    const auto& verbe = mots[0];
    if ((verbe == "membres" || verbe == "aide" || verbe == "quitter") && mots.size() == 1)
    {
        o.genre = verbe == "membres" ? Ordre::Genre::membres : (verbe == "aide" ? Ordre::Genre::aide : Ordre::Genre::quitter);
        return o;
    }

    // With a single word, mots[1] is out of range and StringArray gives an empty string, which
    // lireNumero refuses.
    const auto numero = lireNumero (mots[1]);
    if (verbe == "parametres" && mots.size() == 2 && numero.has_value())
    {
        o.genre = Ordre::Genre::parametres;
        o.numero = *numero;
        return o;
    }

    if ((verbe == "regler" || verbe == "normalise") && mots.size() == 4 && numero.has_value() && mots[2].isNotEmpty())
        if (const auto v = lireValeur (mots[3]))
        {
            o.genre = verbe == "regler" ? Ordre::Genre::regler : Ordre::Genre::normalise;
            o.numero = *numero;
            o.parametre = mots[2];
            o.valeur = *v;
            return o;
        }

    return std::nullopt;
}

std::optional<Ordre> lireOrdre (const juce::String& ligne)
{
    auto mots = juce::StringArray::fromTokens (ligne.trim(), " \t", {});
    // Repeated spaces leave empty tokens that would upset the word counts.
    mots.removeEmptyStrings();
    return lireOrdre (mots);
}

juce::var messageRegler (const Ordre& ordre)
{
    // Both commands share the type "regler"; the key alone tells a value in the parameter's unit
    // from a normalised one. The member number is not in the message.
    return reseau::construireObjet ({ { "type", "regler" },
                                      { "parametre", ordre.parametre },
                                      { ordre.genre == Ordre::Genre::regler ? "brut" : "valeur", ordre.valeur } });
}
} // namespace morvane::chef
