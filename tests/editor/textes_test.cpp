/*
 * Checks the small helpers that the editor draws with: number formatting, fonts, the point on a
 * circle and the knob. The text tests compare whole strings, so the decimal comma, the sign and
 * the rounding are all fixed by the expected values. The font tests read back the properties of
 * the returned fonts, then check which typefaces the machine offers. The knob tests paint into an
 * off-screen image and sample single pixels.
 */
#include "editor/Dessin.h"
#include "editor/Polices.h"
#include "editor/Textes.h"
#include "tests/commun/SousWine.h"

#include <gtest/gtest.h>

namespace
{
// The three bytes are the UTF-8 form of U+2212, the true minus sign; an expected text written with
// an ASCII hyphen would not match.
const juce::String moins = juce::String::fromUTF8 ("\xe2\x88\x92");

struct CasSigne
{
    double x;
    // Number of decimals kept.
    int n;
    juce::String attendu;
};

TEST (TextesEditeur, Signe)
{
    // The sign follows the rounded value: -0.04 becomes "0,0" without a minus, and 0.4 at no
    // decimals becomes "0" without a plus. The exact tie -2.25 goes away from zero, to 2,3.
    const CasSigne cas[] = {
        { -0.04, 1, "0,0" }, { 0.05, 1, "+0,1" }, { -2.25, 1, moins + "2,3" }, { 3.0, 0, "+3" },
        { -0.0, 1, "0,0" },  { 14.0, 1, "+14,0" }, { -16.0, 0, moins + "16" }, { 0.4, 0, "0" },
    };
    for (const auto& c : cas)
        EXPECT_EQ (texteSigne (c.x, c.n), c.attendu) << c.x << " " << c.n;
}

TEST (TextesEditeur, Nombre)
{
    // Exact ties go to the even digit here, 2.5 to 2 and 3.5 to 4, unlike the signed text above.
    EXPECT_EQ (texteNombre (2.5, 0), "2");
    EXPECT_EQ (texteNombre (3.5, 0), "4");
    EXPECT_EQ (texteNombre (7.0, 1), "7,0");
    EXPECT_EQ (texteNombre (2.1666, 1), "2,2");
}

struct CasTexteGain
{
    bool micro;
    double gain;
    juce::String attendu;
};

TEST (TextesEditeur, GainEntree)
{
    // Only the line gain carries a sign; both gains are rounded to whole numbers.
    const CasTexteGain cas[] = {
        { false, -10.0, "LINE " + moins + "10" }, { false, 0.4, "LINE 0" }, { false, 5.0, "LINE +5" },
        { true, 40.0, "MIC 40" },                { true, 42.4, "MIC 42" }, { false, -0.4, "LINE 0" },
    };
    for (const auto& c : cas)
        EXPECT_EQ (texteGainEntree (c.micro, c.gain), c.attendu) << c.gain;
}

TEST (TextesEditeur, Pourcent)
{
    EXPECT_EQ (textePourcent (-100.0), "< 0,01 %");
    // Decibels to an amplitude ratio: 10^(-46/20) = 0.00501, so 0,50 %. At -100 dB the ratio is
    // 0.001 %, under the smallest value shown.
    EXPECT_EQ (textePourcent (-46.0), "0,50 %");
    EXPECT_EQ (textePourcent (0.0), "100,0 %");
    EXPECT_EQ (textePourcent (-20.0), "10,0 %");
}

TEST (TextesEditeur, Tableau)
{
    const auto t = tableauDeTextes ({ "OFF", "50", "80", "160", "300" });
    ASSERT_EQ (t.size(), 5);
    EXPECT_EQ (t.joinIntoString (" "), "OFF 50 80 160 300");
    // A null entry becomes an empty string and keeps its place, so the later indices don't shift.
    EXPECT_EQ (tableauDeTextes ({ nullptr, "\xc3\x98 PHASE" })[1], juce::String::fromUTF8 ("\xc3\x98 PHASE"));
    EXPECT_EQ (tableauDeTextes ({ nullptr })[0], "");
}

TEST (PolicesEditeur, FacesEtStyles)
{
    const auto p = police (11.5f, juce::Font::plain);
    EXPECT_EQ (p.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (p.getHeight(), 11.5f);
    EXPECT_FALSE (p.isBold());

    const auto m = policeMono (11.0f, juce::Font::bold);
    EXPECT_EQ (m.getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    EXPECT_TRUE (m.isBold());

    const auto g = policeGrasse (10.0f);
    EXPECT_TRUE (g.isBold());
    EXPECT_FLOAT_EQ (g.getExtraKerningFactor(), 0.14f);
    EXPECT_EQ (g.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
}

// The reference pictures and the colours of text that the tests check were
// drawn with fonts-dejavu-core's faces: the tests see those alone, whatever
// else the machine has (on Linux the framework's font folders, under Wine what
// fontconfig offers).
TEST (PolicesEditeur, LesEssaisNeVoientQueDejaVuCore)
{
    const bool windows = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    if (windows && ! sousWine())
        GTEST_SKIP() << "Windows draws with faces of its own";

    auto familles = juce::Font::findAllTypefaceNames();
    // The names are compared as one joined string, so their order must not depend on the
    // enumeration.
    familles.sort (false);
    EXPECT_EQ (familles.joinIntoString (", ").toStdString(), "DejaVu Sans, DejaVu Sans Mono, DejaVu Serif");
}

TEST (DessinEditeur, PointSurCercle)
{
    const juce::Point<float> c (10.0f, 20.0f);
    // Angle 0 points up and angles grow clockwise; y grows downwards, hence 20 - 5 = 15.
    const auto haut = pointSurCercle (c, 0.0f, 5.0f);
    EXPECT_NEAR (haut.x, 10.0f, 1e-5f);
    EXPECT_NEAR (haut.y, 15.0f, 1e-5f);
    const auto droite = pointSurCercle (c, juce::MathConstants<float>::halfPi, 5.0f);
    EXPECT_NEAR (droite.x, 15.0f, 1e-5f);
    EXPECT_NEAR (droite.y, 20.0f, 1e-5f);
}

juce::Image boutonSeul (float r, float angle, bool rouge, bool survol)
{
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    dessinerBouton (g, { 50.0f, 50.0f }, r, angle, rouge, survol);
    return image;
}

// The pointer's colour stands on its line, halfway out; the body's gradient
// runs from the lighter top-left to the body's dark colour.
TEST (DessinEditeur, BoutonAiguilleEtCorps)
{
    const auto rouge = boutonSeul (34.0f, 0.0f, true, false);
    EXPECT_EQ (rouge.getPixelAt (50, 50 - 20).getARGB(), 0xfffff6eeu);
    const auto gris = boutonSeul (19.0f, juce::MathConstants<float>::halfPi, false, false);
    EXPECT_EQ (gris.getPixelAt (50 + 12, 50).getARGB(), 0xff15171au);

    // Under the mouse only the highlight brightens.
    const auto survole = boutonSeul (34.0f, 0.0f, true, true);
    const auto pointReflet = juce::Point<int> (50 - 5, 50 - 12);
    EXPECT_GT (survole.getPixelAt (pointReflet.x, pointReflet.y).getBrightness(),
               rouge.getPixelAt (pointReflet.x, pointReflet.y).getBrightness());
    // 37 px below the centre, 3 px beyond the radius of 34: hovering must leave this pixel
    // unchanged.
    EXPECT_EQ (survole.getPixelAt (50, 84 + 3).getARGB(), rouge.getPixelAt (50, 84 + 3).getARGB());
}
} // namespace
