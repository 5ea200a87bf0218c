/*
 * Turns what the audio callbacks have gathered into one network message per period. The thread
 * loop calls the measuring step, which empties the processor's shared atomics before it decides
 * whether a message is due; a void result is not sent. Peaks arrive as linear amplitudes and
 * become decibels here.
 */
#include "processor/FilMesures.h"

#include "reseau/Protocole.h"

#include <cmath>

namespace
{
constexpr float plancherDb = -150.0f;

// A value the wire can carry: JSON has no NaN nor infinity.
double fini (double x, double remplacement) { return std::isfinite (x) ? x : remplacement; }
} // namespace

float versDecibels (float x)
{
    // The negated comparison also catches NaN, which x <= 0 would let through to the logarithm.
    if (! (x > 0.0f))
        return plancherDb;
    return std::fmax (plancherDb, 20.0f * std::log10 (x));
}

ConsoleProcessor::FilMesures::FilMesures (ConsoleProcessor& p)
    : juce::Thread ("Wyx mesures"), processeur (&p)
{
}

ConsoleProcessor::FilMesures::~FilMesures() = default;

void ConsoleProcessor::FilMesures::run()
{
    while (! threadShouldExit())
    {
        wait (300);
        const auto message = mesurer (juce::Time::getMillisecondCounterHiRes());
        if (! message.isVoid())
            processeur->membre.envoyer (message);
    }
}

juce::var ConsoleProcessor::FilMesures::mesurer (double maintenantMs)
{
    auto& p = *processeur;
    // Each exchange reads and zeroes in one step, so a peak raised meanwhile is not lost. Emptying
    // before the test below keeps a silent or disconnected period out of the next message.
    const float creteEntree = p.creteEntreeMesure.exchange (0.0f);
    const float creteSortie = p.creteSortieMesure.exchange (0.0f);
    const double eC = p.energieCouleurMesure.exchange (0.0);
    const double eS = p.energieSignalMesure.exchange (0.0);

    if (! p.membre.connecte.load() || ! (maintenantMs - p.dernierSignalMs.load() < 1000.0) || ! (eS > 0.0))
        return {};

    // A ratio of energies, hence 10 log10: a hundredth of the signal's energy gives -20 dB.
    const double couleur = eC > 1e-30 ? fini (10.0 * std::log10 (eC / eS), plancherDb) : plancherDb;
    return morvane::reseau::construireObjet ({ { "type", "mesures" },
                                               { "entree", (double) versDecibels (creteEntree) },
                                               { "sortie", (double) versDecibels (creteSortie) },
                                               { "couleur", couleur },
                                               { "correction", fini (p.correctionDb.load(), 0.0) },
                                               { "poussee", p.lireReglages().poussee() },
                                               { "gainApplique", fini (p.gainAppliqueDb.load(), 0.0) } });
}
