#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's and the maker's marks. The outlines are parsed once for the
// process; drawing copies and transforms them.
struct CheminsLogo
{
    CheminsLogo();

    // Icon design units: nine rounded bars standing on y = 90, from x 4.5
    // to 95.5; the icon's box is y 10 to 90.
    juce::Path icone;
    // The short bar floating above the fourth one.
    juce::Path segment;
    // The product name in font units: baseline y = 0, cap height 750,
    // outlines from x 12 to 2354 and from y -766 to +16.
    juce::Path texte;
};

const CheminsLogo& cheminsLogo();

// The icon and the product name, the icon's left edge at position.x and the
// whole centred on position.y; returns the area covered.
juce::Rectangle<float> dessinerLogo (juce::Graphics& g, juce::Point<float> position, float hauteur,
                                     juce::Colour couleurTexte, float opacite,
                                     juce::Colour couleurA, juce::Colour couleurB);

// The bars and the segment under `transformation` (from icon design units),
// in a gradient from A (bottom left) to B (top right).
void dessinerIcone (juce::Graphics& g, const juce::AffineTransform& transformation, float opacite,
                    juce::Colour couleurA, juce::Colour couleurB);

// Where the badge's square body and its black face sit in an area.
struct GeometrieBadge
{
    juce::Rectangle<float> corps;
    float rayon;
    juce::Rectangle<float> face;
    float rayonFace;
};

GeometrieBadge geometrieBadge (juce::Rectangle<float> zone);

// The maker's tile with its white chevron, centred in the area; `niveau`
// sets the strength of the shadow under it (none at 0 or below).
void dessinerBadge (juce::Graphics& g, juce::Rectangle<float> zone, float niveau);

// The chevron and its dot, filling the central 74 % of the area's square.
juce::Path cheminChevron (juce::Rectangle<float> zone);

// The maker's wordmark "MORVANE" centred on the point.
void dessinerSignature (juce::Graphics& g, juce::Point<float> centre, float taille, juce::Colour couleur);
