#include "autoreglage/Auto.h"

#include "processor/Geste.h"
#include "processor/GestesOuverts.h"
#include "processor/Textes.h"

#include <cmath>
#include <system_error>

namespace morvane::autoreglage
{
Auto::~Auto()
{
    stopTimer();
    if (fil.joinable())
        fil.join();
}

void Auto::preparer (double frequenceChaine, int canaux)
{
    const int longueur = (int) std::ceil (6.0 * frequenceChaine);
    const std::lock_guard<std::mutex> garde (verrou);
    const bool formeChange = canaux != capture.getNumChannels() || longueur != capture.getNumSamples();
    if (std::abs (frequenceChaine - frequence) <= 0.5 && ! formeChange)
        return;

    enEcoute.store (false);
    // An audio callback already writing into the capture ends its copy before
    // the buffer goes; one that comes after sees enEcoute cleared.
    while (dansCapter.load() != 0)
        std::this_thread::yield();
    if (formeChange)
        capture.setSize (canaux, longueur, false, false, false);
    frequence = frequenceChaine;
    nbCaptures.store (0);
}

void Auto::capter (const juce::AudioBuffer<float>& bloc)
{
    if (! enEcoute.load())
        return;

    // Counted while inside, so that a preparation waits for the copy to end;
    // enEcoute is read again once counted.
    dansCapter.fetch_add (1);
    if (enEcoute.load())
        enregistrer (bloc);
    dansCapter.fetch_sub (1);
}

void Auto::enregistrer (const juce::AudioBuffer<float>& bloc)
{
    int k = nbCaptures.load (std::memory_order_acquire);
    const int n = bloc.getNumSamples();
    const int place = capture.getNumSamples() - k;
    const int m = bloc.getNumChannels();
    if (n <= 0 || place <= 0 || m <= 0)
        return;

    // A block holding a NaN or an infinity is no more a recording than
    // silence is.
    float crete = 0.0f, nonFini = 0.0f;
    for (int c = 0; c < m; ++c)
    {
        const float* s = bloc.getReadPointer (c);
        for (int i = 0; i < n; ++i)
        {
            crete = std::fmax (crete, std::fabs (s[i]));
            nonFini += s[i] * 0.0f;
        }
    }
    if (crete < 0.001f || nonFini != 0.0f)
        return;

    const int nb = juce::jmin (place, n);
    for (int i = 0; i < capture.getNumChannels(); ++i)
        capture.copyFrom (i, k, bloc, juce::jmin (i, m - 1), 0, nb);

    // A click that stopped this request and started a new one meanwhile has
    // set the count back to 0: then these samples belong to nobody.
    if (! nbCaptures.compare_exchange_strong (k, k + nb, std::memory_order_release, std::memory_order_relaxed))
        return;

    if (k + nb >= capture.getNumSamples())
        enEcoute.store (false);
}

void Auto::cliquer (juce::AudioProcessorValueTreeState& arbre)
{
    parametres = &arbre;

    switch (etat.load())
    {
        case repos:
        case echec:
        {
            // Under the lock: a preparation on another thread cannot resize
            // the capture between the check and the start of the recording.
            bool pret = false;
            {
                const std::lock_guard<std::mutex> garde (verrou);
                pret = capture.getNumSamples() > 0 && calcul;
                if (pret)
                {
                    nbCaptures.store (0);
                    texte = {};
                    debut = juce::Time::getMillisecondCounterHiRes();
                    etat.store (ecoute);
                    enEcoute.store (true);
                }
            }
            if (pret)
                startTimer (100);
            else
                signaler (texteUtf8 ("le plugin n'est pas encore prêt : relance la lecture"));
            break;
        }

        case ecoute:
            enEcoute.store (false);
            etat.store (repos);
            stopTimer();
            fixerTexte (texteUtf8 ("Auto arrêté."));
            break;

        case applique:
            appliquer (avant);
            avant.clear();
            etat.store (repos);
            fixerTexte (texteUtf8 ("Réglages d'avant l'Auto remis."));
            break;

        default:
            break;
    }
}

void Auto::timerCallback()
{
    switch (etat.load())
    {
        case ecoute:     finirEcoute(); break;
        case traitement: recevoirResultat(); break;
        default:         stopTimer(); break;
    }
}

void Auto::finirEcoute()
{
    // The capture and its rate are read under the lock, as a preparation on
    // another thread may resize them at any moment.
    double f = 0.0;
    bool entendu = false;
    {
        const std::lock_guard<std::mutex> garde (verrou);
        const double ecoule = (juce::Time::getMillisecondCounterHiRes() - debut) / 1000.0;
        if (nbCaptures.load (std::memory_order_acquire) < capture.getNumSamples() && ecoule < 25.0)
            return;

        enEcoute.store (false);
        const int n = nbCaptures.load (std::memory_order_acquire);
        f = frequence;
        entendu = n >= (int) (2.0 * f);
        if (entendu)
        {
            etat.store (traitement);
            copie.setSize (capture.getNumChannels(), n);
            for (int c = 0; c < capture.getNumChannels(); ++c)
                copie.copyFrom (c, 0, capture, c, 0, n);
        }
    }
    if (! entendu)
    {
        signaler (texteUtf8 ("je n'ai rien entendu : lance la lecture d'un passage où ta piste joue, puis clique sur Auto"));
        return;
    }

    if (fil.joinable())
        fil.join();

    try
    {
        fil = std::thread ([this, f] { executerCalcul (f); });
    }
    catch (const std::system_error&)
    {
        signaler (texteUtf8 ("le calcul a échoué"));
    }
}

void Auto::recevoirResultat()
{
    if (! calculFini.load())
        return;

    if (fil.joinable())
        fil.join();
    calculFini.store (false);

    if (resultat.erreur.isNotEmpty())
    {
        signaler (resultat.erreur);
        return;
    }

    // What the proposal replaces; a parameter under the user's hand keeps
    // the user's value and is not put back by the undo either.
    avant.clear();
    if (parametres != nullptr)
    {
        for (const auto& [id, valeur] : resultat.valeurs)
        {
            juce::ignoreUnused (valeur);
            auto* p = parametres->getParameter (id);
            if (p != nullptr && ! sousLaMain (*p))
            {
                const auto& plage = p->getNormalisableRange();
                const float brut = plage.snapToLegalValue (plage.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p->getValue())));
                avant.emplace_back (id, brut);
            }
        }
    }

    const auto laisses = appliquer (resultat.valeurs);
    auto texteFinal = resultat.texte;
    for (const auto& nom : laisses)
        texteFinal += ". " + nom + texteUtf8 (" laissé tel quel : tu le tenais");
    fixerTexte (laisses.isEmpty() ? texteFinal : texteFinal + ".");
    etat.store (applique);
    stopTimer();
}

void Auto::executerCalcul (double frequenceCapture)
{
    Resultat r;
    try
    {
        if (! calcul)
            throw std::bad_function_call();
        r = calcul (copie, frequenceCapture);
    }
    catch (...)
    {
        r = Resultat();
        r.erreur = texteUtf8 ("le calcul a échoué");
    }

    resultat = std::move (r);
    calculFini.store (true);
}

juce::StringArray Auto::appliquer (const std::vector<std::pair<juce::String, float>>& paires)
{
    juce::StringArray laisses;
    if (parametres == nullptr)
        return laisses;

    for (const auto& [id, valeur] : paires)
    {
        auto* p = parametres->getParameter (id);
        if (p == nullptr || ! std::isfinite (valeur))
            continue;
        if (sousLaMain (*p))
            laisses.addIfNotAlreadyThere (p->getName (64));
        else
            reglerEnGeste (*p, valeur);
    }
    return laisses;
}

bool Auto::sousLaMain (const juce::AudioProcessorParameter& p) const
{
    return gestes != nullptr && gestes->ouvert (p);
}

void Auto::signaler (const juce::String& raison)
{
    enEcoute.store (false);
    fixerTexte ("Auto : " + raison + ".");
    etat.store (echec);
    stopTimer();
}

void Auto::fixerTexte (const juce::String& nouveau)
{
    const std::lock_guard<std::mutex> garde (verrou);
    texte = nouveau;
}
} // namespace morvane::autoreglage
