/*
 * Loads a VST3 plug-in through JUCE's hosting and drives it as a host does: layout, parameters,
 * audio, bypass and state. charger creates the object, and preparer must then succeed before
 * traiter, which relies on its block size and sample rate. Messages are pumped by hand while the
 * caller waits, so that the plug-in's posted work still gets done.
 */
#include "tools/hote/HoteVst3.h"

#include "tools/hote/ModuleVst3.h"

// JUCE expects this on the message thread, which stays in the loop for the given time.
void pomperMessages (int millisecondes)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (millisecondes);
}

float valeurDepuisTexte (juce::AudioProcessorParameter& p, const juce::String& valeur)
{
    // Whole digits count as a step index on a discrete parameter: with 5 steps, "2" gives 2 / 4 =
    // 0.5 and "9" is clamped to 1. Requiring more than one step avoids a division by zero. Other
    // text goes to the plug-in's own parser.
    const bool estIndice = valeur.trim().containsOnly ("0123456789") && valeur.trim().isNotEmpty();
    if (p.isDiscrete() && p.getNumSteps() > 1 && estIndice)
        return juce::jlimit (0.0f, 1.0f, (float) valeur.getIntValue() / (float) (p.getNumSteps() - 1));
    return p.getValueForText (valeur);
}

juce::String identifiantVst3 (const juce::String& identifiant)
{
    // The framework's VST3 wrapper numbers a parameter by the hash of its
    // identifier, kept positive.
    return juce::String ((juce::uint32) identifiant.hashCode() & 0x7fffffffu);
}

std::unique_ptr<HoteVst3> HoteVst3::charger (const juce::String& cheminBundle, double frequence, int bloc,
                                             juce::String& erreur)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // A relative path is taken from the working directory; an absolute one is kept.
    const auto chemin = juce::File::getCurrentWorkingDirectory().getChildFile (cheminBundle).getFullPathName();
    format.findAllTypesForFile (types, ModuleVst3::pourLeFramework (chemin).getFullPathName());
    if (types.isEmpty())
    {
        erreur = "no VST3 plug-in class found in " + chemin;
        return nullptr;
    }

    std::unique_ptr<HoteVst3> hote (new HoteVst3());
    // Only the first class found is loaded, even when the bundle holds more.
    hote->description = *types[0];
    hote->instance = format.createInstanceFromDescription (hote->description, frequence, bloc, erreur);
    if (hote->instance == nullptr)
        return nullptr;

    hote->tailleBloc = bloc;
    return hote;
}

HoteVst3::~HoteVst3()
{
    // instance is null when charger gives up after a failed creation.
    if (instance != nullptr)
        instance->releaseResources();
}

bool HoteVst3::preparer (double frequence, int bloc, int canaux)
{
    const auto jeu = canaux == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    instance->releaseResources();
    juce::AudioProcessor::BusesLayout disposition;
    disposition.inputBuses.add (jeu);
    disposition.outputBuses.add (jeu);
    // A refused layout leaves the plug-in released and unprepared, so traiter must wait for a
    // later call that succeeds.
    if (! instance->setBusesLayout (disposition))
        return false;

    tailleBloc = bloc;
    instance->setRateAndBufferSizeDetails (frequence, bloc);
    instance->prepareToPlay (frequence, bloc);
    // Lets messages posted during the preparation run before the caller goes on.
    pomperMessages (20);
    return true;
}

// Looks for an exact name first, then the hashed identifier, then a position counted from 0. A
// parameter named "3" therefore hides the one at position 3, and the first of two equal names
// wins.
juce::AudioProcessorParameter* HoteVst3::parametre (const juce::String& nom) const
{
    const auto& liste = instance->getParameters();
    const auto numero = identifiantVst3 (nom);
    for (auto* p : liste)
        if (p->getName (128) == nom)
            return p;

    for (auto* p : liste)
        if (auto* avecId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (avecId->getParameterID() == numero)
                return p;

    if (nom.containsOnly ("0123456789") && nom.isNotEmpty() && nom.getIntValue() < liste.size())
        return liste[nom.getIntValue()];

    return nullptr;
}

bool HoteVst3::regler (const juce::String& nom, const juce::String& valeur)
{
    auto* p = parametre (nom);
    if (p == nullptr)
        return false;

    // The gesture brackets the change as a user's move would, so a listener such as Ecouteur
    // reports begin, value and end.
    p->beginChangeGesture();
    p->setValueNotifyingHost (valeurDepuisTexte (*p, valeur));
    p->endChangeGesture();
    return true;
}

void HoteVst3::traiter (juce::AudioBuffer<float>& audio, bool tempsReel)
{
    const double depart = juce::Time::getMillisecondCounterHiRes();
    const int canaux = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    // Wide enough for both the plug-in and the audio given; plug-in channels beyond the audio's
    // get silence, and their output is dropped.
    juce::AudioBuffer<float> bloc (juce::jmax (canaux, audio.getNumChannels()), tailleBloc);
    for (int debut = 0; debut < audio.getNumSamples(); debut += tailleBloc)
    {
        const int n = juce::jmin (tailleBloc, audio.getNumSamples() - debut);
        // Shortens the last block without a new allocation: 1000 samples in blocks of 512 are
        // processed as 512, then 488.
        bloc.setSize (bloc.getNumChannels(), n, false, false, true);
        bloc.clear();
        for (int c = 0; c < audio.getNumChannels(); ++c)
            bloc.copyFrom (c, 0, audio, c, debut, n);
        // Events the plug-in wrote into midi must not come back as input to the next block.
        midi.clear();
        instance->processBlock (bloc, midi);
        for (int c = 0; c < audio.getNumChannels(); ++c)
            audio.copyFrom (c, debut, bloc, c, 0, n);

        if (tempsReel)
        {
            // Measured from the start of the call, so small delays do not add up: at 48000 Hz, 480
            // samples are due 10 ms after depart.
            const double echeance = depart + 1000.0 * (debut + n) / instance->getSampleRate();
            const double reste = echeance - juce::Time::getMillisecondCounterHiRes();
            // A late block, or one due in under a millisecond, goes on without waiting.
            if (reste >= 1.0)
                pomperMessages ((int) reste);
        }
    }
}

bool HoteVst3::contourner (bool actif)
{
    auto* p = instance->getBypassParameter();
    // A plug-in need not offer a bypass parameter.
    if (p == nullptr)
        return false;

    p->beginChangeGesture();
    p->setValueNotifyingHost (actif ? 1.0f : 0.0f);
    p->endChangeGesture();
    return true;
}

juce::MemoryBlock HoteVst3::sauverEtat()
{
    juce::MemoryBlock etat;
    instance->getStateInformation (etat);
    return etat;
}

void HoteVst3::chargerEtat (const juce::MemoryBlock& etat)
{
    // The size is passed as an int, so the state must stay below 2 GiB.
    instance->setStateInformation (etat.getData(), (int) etat.getSize());
}
