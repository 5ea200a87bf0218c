#include <juce_audio_processors/juce_audio_processors.h>

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    return 0;
}
