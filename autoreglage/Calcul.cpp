#include "autoreglage/Calcul.h"

#include "autoreglage/Couleur.h"
#include "autoreglage/EcouterTampon.h"
#include "autoreglage/NomPiste.h"
#include "autoreglage/SonPiste.h"
#include "autoreglage/TexteProposition.h"
#include "processor/Textes.h"
#include "tranche/Tranche.h"

#include <cmath>

namespace morvane::autoreglage
{
Proposition proposer (const juce::AudioBuffer<float>& tampon, double frequence, const juce::String& piste)
{
    Proposition p;
    // The rates a host gives: the chain renders them as they are and the
    // measurement analyses them.
    if (! Tranche::frequenceAcceptee (frequence) || tampon.getNumChannels() < 1)
    {
        p.erreur = texteUtf8 ("le calcul a échoué");
        return p;
    }

    if (tampon.getNumSamples() < (int) (0.5 * frequence))
    {
        p.erreur = texteUtf8 ("je n'ai pas assez entendu : relance la lecture");
        return p;
    }

    // A recording too quiet to be measured, or holding samples that are not
    // numbers, has nothing to propose from.
    const Bilan bilan = ecouterTampon (tampon, frequence);
    if (! bilan.valide)
    {
        p.erreur = texteUtf8 ("le calcul a échoué");
        return p;
    }

    p.nomReconnu = reconnaitreNom (piste, bilan, p);
    if (! p.nomReconnu)
        p.categorie = categorieParSon (tampon, frequence, bilan);

    // The Bilan is valid here: the measures are valid when its spectrum is.
    p.consigne = choisirConsigne (p.categorie, bilan.bandes, bilan.spectreValide);

    RechercheGain (tampon, frequence, p).choisirEntree();
    if (p.erreur.isNotEmpty())
        return p;

    Reglages& r = p.consigne.reglages;
    r.micro = p.micro;
    (p.micro ? r.gainMicro : r.gainLigne) = (float) p.gain;
    r.autoGain = true;
    return p;
}

Resultat construireResultat (const juce::AudioBuffer<float>& tampon, double frequence, const juce::String& piste)
{
    const Proposition p = proposer (tampon, frequence, piste);
    Resultat resultat;
    if (p.erreur.isNotEmpty())
    {
        resultat.erreur = p.erreur;
        return resultat;
    }

    const Reglages& r = p.consigne.reglages;
    resultat.valeurs = {
        { "passeHaut", (float) r.passeHaut },
        { "freqGrave", (float) r.freqGrave },
        { "gainGrave", r.gainGrave },
        { "freqMedium", (float) r.freqMedium },
        { "gainMedium", r.gainMedium },
        { "gainAigu", r.gainAigu },
        { "eq", 1.0f },
        { "entree", p.micro ? 1.0f : 0.0f },
        { p.micro ? "gainMicro" : "gainLigne", (float) p.gain },
        { "autoGain", 1.0f },
        { "sortie", 0.0f },
    };
    resultat.texte = texteProposition (p);
    return resultat;
}
} // namespace morvane::autoreglage
