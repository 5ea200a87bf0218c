#include "processor/ConsoleProcessor.h"

void ConsoleProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto etat = parametres.copyState();
    if (const auto xml = etat.createXml())
        copyXmlToBinary (*xml, destination);
}

void ConsoleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml != nullptr && xml->hasTagName (parametres.state.getType()))
        parametres.replaceState (juce::ValueTree::fromXml (*xml));
}
