/*
 * Drives a plug-in's processor and component interfaces directly. The signal version of traiter
 * cuts a buffer into blocks and hands them to appeler, which fills the parameter queues and the
 * transport and calls process; the Bloc version builds buses of noise through traiterBloc and ends
 * in the same appeler. The two parameter lists are reused from call to call and emptied at the
 * start of each. The raw calls pass their answer through noter into the journal, which the signal
 * version does not touch. ouvert() must be true before these calls, since they dereference the
 * interfaces directly.
 */
#include "tools/hote/ProcessusDirect.h"

#include "tools/hote/ComposantVst3.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <cmath>
#include <deque>
#include <limits>
#include <type_traits>

using namespace Steinberg;

namespace
{
// One parameter's points in a block, as a host's queue holds them. The list
// that made it owns it: the plug-in's references count for nothing.
class File : public Vst::IParamValueQueue
{
public:
    explicit File (Vst::ParamID numero) : numero (numero) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** objet) override
    {
        const bool connu = FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Vst::IParamValueQueue::iid);
        *objet = connu ? this : nullptr;
        return connu ? kResultOk : kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    Vst::ParamID PLUGIN_API getParameterId() override { return numero; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }

    tresult PLUGIN_API getPoint (int32 indice, int32& decalage, Vst::ParamValue& valeur) override
    {
        // Out of range, decalage and valeur are left as they were.
        if (indice < 0 || indice >= getPointCount())
            return kResultFalse;
        decalage = points[(size_t) indice].first;
        valeur = points[(size_t) indice].second;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32 decalage, Vst::ParamValue valeur, int32& indice) override
    {
        // The point goes to the end, without sorting by offset, so whoever adds points must add
        // them in order. The index handed back is the count before the addition: 0 for the first
        // point.
        indice = getPointCount();
        points.emplace_back (decalage, valeur);
        return kResultTrue;
    }

private:
    Vst::ParamID numero;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

// The buses of one side of an odd block, each with the same channels of
// noise (at least one sample long, whatever the block says).
template <typename Echantillon>
struct Cote
{
    // Lays the channels end to end in one array: 2 channels of 512 samples take 1024 values, and
    // channel 1 starts at 512. Negative channel or bus counts give empty arrays here, while the
    // counts told to the plug-in stay as asked.
    Cote (const ProcessusDirect::Bloc& bloc, int nbBus, juce::Random& bruit)
    {
        using Canaux = ProcessusDirect::Bloc::Canaux;
        const auto longueur = (size_t) juce::jmax (1, bloc.echantillons);
        pointeurs.resize ((size_t) juce::jmax (0, bloc.canaux));
        echantillons.resize (pointeurs.size() * longueur);
        // Noise between -0.25 and 0.25: nextFloat() lies in 0 to 1, so 0 gives -0.25 and 0.5 gives
        // 0.
        for (auto& x : echantillons)
            x = (Echantillon) (0.25f * (2.0f * bruit.nextFloat() - 1.0f));
        // The resize above left null pointers, which is what pointeursNuls asks for; otherwise
        // they are set to the samples.
        if (bloc.pointeurs != Canaux::pointeursNuls)
            for (size_t c = 0; c < pointeurs.size(); ++c)
                pointeurs[c] = echantillons.data() + c * longueur;

        bus.resize ((size_t) juce::jmax (0, nbBus));
        // The buses of a side share this one table, so what the plug-in writes to one output bus
        // shows in the others. Nothing may resize pointeurs or echantillons after this.
        auto** tableau = bloc.pointeurs == Canaux::tableauNul ? nullptr : pointeurs.data();
        for (auto& b : bus)
        {
            b.numChannels = bloc.canaux;
            if constexpr (std::is_same_v<Echantillon, double>)
                b.channelBuffers64 = tableau;
            else
                b.channelBuffers32 = tableau;
        }
    }

    std::vector<Echantillon> echantillons;
    std::vector<Echantillon*> pointeurs;
    std::vector<Vst::AudioBusBuffers> bus;
};

// Fills an odd block's data with noise and makes the call.
template <typename Echantillon, typename Appel>
int traiterBloc (const ProcessusDirect::Bloc& bloc, juce::Random& bruit, Appel&& appeler)
{
    // Both sides own the memory that donnees points to, so they have to outlive the call below.
    // The outputs start as noise too, drawn after the inputs from the same generator.
    Cote<Echantillon> entree (bloc, bloc.busEntree, bruit), sortie (bloc, bloc.busSortie, bruit);
    Vst::ProcessData donnees;
    donnees.symbolicSampleSize = std::is_same_v<Echantillon, double> ? Vst::kSample64 : Vst::kSample32;
    // The lengths and bus counts go in as given, zero or negative included; only the arrays behind
    // them are clamped.
    donnees.numSamples = bloc.echantillons;
    donnees.numInputs = bloc.busEntree;
    donnees.numOutputs = bloc.busSortie;
    donnees.inputs = entree.bus.empty() ? nullptr : entree.bus.data();
    donnees.outputs = sortie.bus.empty() ? nullptr : sortie.bus.data();
    return appeler (donnees);
}
} // namespace

// A block's parameter changes, one queue per parameter, as a host hands them
// in and collects them back.
class ProcessusDirect::Changements : public Vst::IParameterChanges
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** objet) override
    {
        const bool connu = FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Vst::IParameterChanges::iid);
        *objet = connu ? this : nullptr;
        return connu ? kResultOk : kNoInterface;
    }
    // ProcessusDirect owns both lists through unique_ptr, so a plug-in's release must not delete
    // them.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getParameterCount() override { return (int32) files.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 indice) override
    {
        return indice >= 0 && indice < getParameterCount() ? &files[(size_t) indice] : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& numero, int32& indice) override
    {
        // A parameter already in the list gets its existing queue back, which keeps one queue per
        // number. When none matches, the loop leaves indice at the old count, which is the index
        // of the queue added next.
        for (indice = 0; indice < getParameterCount(); ++indice)
            if (files[(size_t) indice].getParameterId() == numero)
                return &files[(size_t) indice];
        return &files.emplace_back (numero);
    }

    // Destroys the queues, so a pointer obtained from an earlier block is no longer valid.
    void vider() { files.clear(); }

private:
    // A deque, because adding at its end leaves the existing elements where they are: queue
    // pointers already handed out stay valid when another parameter is added.
    std::deque<File> files;
};

ProcessusDirect::ProcessusDirect (juce::AudioPluginInstance& instance)
    : composant (composantVst3 (instance)), processeur (processeurVst3 (instance)),
      frequence (instance.getSampleRate()), entrants (std::make_unique<Changements>()),
      sortants (std::make_unique<Changements>())
{
}

ProcessusDirect::~ProcessusDirect()
{
    // Gives back the reference held on the processor; the component is used without being released
    // here.
    if (processeur != nullptr)
        processeur->release();
}

juce::uint32 ProcessusDirect::numero (const juce::AudioProcessorParameter& parametre)
{
    // The identifier is parsed as a 64-bit number before narrowing, so values above 2147483647
    // survive. A parameter that is not a hosted one gives 0, which looks the same as a real number
    // 0.
    const auto* heberge = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parametre);
    return heberge != nullptr ? (juce::uint32) heberge->getParameterID().getLargeIntValue() : 0;
}

juce::String ProcessusDirect::nom (int reponse)
{
    // kResultTrue has the same value as kResultOk and so takes that name. An answer outside the
    // list comes back as its decimal value.
    switch (reponse)
    {
        case kResultOk:        return "kResultOk";
        case kResultFalse:     return "kResultFalse";
        case kInvalidArgument: return "kInvalidArgument";
        case kNotImplemented:  return "kNotImplemented";
        case kInternalError:   return "kInternalError";
        case kNotInitialized:  return "kNotInitialized";
        case kOutOfMemory:     return "kOutOfMemory";
        case kNoInterface:     return "kNoInterface";
        default:               return juce::String (reponse);
    }
}

int ProcessusDirect::appeler (Vst::ProcessData& donnees, const std::vector<Point>& points, int debut, int fin)
{
    // Clearing both lists keeps the previous block's points, and whatever the plug-in reported
    // then, out of this call.
    entrants->vider();
    sortants->vider();
    for (const auto& p : points)
        if (p.position >= debut && p.position < fin)
        {
            // Receives the queue's index, then the point's; neither is needed. With debut at 512
            // and fin at 1024, a point at 600 is added at offset 88, and one at 1024 waits for the
            // next block. Points of one parameter keep the order they have in points.
            int32 indice = 0;
            entrants->addParameterData (p.parametre, indice)->addPoint (p.position - debut, p.valeur, indice);
        }

    // Playing at 120 beats a minute in 4/4 from the start of the signal.
    Vst::ProcessContext contexte {};
    // Each flag vouches for fields set below; a field added there needs its flag here for the
    // plug-in to rely on it.
    contexte.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                     | Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid
                     | Vst::ProcessContext::kSystemTimeValid | Vst::ProcessContext::kContTimeValid;
    contexte.sampleRate = frequence;
    contexte.projectTimeSamples = contexte.continousTimeSamples = debut;
    contexte.tempo = 120.0;
    contexte.timeSigNumerator = contexte.timeSigDenominator = 4;
    // Counted in quarter notes, two a second at 120 beats a minute: sample 240000 at 48 kHz is 5
    // s, so 10.
    contexte.projectTimeMusic = debut / frequence * 2.0;
    // The start of the current bar, four quarter notes long: position 10 lies in the bar that
    // starts at 8.
    contexte.barPositionMusic = 4.0 * std::floor (contexte.projectTimeMusic / 4.0);
    // Nanoseconds derived from the signal's position rather than from a clock, so that runs are
    // repeatable.
    contexte.systemTime = (int64) std::llround (debut / frequence * 1.0e9);

    donnees.processMode = Vst::kRealtime;
    donnees.inputParameterChanges = entrants.get();
    donnees.outputParameterChanges = sortants.get();
    // The context is local to this function, so the pointer holds for the duration of the call and
    // no longer.
    donnees.processContext = &contexte;
    return processeur->process (donnees);
}

bool ProcessusDirect::traiter (const juce::AudioBuffer<float>& entree, juce::AudioBuffer<float>& sortie,
                               const std::vector<int>& blocs, const std::vector<Point>& points)
{
    const int canaux = entree.getNumChannels();
    // One pointer per channel, moved to the block's start at each turn. The lengths in blocs may
    // add up to no more than the samples of either buffer, and sortie needs as many channels as
    // entree.
    std::vector<float*> canauxEntree ((size_t) canaux), canauxSortie ((size_t) canaux);
    int debut = 0;
    for (const int n : blocs)
    {
        for (int c = 0; c < canaux; ++c)
        {
            // The bus structure takes non-const pointers for inputs as well, hence the cast.
            canauxEntree[(size_t) c] = const_cast<float*> (entree.getReadPointer (c)) + debut;
            canauxSortie[(size_t) c] = sortie.getWritePointer (c) + debut;
        }
        Vst::AudioBusBuffers busEntree, busSortie;
        busEntree.numChannels = busSortie.numChannels = canaux;
        busEntree.channelBuffers32 = canauxEntree.data();
        busSortie.channelBuffers32 = canauxSortie.data();

        Vst::ProcessData donnees;
        donnees.symbolicSampleSize = Vst::kSample32;
        donnees.numSamples = n;
        donnees.numInputs = donnees.numOutputs = 1;
        donnees.inputs = &busEntree;
        donnees.outputs = &busSortie;
        // On a refusal the rest of sortie keeps what it held before; the blocks already processed
        // stay written.
        if (appeler (donnees, points, debut, debut + n) != kResultTrue)
            return false;
        debut += n;
    }
    return true;
}

int ProcessusDirect::noter (const juce::String& appel, int reponse)
{
    // Callers make the plug-in call in the argument list, so the answer is known by the time it is
    // noted, and the journal follows the order of the calls.
    appels.push_back ({ appel, reponse });
    return reponse;
}

int ProcessusDirect::traiter (const Bloc& bloc, const std::vector<Point>& points)
{
    // The points at their positions, whatever the block's length.
    const auto appel = [&] (Vst::ProcessData& donnees)
    { return appeler (donnees, points, 0, std::numeric_limits<int>::max()); };
    // The generator has a fixed seed and carries on from call to call, so the same sequence of
    // blocks gets the same noise in each run.
    const auto reponse = bloc.double64 ? traiterBloc<double> (bloc, bruit, appel)
                                       : traiterBloc<float> (bloc, bruit, appel);

    // Indexed by the value of Bloc::Canaux, so the texts must stay in the order of that enum.
    static const char* const pointeurs[] = { "", ", no channel array", ", null channels" };
    auto texte = "process(" + juce::String (bloc.echantillons) + " samples, " + juce::String (bloc.busEntree)
                 + " in and " + juce::String (bloc.busSortie) + " out buses of " + juce::String (bloc.canaux)
                 + " channels" + pointeurs[(int) bloc.pointeurs] + (bloc.double64 ? ", 64-bit" : "");
    if (! points.empty())
        texte << ", " << (int) points.size() << (points.size() == 1 ? " point" : " points");
    return noter (texte + ")", reponse);
}

int ProcessusDirect::installer (double laFrequence, int maximum, bool double64)
{
    Vst::ProcessSetup reglage { Vst::kRealtime, double64 ? Vst::kSample64 : Vst::kSample32, maximum, laFrequence };
    const auto reponse = processeur->setupProcessing (reglage);
    // The rate drives the transport in appeler, so it changes only once the plug-in has accepted
    // the setup; after a refusal the former rate still applies.
    if (reponse == kResultTrue)
        frequence = laFrequence;
    return noter ("setupProcessing(" + juce::String (laFrequence) + " Hz, " + juce::String (maximum)
                      + (double64 ? ", 64-bit" : "") + ")",
                  reponse);
}

int ProcessusDirect::activer (bool actif)
{
    return noter ("setActive(" + juce::String ((int) actif) + ")", composant->setActive (actif));
}

int ProcessusDirect::lancer (bool enMarche)
{
    return noter ("setProcessing(" + juce::String ((int) enMarche) + ")", processeur->setProcessing (enMarche));
}

int ProcessusDirect::activerBus (bool entree, bool actif)
{
    return noter (juce::String ("activateBus(") + (entree ? "in" : "out") + ", " + juce::String ((int) actif) + ")",
                  composant->activateBus (Vst::kAudio, entree ? Vst::kInput : Vst::kOutput, 0, actif));
}

int ProcessusDirect::disposer (int canauxEntree, int canauxSortie)
{
    // One arrangement for each side: the call describes a single input bus and a single output
    // bus.
    Vst::SpeakerArrangement entree = arrangementVst3 (canauxEntree), sortie = arrangementVst3 (canauxSortie);
    return noter ("setBusArrangements(" + juce::String (canauxEntree) + " in, " + juce::String (canauxSortie) + " out)",
                  processeur->setBusArrangements (&entree, 1, &sortie, 1));
}
