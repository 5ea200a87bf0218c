/*
 * Compares a rendered picture with a stored PNG of the same name, pixel by pixel. Two limits
 * decide: tolerance is how far a pixel may stray, and partMax the share of pixels that may stray
 * further. A picture over the limit fails the test and leaves its render and a difference image in
 * the failures folder. With WYX_RECRIRE_RENDUS set, the render becomes the new reference instead.
 */
#include "tests/commun/RenduReference.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File dossierReferences()
{
    return juce::File (WYX_RENDUS_REFERENCES);
}

juce::File dossierEchecs()
{
    return juce::File (WYX_RENDUS_ECHECS);
}

bool ecrirePng (const juce::Image& image, const juce::File& fichier)
{
    fichier.getParentDirectory().createDirectory();
    // A JUCE file stream appends to an existing file, so the old picture is deleted or the new one
    // would follow its bytes.
    fichier.deleteFile();
    juce::FileOutputStream flux (fichier);
    juce::PNGImageFormat png;
    return flux.openedOk() && png.writeImageToStream (image, flux);
}

// Takes the worst channel, not the sum: differences of 3, 8 and 0 give 8.
int ecartMax (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}
} // namespace

// Call it before JUCE first looks for fonts, as a later change of the path would come too late.
void fixerPolicesDesRendus()
{
#if ! defined (_WIN32)
    ::setenv ("JUCE_FONT_PATH", WYX_POLICES_ESSAI, 1);
#endif
}

juce::Image rendreComposant (juce::Component& c)
{
    // A scale of 1 gives one image pixel per component pixel, which the size checks against the
    // reference rely on.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

void verifierRendu (const juce::Image& rendu, const juce::String& nom, int tolerance, double partMax)
{
#if defined (_WIN32)
    // The pictures hold Linux's text, rasterised by FreeType from the DejaVu
    // faces; Windows draws text through GDI with faces of its own, which
    // moves every glyph's pixels. The checks around the render still run.
    GTEST_SKIP() << nom << ": the reference pictures hold Linux's text (FreeType, DejaVu); Windows draws text through GDI";
#endif
    const auto reference = dossierReferences().getChildFile (nom + ".png");
    // Only the variable's presence counts, so even a value of 0 rewrites the references.
    if (std::getenv ("WYX_RECRIRE_RENDUS") != nullptr)
    {
        EXPECT_TRUE (ecrirePng (rendu, reference)) << reference.getFullPathName();
        return;
    }

    const auto attendu = juce::ImageFileFormat::loadFrom (reference);
    // A failed ASSERT leaves this function only; the calling test carries on.
    ASSERT_TRUE (attendu.isValid()) << "no reference picture " << reference.getFullPathName()
                                    << "; tools/rendus.sh writes it";
    ASSERT_EQ (attendu.getWidth(), rendu.getWidth()) << nom;
    ASSERT_EQ (attendu.getHeight(), rendu.getHeight()) << nom;

    // Starts fully transparent, so pixels that match stay clear in the difference image.
    juce::Image difference (juce::Image::ARGB, rendu.getWidth(), rendu.getHeight(), true);
    int hors = 0, pire = 0;
    for (int y = 0; y < rendu.getHeight(); ++y)
        for (int x = 0; x < rendu.getWidth(); ++x)
        {
            const int e = ecartMax (rendu.getPixelAt (x, y), attendu.getPixelAt (x, y));
            pire = std::max (pire, e);
            if (e > tolerance)
            {
                ++hors;
                difference.setPixelAt (x, y, juce::Colours::red);
            }
            else if (e > 0)
            {
                // Reached only when e is between 1 and tolerance, so the division is never by
                // zero. With a tolerance of 4, a gap of 1 gives a grey of 0.25.
                difference.setPixelAt (x, y, juce::Colour::greyLevel ((float) e / (float) tolerance).withAlpha (0.5f));
            }
        }

    const double part = (double) hors / (double) (rendu.getWidth() * rendu.getHeight());
    // A share equal to partMax still passes: on 720 x 800 pixels, 0.001 allows 576 of them. With
    // 0, a single pixel fails.
    if (part > partMax)
    {
        ecrirePng (rendu, dossierEchecs().getChildFile (nom + ".png"));
        ecrirePng (difference, dossierEchecs().getChildFile (nom + "-difference.png"));
        ADD_FAILURE() << nom << ": " << hors << " pixels differ by more than " << tolerance
                      << " (largest " << pire << "); render and difference in "
                      << dossierEchecs().getFullPathName();
    }
}
