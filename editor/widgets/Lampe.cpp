#include "editor/widgets/Lampe.h"

juce::Colour lampeEteinte (juce::Colour couleur)
{
    // 0.3125 is 5/16: the integer product is the truncated one.
    const auto terne = [] (juce::uint8 c) { return (juce::uint8) ((int) c * 5 / 16); };
    return juce::Colour (terne (couleur.getRed()), terne (couleur.getGreen()), terne (couleur.getBlue()),
                         couleur.getAlpha());
}
