#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

// Helpers of the network tests: the message loop, the base port, and a bare
// TCP peer that reads and writes raw bytes.
namespace aide
{
// Sets MORVANE_PORT_ESSAI before anything reads it and returns the base port
// in force (each test runs in its own process, so its own port).
int choisirPortBase (int base);

// Sets an environment variable of this process.
void definirVariable (const char* nom, const char* valeur);

// Runs the message loop until the condition holds (true) or the time passes.
bool pomperJusqua (const std::function<bool()>& condition, int delaiMs = 5000);
void pomper (int ms);

// A listener on 127.0.0.1 standing in for a leader.
std::unique_ptr<juce::StreamingSocket> ecouter (int port);
std::unique_ptr<juce::StreamingSocket> accepter (juce::StreamingSocket& ecoute, int delaiMs = 5000);

// Reads exactly n bytes; false on time-out or end of stream.
bool lireExactement (juce::StreamingSocket& s, void* destination, int n, int delaiMs = 5000);

// One whole frame (header included), or none.
std::optional<juce::MemoryBlock> lireTrame (juce::StreamingSocket& s, int delaiMs = 5000);

// The payload of a frame as text.
juce::String chargeTexte (const juce::MemoryBlock& trame);

// True once the peer has closed the stream (reads return 0 or fail).
bool fermeeParLAutre (juce::StreamingSocket& s, int delaiMs = 5000);

bool ecrire (juce::StreamingSocket& s, const void* octets, int n);

// Counts what a host sees of the parameter changes.
struct Gestes : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { ++valeurs; dernier = i; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++debuts; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++fins; }

    int debuts = 0, valeurs = 0, fins = 0, dernier = -1;
};
bool ecrire (juce::StreamingSocket& s, const juce::MemoryBlock& bloc);
} // namespace aide
