#include "editor/ConsoleEditor.h"
#include "editor/Statut.h"
#include "editor/theme/Palette.h"
#include "processor/ConsoleProcessor.h"
#include "processor/Textes.h"
#include "tests/commun/PlanEditeur.h"
#include "tests/commun/RenduReference.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;
using EtatAuto = morvane::autoreglage::Auto::Etat;

// The colour a fully covered pixel takes when `c` is painted over `fond`.
juce::Colour sur (juce::Colour fond, juce::Colour c)
{
    return fond.overlaidWith (c);
}

int ecart (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

#define EXPECT_COULEUR(obtenue, attendue, tolerance)                                                  \
    EXPECT_LE (ecart ((obtenue), (attendue)), (tolerance))                                              \
        << std::hex << (obtenue).getARGB() << " au lieu de " << (attendue).getARGB()

// The pixel of the zone farthest from the background: inside a text, a
// pixel the glyphs cover whole.
juce::Colour pixelExtreme (const juce::Image& image, R zone, juce::Colour fond)
{
    juce::Colour meilleur = fond;
    for (int y = zone.getY(); y < zone.getBottom(); ++y)
        for (int x = zone.getX(); x < zone.getRight(); ++x)
            if (ecart (image.getPixelAt (x, y), fond) > ecart (meilleur, fond))
                meilleur = image.getPixelAt (x, y);
    return meilleur;
}

// Bounds of the pixels that differ between two renders of the same size.
R zoneDifferente (const juce::Image& a, const juce::Image& b)
{
    R zone;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                zone = zone.isEmpty() ? R (x, y, 1, 1) : zone.getUnion (R (x, y, 1, 1));
    return zone;
}

// Pixels of the zone farther than `seuil` from the background.
int encre (const juce::Image& image, R zone, juce::Colour fond, int seuil)
{
    int n = 0;
    for (int y = zone.getY(); y < zone.getBottom(); ++y)
        for (int x = zone.getX(); x < zone.getRight(); ++x)
            n += ecart (image.getPixelAt (x, y), fond) > seuil ? 1 : 0;
    return n;
}

class PeintureEditeur : public testing::Test
{
protected:
    PeintureEditeur() { p.membre.stopThread (3000); }
    ~PeintureEditeur() override { e.appliquerTheme (morvane::theme::estSombre()); }

    // The state of the automatic setting as the status box shows it after
    // a tick.
    void statut (int etat, const juce::String& texte)
    {
        p.autoReglage.etat.store (etat);
        {
            const std::lock_guard<std::mutex> garde (p.autoReglage.verrou);
            p.autoReglage.texte = texte;
        }
        e.timerCallback();
    }

    juce::Image rendu (bool sombre)
    {
        e.appliquerTheme (sombre);
        return rendreComposant (e);
    }

    // What the editor paints itself, without its children.
    juce::Image peinture()
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        e.paint (g);
        return image;
    }

    ConsoleProcessor p;
    ConsoleEditor e { p };
};

const R zoneTexteStatut { 320, 624, 360, 66 };
const R zoneLigneStatut { 320, 698, 360, 30 };

TEST_F (PeintureEditeur, CouleursFixees)
{
    for (const bool sombre : { false, true })
    {
        SCOPED_TRACE (sombre ? "sombre" : "claire");
        const auto image = rendu (sombre);
        const Palette& pal = sombre ? paletteSombre : paletteClaire;

        // Page, status box, faceplate and its shadow.
        for (const auto& point : plan::pointsFixes)
            EXPECT_COULEUR (image.getPixelAt (point.x, point.y), point.couleur (pal), point.tolerance)
                << std::dec << " (" << point.quoi << " at " << point.x << ", " << point.y << ")";

        // Grooves: black then white lines across the panel, at 84/85.
        const auto face = image.getPixelAt (150, 83);
        EXPECT_LT (image.getPixelAt (150, 84).getBrightness(), face.getBrightness());
        EXPECT_GT (image.getPixelAt (150, 85).getBrightness(), face.getBrightness());
        // They run from x = 36 to 284 only.
        EXPECT_COULEUR (image.getPixelAt (35, 84), image.getPixelAt (35, 86), 1);
        EXPECT_COULEUR (image.getPixelAt (284, 84), image.getPixelAt (284, 86), 1);
        EXPECT_GT (ecart (image.getPixelAt (283, 84), image.getPixelAt (283, 86)), 5);

        // The cheeks: wood, darker on the inner edge line.
        EXPECT_LT (image.getPixelAt (13, 400).getBrightness(), image.getPixelAt (12, 400).getBrightness());
        EXPECT_LT (image.getPixelAt (706, 400).getBrightness(), image.getPixelAt (707, 400).getBrightness());
        EXPECT_GT (image.getPixelAt (0, 400).getRed(), image.getPixelAt (0, 400).getBlue());

        // Texts whose glyphs surely cover whole pixels: the ivory captions,
        // the status box's caption, help text and status line.
        EXPECT_EQ (pixelExtreme (image, { 38, 92, 60, 13 }, juce::Colour (0xff5d6874)), juce::Colour (0xfff3f1ea));
        EXPECT_COULEUR (pixelExtreme (image, { 320, 606, 60, 14 }, pal.fondEncadre), pal.titreStatut, 2);
        EXPECT_COULEUR (pixelExtreme (image, zoneTexteStatut, pal.fondEncadre), sur (pal.fondEncadre, pal.texteDiscret), 2);
        // The plain lines of 10 and 11.5 px cover hardly any pixel whole.
        EXPECT_COULEUR (pixelExtreme (image, zoneLigneStatut, pal.fondEncadre), sur (pal.fondEncadre, pal.texteDiscret), 8);
        EXPECT_COULEUR (pixelExtreme (image, { 117, 10, 371, 38 }, pal.fond), sur (pal.fond, pal.texteDiscret), 8);

        // The tooltips follow the mode: the framework's dark scheme, or the
        // light palette's three colours.
        const juce::LookAndFeel_V4 schemaSombre (juce::LookAndFeel_V4::getDarkColourScheme());
        const std::pair<int, juce::Colour> bulles[] = { { juce::TooltipWindow::backgroundColourId, pal.infobulleFond },
                                                        { juce::TooltipWindow::textColourId, pal.infobulleTexte },
                                                        { juce::TooltipWindow::outlineColourId, pal.infobulleBord } };
        for (const auto& [id, claire] : bulles)
            EXPECT_EQ (e.infobulles.getLookAndFeel().findColour (id), sombre ? schemaSombre.findColour (id) : claire);
    }
}

TEST_F (PeintureEditeur, GrainJusquAuxCoinsCarres)
{
    // The first row of grain, at y = 57, reaches x = 26 outside the rounded
    // face: the page's colour under the generator's first draw.
    juce::Random aleatoire (5);
    const bool blanc = aleatoire.nextBool();
    const auto grain = (blanc ? juce::Colours::white : juce::Colours::black)
                           .withAlpha (0.012f + 0.012f * aleatoire.nextFloat());
    for (const bool sombre : { false, true })
    {
        const auto image = rendu (sombre);
        const auto fond = (sombre ? paletteSombre : paletteClaire).fond;
        EXPECT_COULEUR (image.getPixelAt (26, 57), sur (fond, grain), 1);
        EXPECT_EQ (image.getPixelAt (25, 57), fond);
    }
}

TEST_F (PeintureEditeur, ChaquePeintureIdentique)
{
    const auto a = rendu (true);
    const auto b = rendreComposant (e);
    EXPECT_TRUE (zoneDifferente (a, b).isEmpty());

    ConsoleEditor autre (p);
    autre.appliquerTheme (true);
    EXPECT_TRUE (zoneDifferente (a, rendreComposant (autre)).isEmpty());
}

// A window repaints the areas asked for by painting the whole editor clipped
// to them: whatever reaches into such an area is there as in a full paint,
// also the grain wandering out of a cheek and the panel's shadow. (Where an
// area's edge cuts a smoothed edge, the framework's clipping may round the
// pixel one level apart.)
TEST_F (PeintureEditeur, ZoneRepeinteCommeDansLaPeintureComplete)
{
    const auto complete = rendu (true);
    const R zones[] = { e.zoneEcran, e.zoneStatut, e.zoneEntete, { 214, 106, 86, 114 }, { 14, 0, 4, 800 },
                        { 702, 0, 4, 800 }, { 20, 730, 280, 14 }, { 100, 300, 420, 40 } };
    for (const auto& zone : zones)
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        {
            juce::Graphics g (image);
            g.reduceClipRegion (zone);
            e.paintEntireComponent (g, true);
        }
        int differents = 0;
        for (int y = zone.getY(); y < zone.getBottom(); ++y)
            for (int x = zone.getX(); x < zone.getRight(); ++x)
                differents += ecart (image.getPixelAt (x, y), complete.getPixelAt (x, y)) > 1 ? 1 : 0;
        EXPECT_EQ (differents, 0) << zone.toString();
    }
}

TEST_F (PeintureEditeur, LogoDansSonRectangle)
{
    // The logo at (26, 29), height 15, covers (26, 17.75, 77.68, 22.5); the
    // product line starts at x = 117, the cheek's grain reaches x = 17.
    const auto image = rendu (false);
    const auto fond = paletteClaire.fond;
    R logo;
    for (int y = 10; y < 48; ++y)
        for (int x = 18; x < 117; ++x)
            if (image.getPixelAt (x, y) != fond)
                logo = logo.isEmpty() ? R (x, y, 1, 1) : logo.getUnion (R (x, y, 1, 1));
    EXPECT_TRUE (R (26, 17, 78, 24).contains (logo)) << logo.toString();
    EXPECT_EQ (logo.getX(), 26);
    EXPECT_GE (logo.getRight(), 102);

    // The product name is drawn from its own outlines, not from a font: its
    // strokes (2.2 px at this height) cover whole pixels in the name's
    // colour. The icon's bars take the gradient between the two colours.
    for (const bool sombre : { false, true })
    {
        const auto image = rendu (sombre);
        const Palette& pal = sombre ? paletteSombre : paletteClaire;
        EXPECT_EQ (pixelExtreme (image, { 57, 17, 47, 24 }, pal.fond), pal.logoNom);
        const auto barre = pixelExtreme (image, { 26, 17, 26, 24 }, pal.fond);
        const auto debut = pal.logoDebut, fin = pal.logoFin;
        for (auto [canal, a, b] : { std::tuple { barre.getRed(), debut.getRed(), fin.getRed() },
                                    std::tuple { barre.getGreen(), debut.getGreen(), fin.getGreen() },
                                    std::tuple { barre.getBlue(), debut.getBlue(), fin.getBlue() } })
        {
            EXPECT_GE (canal + 1, std::min (a, b));
            EXPECT_LE (canal, std::max (a, b) + 1);
        }
    }
}

TEST_F (PeintureEditeur, TexteDuStatutSelonLEtat)
{
    e.appliquerTheme (false);
    const auto& pal = paletteClaire;
    const auto texte = texteUtf8 ("Auto : j'écoute ta piste…");

    struct Cas
    {
        int etat;
        bool avecTexte;
        juce::Colour couleur;
        bool gras;
    };
    const Cas cas[] = {
        { EtatAuto::repos, false, pal.texteDiscret, false },
        { EtatAuto::ecoute, true, pal.texte, true },
        { EtatAuto::applique, true, pal.texte, true },
        { EtatAuto::echec, true, pal.alerte, false },
        { EtatAuto::echec, false, pal.alerte, false },
    };

    int encreGras = 0, encreMaigre = 0;
    for (const auto& c : cas)
    {
        SCOPED_TRACE (c.etat);
        statut (c.etat, c.avecTexte ? texte : juce::String());
        const auto image = rendreComposant (e);
        EXPECT_COULEUR (pixelExtreme (image, zoneTexteStatut, pal.fondEncadre), c.couleur, 2);
        if (c.avecTexte)
            (c.gras ? encreGras : encreMaigre) = encre (image, zoneTexteStatut, pal.fondEncadre, 128);
    }
    // The same text is heavier in bold.
    EXPECT_GT (encreGras, encreMaigre * 6 / 5);
}

TEST_F (PeintureEditeur, TexteLongReplie)
{
    e.appliquerTheme (false);
    statut (EtatAuto::applique, "x");
    const auto court = peinture();
    juce::String long_;
    for (int i = 0; i < 12; ++i)
        long_ << "Voix : grave un peu creux, aigu ouvert. ";
    statut (EtatAuto::applique, long_);
    const auto image = peinture();

    // Only the status text changed, wrapped inside its 360 px and cut at
    // the bottom of its 66 px: the status line below stays as it was.
    const auto zone = zoneDifferente (court, image);
    EXPECT_TRUE (zoneTexteStatut.contains (zone)) << zone.toString();
    EXPECT_GT (zone.getHeight(), 55);
    EXPECT_GT (zone.getWidth(), 300);
}

TEST_F (PeintureEditeur, PousseeDansSaZone)
{
    e.appliquerTheme (true);
    const auto ligne = peinture();
    p.parametres.getParameter ("entree")->setValueNotifyingHost (1.0f);
    const auto micro = peinture();

    // Only the read-out under the selector changes, inside the area the
    // timer repaints for it.
    const auto zone = zoneDifferente (ligne, micro);
    EXPECT_FALSE (zone.isEmpty());
    EXPECT_TRUE (R (218, 204, 78, 11).contains (zone)) << zone.toString();
    EXPECT_TRUE (R (214, 106, 86, 114).contains (zone));
}

TEST_F (PeintureEditeur, SectionsDuPanneau)
{
    // Under the OUTPUT caption there is no sub-caption, under HIGH PASS
    // there is one; the product name is centred on the panel's width.
    const auto image = peinture();
    const auto face = image.getPixelAt (200, 688);
    EXPECT_LE (ecart (pixelExtreme (image, { 38, 682, 90, 11 }, face), face), 8);
    EXPECT_GT (ecart (pixelExtreme (image, { 38, 600, 60, 11 }, image.getPixelAt (200, 606)), face), 60);

    R nom;
    for (int y = 61; y < 79; ++y)
        for (int x = 134; x < 186; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                nom = nom.isEmpty() ? R (x, y, 1, 1) : nom.getUnion (R (x, y, 1, 1));
    ASSERT_FALSE (nom.isEmpty());
    EXPECT_NEAR (nom.getCentreX(), 160, 2);
}

TEST (LecturePoussee, Textes)
{
    const auto moins = juce::String::charToString (0x2212);
    struct Cas
    {
        bool micro;
        float gain;
        juce::String attendu;
    };
    const Cas cas[] = {
        { true, 40.0f, "+14,0" },
        { true, 80.0f, "+26,0" },
        { false, 0.0f, "0,0" },
        { false, -10.0f, moins + "10,0" },
    };

    ConsoleProcessor p;
    for (const auto& c : cas)
    {
        p.parametres.getParameter ("entree")->setValueNotifyingHost (c.micro ? 1.0f : 0.0f);
        auto* gain = p.parametres.getParameter (c.micro ? "gainMicro" : "gainLigne");
        gain->setValueNotifyingHost (gain->convertTo0to1 (c.gain));
        EXPECT_EQ (textePoussee (p.lireReglages().poussee()), texteUtf8 ("poussée ") + c.attendu + " dB");
    }
}

TEST (LigneStatut, SelonLaFrequence)
{
    const auto debut = texteUtf8 ("Préampli suréchantillonné \xc3\x97");
    const auto milieu = texteUtf8 (" (aliasing sous \xe2\x88\x92" "90 dB) \xc2\xb7 EQ à \xc3\x97" "2 \xc2\xb7 latence ");
    const auto fin = texteUtf8 (" ms, compensée par le logiciel");

    // A rate the host told at creation (as VST3 hosts do) without preparing
    // yet is a rate without a prepared chain: the line keeps 2,2 until the
    // first preparation.
    struct Cas
    {
        double frequence;
        bool prepare;
        const char* facteur;
        const char* latence;
    };
    for (const auto& c : { Cas { 0.0, false, "16", "2,2" }, Cas { 44100.0, false, "16", "2,2" },
                           Cas { 48000.0, false, "16", "2,2" }, Cas { 48000.0, true, "16", "2,2" },
                           Cas { 44100.0, true, "16", "2,4" }, Cas { 96000.0, true, "8", "1,1" },
                           Cas { 192000.0, true, "4", "0,5" } })
    {
        ConsoleProcessor p;
        p.membre.stopThread (3000);
        if (c.frequence > 0.0)
            p.setRateAndBufferSizeDetails (c.frequence, 512);
        if (c.prepare)
            p.prepareToPlay (c.frequence, 512);
        EXPECT_EQ (texteLigneStatut (p), debut + c.facteur + milieu + c.latence + fin) << c.frequence << " " << c.prepare;

        // With the link up, the coordinating program's name ends the line.
        p.membre.connecte.store (true);
        EXPECT_EQ (texteLigneStatut (p), debut + c.facteur + milieu + c.latence + fin
                                             + texteUtf8 (" \xc2\xb7 relié à wyx-chef"));
        p.membre.connecte.store (false);
        if (c.prepare)
            p.releaseResources();
    }
}

TEST_F (PeintureEditeur, LienDansLaLigne)
{
    e.appliquerTheme (false);
    const auto seul = peinture();
    p.membre.connecte.store (true);
    const auto relie = peinture();
    p.membre.connecte.store (false);
    const auto zone = zoneDifferente (seul, relie);
    EXPECT_FALSE (zone.isEmpty());
    EXPECT_TRUE (zoneLigneStatut.contains (zone)) << zone.toString();
}

TEST_F (PeintureEditeur, RenduFenetre)
{
    verifierRendu (rendu (false), "fenetre-claire");
    verifierRendu (rendu (true), "fenetre-sombre");
}

TEST_F (PeintureEditeur, RenduStatut)
{
    struct Cas
    {
        const char* nom;
        bool sombre;
        int etat;
        const char* texte;
        bool lien;
    };
    const Cas cas[] = {
        { "statut-ecoute-claire", false, EtatAuto::ecoute, "Auto : j'écoute ta piste (4 s)…", false },
        { "statut-calcul-sombre", true, EtatAuto::traitement, "Auto : calcul…", false },
        { "statut-propose-sombre", true, EtatAuto::applique,
          "Auto : voix chantée. GAIN MIC 45, HIGH +3 dB, MID 3,2 kHz +2 dB, LOW 110 Hz \xe2\x88\x92" "2 dB, HIGH PASS 80 Hz. "
          "Clique encore pour revenir aux réglages d'avant.", true },
        { "statut-echec-sombre", true, EtatAuto::echec, "Auto : le calcul a échoué.", false },
        { "statut-echec-claire", false, EtatAuto::echec, "Auto : le calcul a échoué.", false },
    };
    for (const auto& c : cas)
    {
        p.membre.connecte.store (c.lien);
        statut (c.etat, texteUtf8 (c.texte));
        verifierRendu (rendu (c.sombre).getClippedImage (e.zoneStatut), c.nom);
    }
    p.membre.connecte.store (false);
}
} // namespace
