// The display painted offscreen in both palettes at fixed states, with its
// colours checked where they are fixed and the whole picture compared with
// its reference.

#include "tests/editor/widgets/EssaiEcran.h"

#include "editor/theme/Palette.h"
#include "tests/commun/RenduReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// Puts the shared palette back to dark whatever the test did.
struct PaletteEssai
{
    explicit PaletteEssai (const Palette& palette) { choisirPalette (palette); }
    ~PaletteEssai() { choisirPalette (paletteSombre); }
};

// What a pixel becomes when `couleur` is painted over `fond` with full
// coverage, with the framework's own blending.
juce::Colour composer (juce::Colour fond, juce::Colour couleur)
{
    auto pixel = fond.getPixelARGB();
    pixel.blend (couleur.getPixelARGB());
    pixel.unpremultiply();
    return juce::Colour (pixel.getRed(), pixel.getGreen(), pixel.getBlue(), pixel.getAlpha());
}

void reglerFort (BancEcran& b)
{
    b.regler ("passeHaut", 1.0f);     // 50 Hz
    b.regler ("freqGrave", 3.0f);     // 220 Hz
    b.regler ("gainGrave", 16.0f);
    b.regler ("freqMedium", 3.0f);    // 3.2 kHz
    b.regler ("gainMedium", -18.0f);
    b.regler ("gainAigu", 16.0f);
}

struct Etat
{
    const char* nom;
    std::function<void (BancEcran&)> amener;
};

const Etat etats[] = {
    { "repos", [] (BancEcran& b) { b.tic (false); } },
    { "eq-hors", [] (BancEcran& b) { reglerFort (b); b.regler ("eq", 0.0f); b.tic (false); } },
    { "fort", [] (BancEcran& b) { reglerFort (b); b.tic (false); } },
    // A sine at 0 VU for two seconds, then a sample at 0.95 in the last tick.
    { "sinus", [] (BancEcran& b) {
          b.sinus (BancEcran::amplitudeRms (-18.0), 1000.0);
          b.tics (60);
          const auto sinus = b.signal;
          const long pic = b.echantillon + 800;
          b.signal = [sinus, pic] (long n) { return n == pic ? 0.95f : sinus (n); };
          b.tic();
      } },
};

struct Palettes
{
    const char* nom;
    const Palette& palette;
};

const Palettes palettes[] = { { "sombre", paletteSombre }, { "claire", paletteClaire } };

// Points in the editor's 388 x 528 display.
constexpr int xFond = 380;                  // right of the curve area: background only
constexpr int x100 = 118, x200 = 152, x1k = 230, x10k = 342;
constexpr int yGrille = 96;                 // a quarter down the curve area, between level lines
constexpr int y0Db = 165;
constexpr int x15k = 362;                   // where a +16 dB HIGH lifts the curve far above 0 dB
constexpr int x120 = 127, yAire = 130;      // under the LOW boost, inside the curve's fill
const juce::Point<int> lampes[2] = { { 172, 435 }, { 360, 435 } };
const juce::Point<int> boitiers[2] = { { 14, 398 }, { 202, 398 } };

TEST (EcranRendu, EtatsFixesDansLesDeuxPalettes)
{
    for (const auto& pal : palettes)
        for (const auto& etat : etats)
        {
            BancEcran b;   // the editor applies the system's palette: choose ours after it
            const PaletteEssai choix (pal.palette);
            const auto& P = pal.palette;
            const juce::String nom = juce::String ("ecran-") + etat.nom + "-" + pal.nom;
            SCOPED_TRACE (nom);
            etat.amener (b);
            const auto image = rendreComposant (*b.ecran);
            ASSERT_EQ (image.getWidth(), 388);
            ASSERT_EQ (image.getHeight(), 528);
            const auto fond = [&] (int y) { return image.getPixelAt (xFond, y); };

            // Background gradient ends. Two rows down from the top the gradient
            // has moved by a tenth of a level, which the framework's blending
            // truncates to one.
            const auto haut = image.getPixelAt (194, 2);
            EXPECT_NEAR (haut.getRed(), P.ecranHaut.getRed(), 1);
            EXPECT_NEAR (haut.getGreen(), P.ecranHaut.getGreen(), 1);
            EXPECT_NEAR (haut.getBlue(), P.ecranHaut.getBlue(), 1);
            EXPECT_EQ (image.getPixelAt (194, 525), P.ecranBas);

            // Frequency grid where nothing else lies.
            if (juce::String (etat.nom) == "repos")
            {
                for (int x : { x100, x1k, x10k })
                    EXPECT_EQ (image.getPixelAt (x, yGrille), composer (fond (yGrille), P.grilleForte)) << x;
                EXPECT_EQ (image.getPixelAt (x200, yGrille), composer (fond (yGrille), P.grille));
            }

            // The 0 dB line beside a boost, and the curve's fill under it: fainter
            // while the EQ is out.
            if (juce::String (etat.nom) == "fort" || juce::String (etat.nom) == "eq-hors")
            {
                EXPECT_EQ (image.getPixelAt (x15k, y0Db), composer (fond (y0Db), P.grilleForte));
                const bool eq = juce::String (etat.nom) == "fort";
                EXPECT_EQ (image.getPixelAt (x120, yAire),
                           composer (fond (yAire), P.accent.withAlpha ((juce::uint8) (eq ? 0x21 : 0x0c))));
            }

            if (juce::String (etat.nom) == "sinus")
            {
                EXPECT_GT (b.ecran->maintienCrete[0], 0);
                EXPECT_NEAR (b.ecran->aiguille[0], 0.708, 0.005);
            }

            // The meters look the same in both palettes: black case, lamps dark
            // red when out, red under their glow when lit.
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_EQ (image.getPixelAt (boitiers[k].x, boitiers[k].y), juce::Colour (0xff000000)) << k;
                const juce::Colour rouge (0xffe0483a);
                const auto lampe = b.ecran->maintienCrete[k] > 0 ? composer (rouge, rouge.withAlpha ((juce::uint8) 0x59))
                                                                 : juce::Colour (0xff4a1a14);
                EXPECT_EQ (image.getPixelAt (lampes[k].x, lampes[k].y), lampe) << k;
            }

            verifierRendu (image, nom);
        }
}

// The EQ tag's strongest pixel is a blend of the background towards the
// tag's colour: "EQ IN" in the curve's colour, "EQ OUT" in the switched-off
// red (at alpha 0.9 in the dark palette).
TEST (EcranRendu, CouleurDeLEtiquetteEq)
{
    for (const auto& pal : palettes)
        for (const bool eq : { true, false })
        {
            BancEcran b;
            const PaletteEssai choix (pal.palette);
            SCOPED_TRACE (juce::String (pal.nom) + (eq ? " EQ IN" : " EQ OUT"));
            b.regler ("eq", eq ? 1.0f : 0.0f);
            b.tic (false);
            const auto image = rendreComposant (*b.ecran);
            const auto couleur = eq ? pal.palette.courbe : pal.palette.eteint.withAlpha (pal.palette.sombre ? 0.9f : 1.0f);

            // Tag box (296, 8, 80, 12); the title ends well left of it.
            int meilleur = 0;
            juce::Colour pixel, fond;
            for (int y = 8; y < 20; ++y)
                for (int x = 300; x < 376; ++x)
                {
                    const auto c = image.getPixelAt (x, y), f = image.getPixelAt (xFond, y);
                    const int ecart = std::abs (c.getRed() - f.getRed()) + std::abs (c.getGreen() - f.getGreen())
                                    + std::abs (c.getBlue() - f.getBlue());
                    if (ecart > meilleur)
                    {
                        meilleur = ecart;
                        pixel = c;
                        fond = f;
                    }
                }

            const auto opaque = composer (fond, couleur);
            const int canaux[3][3] = { { pixel.getRed(), fond.getRed(), opaque.getRed() },
                                       { pixel.getGreen(), fond.getGreen(), opaque.getGreen() },
                                       { pixel.getBlue(), fond.getBlue(), opaque.getBlue() } };
            int fort = 0;
            for (int c = 1; c < 3; ++c)
                if (std::abs (canaux[c][2] - canaux[c][1]) > std::abs (canaux[fort][2] - canaux[fort][1]))
                    fort = c;
            const double couverture = (double) (canaux[fort][0] - canaux[fort][1]) / (canaux[fort][2] - canaux[fort][1]);
            EXPECT_GT (couverture, 0.6);
            EXPECT_LE (couverture, 1.0);
            for (const auto& c : canaux)
                EXPECT_NEAR (c[0], c[1] + couverture * (c[2] - c[1]), 2.5);
        }
}

bool memesImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Values beyond what the display can show are painted at its edges: a curve
// beyond 21.6 dB flat at the edge of its range, a spectrum at or below
// -96 dB on the bottom edge, a needle beyond its stops against them.
TEST (EcranDessin, ValeursHorsEchelleAuxBords)
{
    BancEcran b;
    auto& e = *b.ecran;
    b.sinus (0.3, 1000.0);
    b.tics (5);
    const auto image = [&e] { return rendreComposant (e); };

    const struct { float au; float delà; } courbes[] = { { 21.6f, 30.0f }, { -21.6f, -30.0f }, { 21.6f, 1e30f } };
    for (const auto& c : courbes)
    {
        std::fill (e.courbe.begin(), e.courbe.end(), c.au);
        const auto limite = image();
        std::fill (e.courbe.begin(), e.courbe.end(), c.delà);
        EXPECT_TRUE (memesImages (image(), limite)) << c.delà;
    }

    std::fill (e.spectreSortie.begin(), e.spectreSortie.end(), -96.0f);
    std::fill (e.spectreEntree.begin(), e.spectreEntree.end(), -96.0f);
    const auto plancher = image();
    std::fill (e.spectreSortie.begin(), e.spectreSortie.end(), -150.0f);
    std::fill (e.spectreEntree.begin(), e.spectreEntree.end(), -1000.0f);
    EXPECT_TRUE (memesImages (image(), plancher));

    const struct { double butee; double delà; } aiguilles[] = { { 1.12, 5.0 }, { -0.02, -3.0 } };
    for (const auto& c : aiguilles)
    {
        e.aiguille[0] = e.aiguille[1] = c.butee;
        const auto limite = image();
        e.aiguille[0] = e.aiguille[1] = c.delà;
        EXPECT_TRUE (memesImages (image(), limite)) << c.delà;
    }
}

struct ReperesAttendus
{
    const char* nom;
    std::function<void (Reglages&)> reglage;
    std::vector<const char*> noms;
    std::vector<bool> actifs;
    std::vector<bool> dessous;
};

// The band markers shown, lit and labelled by the settings: no HP while the
// high-pass is off, a band lit only beyond 0.4 dB, the label under a ring
// at least 10 px above 0 dB, and markers less than 34 px apart (HP and LOW
// here) labelled on opposite sides.
TEST (EcranReperes, SelonLesReglages)
{
    const ReperesAttendus cas[] = {
        { "repos", [] (Reglages&) {}, { "LOW", "MID", "HIGH" }, { false, false, false }, { false, false, false } },
        { "gains juste sous le seuil", [] (Reglages& r) { r.gainGrave = 0.4f; r.gainMedium = -0.4f; r.gainAigu = 0.4f; },
          { "LOW", "MID", "HIGH" }, { false, false, false }, { false, false, false } },
        { "gains au-delà", [] (Reglages& r) { r.gainGrave = 16.0f; r.gainMedium = -18.0f; r.gainAigu = 0.5f; },
          { "LOW", "MID", "HIGH" }, { true, true, true }, { true, false, false } },
        { "passe-haut 80 Hz, 15 px from LOW", [] (Reglages& r) { r.passeHaut = 2; }, { "HP", "LOW", "MID", "HIGH" },
          { true, false, false, false }, { false, true, false, false } },
        { "LOW left of HP", [] (Reglages& r) { r.passeHaut = 1; r.freqGrave = 0; r.gainGrave = 12.0f; },
          { "HP", "LOW", "MID", "HIGH" }, { true, true, false, false }, { false, true, false, false } },
    };
    for (const auto& c : cas)
    {
        BancEcran b;
        const PaletteEssai choix (paletteSombre);
        auto& e = *b.ecran;
        c.reglage (e.reglages);
        e.calculerCourbe();
        const auto reperes = e.reperes();
        ASSERT_EQ (reperes.size(), c.noms.size()) << c.nom;
        for (size_t i = 0; i < reperes.size(); ++i)
        {
            SCOPED_TRACE (std::string (c.nom) + ", " + c.noms[i]);
            EXPECT_EQ (reperes[i].nom, c.noms[i]);
            // Unlit rings: the discreet text colour made fully opaque.
            EXPECT_EQ (reperes[i].couleur.getARGB(), c.actifs[i] ? 0xffeceab4u : 0xffeceff1u);
            EXPECT_EQ (reperes[i].dessous, c.dessous[i]);
            EXPECT_EQ (reperes[i].centre.y, e.zoneCourbe.getCentreY()
                                                - juce::jlimit (-1.08f, 1.08f, e.courbe[(size_t) juce::roundToInt (reperes[i].centre.x - 40.0f)] / 20.0f)
                                                      * 137.0f);
        }
    }
}

// With the EQ out every marker is drawn dim, lit or not: the discreet text
// colour at alpha byte 0x59.
TEST (EcranReperes, EqHorsToutEstDiscret)
{
    for (const auto& pal : palettes)
    {
        BancEcran b;
        const PaletteEssai choix (pal.palette);
        auto& e = *b.ecran;
        e.reglages.passeHaut = 3;
        e.reglages.gainGrave = 8.0f;
        e.reglages.gainAigu = -5.0f;
        e.reglages.eq = false;
        e.calculerCourbe();
        for (const auto& repere : e.reperes())
            EXPECT_EQ (repere.couleur, pal.palette.texteDiscret.withAlpha ((juce::uint8) 0x59)) << pal.nom << " " << repere.nom;
    }
}
struct EtapeCouche
{
    const char* nom;
    const Palette& palette;
    bool eq, autoGain;
};

// The fixed layer is kept from one paint to the next: after each switch of
// palette, of the EQ or of Auto Gain, the display that painted all the steps
// before shows the same pixels as a new one painting that state first.
TEST (EcranCouche, SuitLaPaletteEtLesBascules)
{
    const EtapeCouche etapes[] = {
        { "sombre", paletteSombre, true, true },
        { "claire", paletteClaire, true, true },
        { "claire, EQ hors", paletteClaire, false, true },
        { "claire, EQ hors, Auto Gain éteint", paletteClaire, false, false },
        { "sombre, EQ hors, Auto Gain éteint", paletteSombre, false, false },
        { "sombre, Auto Gain éteint", paletteSombre, true, false },
        { "sombre encore", paletteSombre, true, true },
    };
    const auto amener = [] (BancEcran& b, const EtapeCouche& etape) {
        b.regler ("eq", etape.eq ? 1.0f : 0.0f);
        b.regler ("autoGain", etape.autoGain ? 1.0f : 0.0f);
        b.tic (false);
    };

    BancEcran suivi;
    reglerFort (suivi);
    for (const auto& etape : etapes)
    {
        SCOPED_TRACE (etape.nom);
        BancEcran neuf;
        reglerFort (neuf);
        amener (neuf, etape);
        amener (suivi, etape);
        const PaletteEssai choix (etape.palette);
        EXPECT_TRUE (memesImages (rendreComposant (*suivi.ecran), rendreComposant (*neuf.ecran)));
    }
}

// At each pixel scale the fixed layer is drawn at that scale: the display
// painted through it equals both layers drawn straight into a picture of
// that scale, text as sharp, also back at a scale it had before.
TEST (EcranCouche, SuitLEchelleDesPixels)
{
    BancEcran b;
    const PaletteEssai choix (paletteSombre);
    // Needles up, spectra risen, a lamp lit.
    std::find_if (std::begin (etats), std::end (etats), [] (const Etat& etat) { return juce::String (etat.nom) == "sinus"; })
        ->amener (b);
    auto& e = *b.ecran;
    for (const float echelle : { 1.0f, 2.0f, 1.5f, 1.0f })
    {
        SCOPED_TRACE (echelle);
        const auto rendu = e.createComponentSnapshot (e.getLocalBounds(), true, echelle);
        juce::Image direct (juce::Image::ARGB, rendu.getWidth(), rendu.getHeight(), true);
        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (echelle));
            e.dessinerCoucheFixe (g);
            e.dessinerCoucheMobile (g);
        }
        ASSERT_EQ (rendu.getWidth(), juce::roundToInt (388.0f * echelle));
        EXPECT_TRUE (memesImages (rendu, direct));
    }
}
} // namespace
