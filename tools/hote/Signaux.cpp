/*
 * Builds test signals from colon-separated descriptions, moves audio between WAV files and
 * buffers, and measures levels. The functions share no state: generer and lireWav size the
 * caller's buffer themselves, and the two measurements reduce all its channels to one figure. The
 * generators use the caller's sampling rate, while lireWav hands back the file's own.
 */
#include "tools/hote/Signaux.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace signaux
{
bool generer (const juce::String& description, double frequence, int canaux, juce::AudioBuffer<float>& sortie)
{
    const auto champs = juce::StringArray::fromTokens (description, ":", "");
    // Text that is no number reads as 0, so "impulsion:abc" is accepted as a duration of 0 s.
    const auto nombre = [&champs] (int i) { return champs[i].getDoubleValue(); };
    // At least one sample, so that the impulse has an index 0 to write to: 0.5 s at 48000 Hz gives
    // 24000, 0 s gives 1.
    const auto taille = [frequence] (double secondes) { return juce::jmax (1, (int) std::lround (secondes * frequence)); };

    if (champs[0] == "sinus" && champs.size() == 4)
    {
        // Levels at or below -400 dB become a gain of 0; -6 dB gives about 0.501.
        const double f = nombre (1), amplitude = juce::Decibels::decibelsToGain (nombre (2), -400.0);
        sortie.setSize (canaux, taille (nombre (3)));
        for (int i = 0; i < sortie.getNumSamples(); ++i)
        {
            const auto x = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * f * i / frequence));
            for (int c = 0; c < canaux; ++c)
                sortie.setSample (c, i, x);
        }
        return true;
    }

    if (champs[0] == "bruit" && champs.size() == 3)
    {
        const auto amplitude = (float) juce::Decibels::decibelsToGain (nombre (1), -400.0);
        // One generator runs on through the channels, so they differ from each other but repeat
        // from run to run.
        juce::Random alea (1234);
        sortie.setSize (canaux, taille (nombre (2)));
        for (int c = 0; c < canaux; ++c)
            for (int i = 0; i < sortie.getNumSamples(); ++i)
                sortie.setSample (c, i, amplitude * (2.0f * alea.nextFloat() - 1.0f));
        return true;
    }

    if (champs[0] == "impulsion" && champs.size() == 2)
    {
        sortie.setSize (canaux, taille (nombre (1)));
        // setSize does not promise zeroed samples.
        sortie.clear();
        for (int c = 0; c < canaux; ++c)
            sortie.setSample (c, 0, 1.0f);
        return true;
    }

    return false;
}

bool lireWav (const juce::File& fichier, juce::AudioBuffer<float>& sortie, double& frequence)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> lecteur (wav.createReaderFor (fichier.createInputStream().release(), true));
    // The length is a 64-bit count, but a buffer is indexed by int.
    if (lecteur == nullptr || lecteur->lengthInSamples > std::numeric_limits<int>::max())
        return false;

    sortie.setSize ((int) lecteur->numChannels, (int) lecteur->lengthInSamples);
    frequence = lecteur->sampleRate;
    return lecteur->read (&sortie, 0, sortie.getNumSamples(), 0, true, true);
}

bool ecrireWav (const juce::File& fichier, const juce::AudioBuffer<float>& audio, double frequence)
{
    // An output stream on an existing file would start at its end.
    fichier.deleteFile();
    auto flux = fichier.createOutputStream();
    if (flux == nullptr)
        return false;

    juce::WavAudioFormat wav;
    // At 32 bits the samples are written as floats, so peaks above 1 are not clipped.
    std::unique_ptr<juce::AudioFormatWriter> ecrivain (
        wav.createWriterFor (flux.get(), frequence, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (ecrivain == nullptr)
        return false;

    // The writer now owns the stream; until here flux still frees it on failure.
    flux.release();
    return ecrivain->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

float crete (const juce::AudioBuffer<float>& audio)
{
    return audio.getMagnitude (0, audio.getNumSamples());
}

float efficace (const juce::AudioBuffer<float>& audio)
{
    // Averages power, not levels: channels at 0.6 and 0.8 give sqrt ((0.36 + 0.64) / 2), about
    // 0.707.
    double somme = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        somme += juce::square ((double) audio.getRMSLevel (c, 0, audio.getNumSamples()));
    return (float) std::sqrt (somme / juce::jmax (1, audio.getNumChannels()));
}
} // namespace signaux
