#include "tools/hote/ProcessusDirect.h"

#include "tools/hote/ComposantVst3.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <cmath>
#include <deque>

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
        if (indice < 0 || indice >= getPointCount())
            return kResultFalse;
        decalage = points[(size_t) indice].first;
        valeur = points[(size_t) indice].second;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32 decalage, Vst::ParamValue valeur, int32& indice) override
    {
        indice = getPointCount();
        points.emplace_back (decalage, valeur);
        return kResultTrue;
    }

private:
    Vst::ParamID numero;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};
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
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getParameterCount() override { return (int32) files.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 indice) override
    {
        return indice >= 0 && indice < getParameterCount() ? &files[(size_t) indice] : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& numero, int32& indice) override
    {
        for (indice = 0; indice < getParameterCount(); ++indice)
            if (files[(size_t) indice].getParameterId() == numero)
                return &files[(size_t) indice];
        return &files.emplace_back (numero);
    }

    void vider() { files.clear(); }

private:
    std::deque<File> files;
};

ProcessusDirect::ProcessusDirect (juce::AudioPluginInstance& instance)
    : processeur (processeurVst3 (instance)), frequence (instance.getSampleRate()),
      entrants (std::make_unique<Changements>()), sortants (std::make_unique<Changements>())
{
}

ProcessusDirect::~ProcessusDirect()
{
    if (processeur != nullptr)
        processeur->release();
}

juce::uint32 ProcessusDirect::numero (const juce::AudioProcessorParameter& parametre)
{
    const auto* heberge = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parametre);
    return heberge != nullptr ? (juce::uint32) heberge->getParameterID().getLargeIntValue() : 0;
}

bool ProcessusDirect::traiter (const juce::AudioBuffer<float>& entree, juce::AudioBuffer<float>& sortie,
                               const std::vector<int>& blocs, const std::vector<Point>& points)
{
    const int canaux = entree.getNumChannels();
    std::vector<float*> canauxEntree ((size_t) canaux), canauxSortie ((size_t) canaux);
    int debut = 0;
    for (const int n : blocs)
    {
        for (int c = 0; c < canaux; ++c)
        {
            canauxEntree[(size_t) c] = const_cast<float*> (entree.getReadPointer (c)) + debut;
            canauxSortie[(size_t) c] = sortie.getWritePointer (c) + debut;
        }
        Vst::AudioBusBuffers busEntree, busSortie;
        busEntree.numChannels = busSortie.numChannels = canaux;
        busEntree.channelBuffers32 = canauxEntree.data();
        busSortie.channelBuffers32 = canauxSortie.data();

        entrants->vider();
        sortants->vider();
        for (const auto& p : points)
            if (p.position >= debut && p.position < debut + n)
            {
                int32 indice = 0;
                entrants->addParameterData (p.parametre, indice)->addPoint (p.position - debut, p.valeur, indice);
            }

        // Playing at 120 beats a minute in 4/4 from the start of the signal.
        Vst::ProcessContext contexte {};
        contexte.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                         | Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid
                         | Vst::ProcessContext::kSystemTimeValid | Vst::ProcessContext::kContTimeValid;
        contexte.sampleRate = frequence;
        contexte.projectTimeSamples = contexte.continousTimeSamples = debut;
        contexte.tempo = 120.0;
        contexte.timeSigNumerator = contexte.timeSigDenominator = 4;
        contexte.projectTimeMusic = debut / frequence * 2.0;
        contexte.barPositionMusic = 4.0 * std::floor (contexte.projectTimeMusic / 4.0);
        contexte.systemTime = (int64) std::llround (debut / frequence * 1.0e9);

        Vst::ProcessData donnees;
        donnees.processMode = Vst::kRealtime;
        donnees.symbolicSampleSize = Vst::kSample32;
        donnees.numSamples = n;
        donnees.numInputs = donnees.numOutputs = 1;
        donnees.inputs = &busEntree;
        donnees.outputs = &busSortie;
        donnees.inputParameterChanges = entrants.get();
        donnees.outputParameterChanges = sortants.get();
        donnees.processContext = &contexte;
        if (processeur->process (donnees) != kResultTrue)
            return false;
        debut += n;
    }
    return true;
}
