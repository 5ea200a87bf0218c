/*
 * Reduces a wheel movement to a direction and darkens a colour for an unlit lamp, from the
 * arguments alone.
 */
#include "editor/widgets/Commun.h"

#include <cmath>

namespace facade
{
int sensMolette (const juce::MouseWheelDetails& molette)
{
    const float d = std::abs (molette.deltaY) > std::abs (molette.deltaX) ? molette.deltaY : -molette.deltaX;
    if (std::abs (d) < 0.01f)
        return 0;
    return d > 0.0f ? 1 : -1;
}

juce::Colour lampeEteinte (juce::Colour couleur)
{
    // Integer division drops the remainder: 224 gives 1120 / 16 = 70.
    const auto terne = [] (juce::uint8 c) { return (juce::uint8) ((int) c * 5 / 16); };
    return juce::Colour (terne (couleur.getRed()), terne (couleur.getGreen()), terne (couleur.getBlue()),
                         couleur.getAlpha());
}
} // namespace facade
