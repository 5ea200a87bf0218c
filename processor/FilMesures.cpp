#include "processor/FilMesures.h"

ConsoleProcessor::FilMesures::FilMesures (ConsoleProcessor& p)
    : juce::Thread ("Wyx mesures"), processeur (&p)
{
}

ConsoleProcessor::FilMesures::~FilMesures() = default;

void ConsoleProcessor::FilMesures::run()
{
    while (! threadShouldExit())
        wait (300);
}
