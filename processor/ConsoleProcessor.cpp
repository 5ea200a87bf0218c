/*
 * Builds the processor, prepares it for playback and answers the host's fixed questions. The
 * constructor fills the parameter table and meter rings, then starts the measurement thread and
 * the network member, and last connects the automatic setting. prepareToPlay sizes the chain
 * first, because the latency, the delay line and the capture all depend on what the chain settled
 * on.
 */
#include "processor/ConsoleProcessor.h"

#include "autoreglage/Calcul.h"
#include "editor/ConsoleEditor.h"
#include "processor/FilMesures.h"
#include "tranche/Noyaux.h"

#include <cmath>

const char* const ConsoleProcessor::identifiants[nbParametres] = {
    "entree", "gainLigne", "gainMicro", "gainAigu", "freqMedium", "gainMedium", "freqGrave",
    "gainGrave", "passeHaut", "eq", "phase", "autoGain", "sortie"
};

ConsoleProcessor::ConsoleProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Entree", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Sortie", juce::AudioChannelSet::stereo(), true)),
      parametres (*this, nullptr, "CONSOLEEQ", creerParametres()),
      membre ("Wyx", "plugin", JucePlugin_VersionString)
{
    // valeursBrutes follows the order of identifiants, so both share one index. The pointers
    // belong to parametres and stay valid as long as it does.
    for (const auto* id : identifiants)
        valeursBrutes.push_back (parametres.getRawParameterValue (id));

    // Before C++20 a default-constructed atomic holds no defined value, so the rings are zeroed
    // before the thread that receives this processor starts.
    for (int i = 0; i < tailleAnneau; ++i)
    {
        anneauEntree[(size_t) i].store (0.0f);
        anneauSortie[(size_t) i].store (0.0f);
    }

    filMesures = std::make_unique<FilMesures> (*this);
    filMesures->startThread (juce::Thread::Priority::low);

    preparerReseau (membre, parametres);

    // The analysis callback, run on the analysis thread: the track name is
    // copied under the network member's lock before anything else.
    const auto calculerResultat = [this] (const juce::AudioBuffer<float>& tampon, double frequence)
    {
        juce::String piste;
        {
            const std::lock_guard<std::mutex> garde (membre.verrou);
            piste = membre.piste;
        }
        return morvane::autoreglage::construireResultat (tampon, frequence, piste);
    };
    autoReglage.calcul = calculerResultat;
    // gestesOuverts is declared before autoReglage and so is destroyed after it, which keeps this
    // pointer valid for autoReglage's whole life.
    autoReglage.gestes = &gestesOuverts;
}

ConsoleProcessor::~ConsoleProcessor()
{
    // The thread holds a reference to this processor, so it is stopped here, before the members
    // are destroyed. The wait is at most 2 seconds.
    filMesures->stopThread (2000);
}

const juce::String ConsoleProcessor::getName() const { return "Wyx"; }

void ConsoleProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int nCh = juce::jlimit (1, 2, getMainBusNumInputChannels());

    // The strip's kernels, timed on this core at the first preparation.
    choisirJeuUneFois();
    tranche.preparer (sampleRate, juce::jmax (maximumExpectedSamplesPerBlock, 32), nCh, 0);
    setLatencySamples (tranche.latence);

    // The delay is as long as the chain's latency and starts silent, so nothing from an earlier
    // run is left in it.
    retardSec.assign ((size_t) tranche.latence, 0.0f);
    positionRetard = 0;
    // The ratio of these energies is 1e-12, or -120 dB, the value couleurDb also starts from.
    energieCouleurLissee = 1e-12;
    energieSignalLissee = 1.0;

    // The capture follows the rate the chain accepted, so that a rate no host
    // gives cannot size it without bound.
    autoReglage.preparer (tranche.frequence, nCh);
}

void ConsoleProcessor::releaseResources() {}

double ConsoleProcessor::getTailLengthSeconds() const { return 0.0; }
bool ConsoleProcessor::acceptsMidi() const { return false; }
bool ConsoleProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* ConsoleProcessor::createEditor() { return new ConsoleEditor (*this); }
bool ConsoleProcessor::hasEditor() const { return true; }

int ConsoleProcessor::getNumPrograms() { return 1; }
int ConsoleProcessor::getCurrentProgram() { return 0; }
void ConsoleProcessor::setCurrentProgram (int) {}
const juce::String ConsoleProcessor::getProgramName (int) { return "Default"; }
void ConsoleProcessor::changeProgramName (int, const juce::String&) {}

void ConsoleProcessor::updateTrackProperties (const TrackProperties& proprietes)
{
    // An empty name is ignored, so the member keeps the last track name it had.
    if (proprietes.name.isNotEmpty())
        membre.changerPiste (proprietes.name);
}

bool ConsoleProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Input and output must match, both mono or both stereo, in line with the one or two channels
    // prepareToPlay sets up.
    const auto entree = layouts.getMainInputChannelSet();
    return entree == layouts.getMainOutputChannelSet()
        && ! entree.isDisabled()
        && (entree == juce::AudioChannelSet::mono() || entree == juce::AudioChannelSet::stereo());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ConsoleProcessor();
}
