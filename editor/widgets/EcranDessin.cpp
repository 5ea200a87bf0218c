/*
 * Draws the display in two passes: a fixed layer that paint takes through its cached copy, and a
 * moving layer laid over it. Both take their rows from lignesInfo and their positions from the
 * same areas, so labels and values line up although they are drawn at different times. The curve,
 * its grid and its markers share one pair of functions from frequency and level to pixels; a
 * change of scale there moves them all together. Drawing reads the state left by the timer and
 * changes none of it except the cached outlines.
 */
#include "editor/widgets/Ecran.h"

#include "editor/Polices.h"
#include "editor/Textes.h"
#include "editor/theme/Palette.h"

#include <cmath>

namespace
{
constexpr float frequencesGrille[] = { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f };
constexpr int niveauxGrille[] = { -18, -12, -6, 0, 6, 12, 18 };

// One candidate marker: `montree` decides whether it appears at all, `active` only its colour.
struct Bande
{
    const char* nom;
    float frequence;
    bool montree, active;
};

// Column of a frequency and height of a level in dB in the curve area Z:
// three decades over the width, +-20 dB to the edges, held within 21.6 dB.
float positionFrequence (juce::Rectangle<float> Z, float f)
{
    // 200 Hz is one decade above 20 Hz and falls a third of the way across; 20 kHz falls on the
    // right edge.
    return Z.getX() + Z.getWidth() * std::log (f / 20.0f) / std::log (1000.0f);
}

float hauteurNiveau (juce::Rectangle<float> Z, float d)
{
    // y grows downwards, hence the subtraction. In an area 200 px high, +12 dB lies 60 px above
    // the centre; the hold at 1.08 lets a curve pass just beyond the edge, where the clip cuts it.
    return Z.getCentreY() - juce::jlimit (-1.08f, 1.08f, d / 20.0f) * Z.getHeight() / 2.0f;
}

juce::String texteFrequenceGrille (float f)
{
    return f >= 1000.0f ? juce::String ((int) (f / 1000.0f)) + "k" : juce::String ((int) f);
}
} // namespace

void ConsoleEditor::Ecran::paint (juce::Graphics& g)
{
    peindreCoucheFixe (g);
    dessinerCoucheMobile (g);
}

// Runs only when the cached layer is out of date, so nothing that moves from tick to tick may be
// drawn here.
void ConsoleEditor::Ecran::dessinerCoucheFixe (juce::Graphics& g)
{
    const auto& palette = *paletteActive();
    dessinerFond (g);
    dessinerGrille (g);

    const auto& V = zoneVu;
    g.setColour (palette.titreEcran);
    g.setFont (policeGrasse (9.0f));
    g.drawText (texteUtf8 ("VU-MÈTRES · 0 VU = −18 dBFS"), juce::Rectangle<float> (V.getX(), V.getY() - 18.0f, V.getWidth(), 12.0f),
                juce::Justification::centredLeft, true);

    dessinerCadranVumetre (g, zoneVuEntree, 0);
    dessinerCadranVumetre (g, zoneVuSortie, 1);

    const auto& I = zoneInfo;
    g.setColour (palette.grille);
    g.drawHorizontalLine (juce::roundToInt (I.getY() - 4.0f), I.getX(), I.getRight());
    // Only the labels are used. The values built along with them change with the signal and are
    // left to the moving layer, which passes empty labels in turn.
    const auto lignes = lignesInfo();
    for (int k = 0; k < 3; ++k)
        dessinerLigneInfo (g, ligneInfo (k), lignes[(size_t) k].libelle, {}, lignes[(size_t) k].couleur);
}

void ConsoleEditor::Ecran::dessinerCoucheMobile (juce::Graphics& g)
{
    dessinerCourbeEtSpectre (g);
    dessinerVumetre (g, zoneVuEntree, 0);
    dessinerVumetre (g, zoneVuSortie, 1);

    const auto lignes = lignesInfo();
    for (int k = 0; k < 3; ++k)
        dessinerLigneInfo (g, ligneInfo (k), {}, lignes[(size_t) k].valeur, lignes[(size_t) k].couleur);
}

juce::Rectangle<float> ConsoleEditor::Ecran::ligneInfo (int k) const
{
    const auto& I = zoneInfo;
    // Rows 16 px high, 19 px apart: the third ends 54 px down, inside the 62 px that the layout
    // gives this area.
    return { I.getX(), I.getY() + 19.0f * (float) k, I.getWidth(), 16.0f };
}

// Called for the cached layer and again for the corners on the page itself. The 10 px radius must
// stay within the corner squares of the cache, otherwise undefined image pixels would show.
void ConsoleEditor::Ecran::dessinerFond (juce::Graphics& g)
{
    const auto& palette = *paletteActive();
    const float W = (float) getWidth(), H = (float) getHeight();
    g.setGradientFill (juce::ColourGradient (palette.ecranHaut, 0.0f, 0.0f, palette.ecranBas, 0.0f, H, false));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 10.0f);
    g.setColour (palette.bordEncadre);
    // The half-pixel inset keeps the whole 1 px line inside the component.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (W - 1.0f, 0.0f), std::max (H - 1.0f, 0.0f), 10.0f, 1.0f);
}

void ConsoleEditor::Ecran::dessinerLigneInfo (juce::Graphics& g, juce::Rectangle<float> ligne, const juce::String& libelle,
                                              const juce::String& valeur, juce::Colour couleur)
{
    if (libelle.isNotEmpty())
    {
        g.setColour (paletteActive()->texteDiscret);
        g.setFont (police (10.5f, juce::Font::plain));
        g.drawText (libelle, ligne, juce::Justification::centredLeft, true);
    }
    if (valeur.isNotEmpty())
    {
        g.setColour (couleur);
        g.setFont (policeMono (11.0f, juce::Font::bold));
        g.drawText (valeur, ligne, juce::Justification::centredRight, true);
    }
}

void ConsoleEditor::Ecran::dessinerGrille (juce::Graphics& g)
{
    const auto& palette = *paletteActive();
    const auto& r = reglages;
    const float x0 = zoneCourbe.getX(), y0 = zoneCourbe.getY(), w = zoneCourbe.getWidth(), h = zoneCourbe.getHeight();
    const auto X = [this] (float f) { return positionFrequence (zoneCourbe, f); };
    const auto Y = [this] (float d) { return hauteurNiveau (zoneCourbe, d); };

    g.setColour (palette.titreEcran);
    g.setFont (policeGrasse (9.0f));
    g.drawText (texteUtf8 ("RÉPONSE DE L'EQ · SPECTRE EN DIRECT"), juce::Rectangle<float> (x0 - 28.0f, y0 - 20.0f, 300.0f, 12.0f),
                juce::Justification::centredLeft, true);

    g.setFont (policeGrasse (9.5f));
    g.setColour (r.eq ? palette.courbe : palette.eteint.withAlpha (palette.sombre ? 0.9f : 1.0f));
    g.drawText (r.eq ? "EQ IN" : "EQ OUT", juce::Rectangle<float> (x0 + w - 80.0f, y0 - 20.0f, 80.0f, 12.0f),
                juce::Justification::centredRight, true);

    g.setFont (police (9.5f, juce::Font::plain));
    for (const float f : frequencesGrille)
    {
        // A collapsed area gets no lines, but its labels are still drawn.
        if (h > 0.0f)
        {
            const bool forte = f == 100.0f || f == 1000.0f || f == 10000.0f;
            g.setColour (forte ? palette.grilleForte : palette.grille);
            g.drawVerticalLine (juce::roundToInt (X (f)), y0, y0 + h);
        }
        g.setColour (palette.etiquetteFrequence);
        g.drawText (texteFrequenceGrille (f), juce::Rectangle<float> (X (f) - 20.0f, y0 + h + 4.0f, 40.0f, 12.0f),
                    juce::Justification::centred, true);
    }
    for (const int d : niveauxGrille)
    {
        if (w > 0.0f)
        {
            g.setColour (d == 0 ? palette.grilleForte : palette.grille);
            g.drawHorizontalLine (juce::roundToInt (Y ((float) d)), x0, x0 + w);
        }
        g.setColour (palette.etiquetteDb);
        g.drawText (texteSigne (d, 0), juce::Rectangle<float> (x0 - 34.0f, Y ((float) d) - 6.0f, 28.0f, 12.0f),
                    juce::Justification::centredRight, true);
    }
}

void ConsoleEditor::Ecran::tracerCourbe (float echelle)
{
    // Stroking paths is slow, and the spectrum asks for a repaint far more often than the curve
    // changes. The comparison covers every value of the curve, so a recalculation that gives the
    // same result costs no new outlines.
    if (courbe == courbeTracee && zoneCourbe == zoneTracee && reglages.eq == eqTrace && echelle == echelleTrace)
        return;
    courbeTracee = courbe;
    zoneTracee = zoneCourbe;
    eqTrace = reglages.eq;
    echelleTrace = echelle;

    const float x0 = zoneCourbe.getX(), yMid = zoneCourbe.getCentreY();
    const int N = (int) courbe.size();
    juce::Path ligne;
    aireCourbe.clear();
    // The filled area starts and ends on the 0 dB line, so a boost fills downwards to it and a cut
    // upwards.
    aireCourbe.startNewSubPath (x0, yMid);
    for (int i = 0; i < N; ++i)
    {
        const juce::Point<float> point (x0 + (float) i, hauteurNiveau (zoneCourbe, courbe[(size_t) i]));
        if (i == 0)
            ligne.startNewSubPath (point);
        else
            ligne.lineTo (point);
        aireCourbe.lineTo (point);
    }
    aireCourbe.lineTo (x0 + (float) (N - 1), yMid);
    aireCourbe.closeSubPath();

    // The outlines the context would stroke at this scale.
    juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (haloCourbe, ligne, {}, echelle);
    if (reglages.eq)
    {
        juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (ligneCourbe, ligne, {}, echelle);
    }
    else
    {
        // With the EQ out, the line becomes dashes of 5 px with gaps of 4 px, and the halo stays
        // solid.
        const float longueurs[] = { 5.0f, 4.0f };
        juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (ligneCourbe, ligne, longueurs, 2);
    }
}

void ConsoleEditor::Ecran::dessinerCourbeEtSpectre (juce::Graphics& g)
{
    const auto& palette = *paletteActive();
    const auto& r = reglages;
    // Dims the fill and the halo to about a third when the EQ is out; the spectra keep their
    // strength.
    const float E = r.eq ? 1.0f : 0.35f;
    const float x0 = zoneCourbe.getX(), y0 = zoneCourbe.getY(), w = zoneCourbe.getWidth(), h = zoneCourbe.getHeight();
    // The floor of -96 dB is the bottom and 0 dB reaches 86 % of the height: a column at -48 dB
    // stands at 43 %.
    const auto hauteurSpectre = [&] (float s) { return y0 + h - juce::jlimit (0.0f, 1.0f, (s + 96.0f) / 96.0f) * 0.86f * h; };

    // The clip is needed because the halo is 8 px wide and the curve may go past the +-20 dB
    // edges. The saved state lifts it again on every return.
    const juce::Graphics::ScopedSaveState etat (g);
    g.reduceClipRegion (juce::roundToInt (x0), juce::roundToInt (y0), juce::roundToInt (w), juce::roundToInt (h));

    // The input trace reads its first column directly, so an empty spectrum must not get here.
    // resized gives both spectra the same size.
    if (! spectreEntree.empty())
    {
        juce::Path sortie;
        sortie.startNewSubPath (x0, y0 + h);
        for (size_t i = 0; i < spectreSortie.size(); ++i)
            sortie.lineTo (x0 + (float) i, hauteurSpectre (spectreSortie[i]));
        sortie.lineTo (x0 + w, y0 + h);
        sortie.closeSubPath();
        g.setGradientFill (juce::ColourGradient (palette.spectreSortie.withAlpha ((juce::uint8) 0x1c), 0.0f, y0,
                                                 palette.spectreSortie.withAlpha ((juce::uint8) 0x04), 0.0f, y0 + h, false));
        g.fillPath (sortie);

        juce::Path entree;
        entree.startNewSubPath (x0, hauteurSpectre (spectreEntree[0]));
        for (size_t i = 1; i < spectreEntree.size(); ++i)
            entree.lineTo (x0 + (float) i, hauteurSpectre (spectreEntree[i]));
        g.setColour (palette.spectreEntree.withAlpha ((juce::uint8) 0x47));
        g.strokePath (entree, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (courbe.empty())
        return;

    // The outlines must be ready before the three fills below. The scale makes their curves smooth
    // enough for the physical pixels.
    tracerCourbe (g.getInternalContext().getPhysicalPixelScaleFactor());
    g.setColour (palette.accent.withAlpha (E * 0.13f));
    g.fillPath (aireCourbe);
    g.setColour (palette.accent.withAlpha (E * 0.16f));
    g.fillPath (haloCourbe);
    g.setColour ((r.eq ? palette.courbe : palette.texteDiscret).withAlpha (! r.eq && palette.sombre ? 0.6f : 1.0f));
    g.fillPath (ligneCourbe);

    g.setFont (policeGrasse (8.5f));
    for (const auto& repere : reperes())
    {
        const auto c = repere.centre;
        // A disc in the background colour, 1 px wider than the ring, hides the curve behind the
        // marker.
        g.setColour (palette.ecranBas.withAlpha ((juce::uint8) 0xe6));
        g.fillEllipse (c.x - 5.5f, c.y - 5.5f, 11.0f, 11.0f);
        g.setColour (repere.couleur);
        g.drawEllipse (c.x - 4.5f, c.y - 4.5f, 9.0f, 9.0f, 1.6f);
        g.drawText (repere.nom, juce::Rectangle<float> (c.x - 30.0f, repere.dessous ? c.y + 8.0f : c.y - 20.0f, 60.0f, 11.0f),
                    juce::Justification::centred, true);
    }
}

// Builds the markers from the settings and the calculated curve. Each ring takes its height from
// the curve, not from its band's gain, so it sits on the line even where neighbouring bands add
// up.
std::vector<ConsoleEditor::Ecran::Repere> ConsoleEditor::Ecran::reperes() const
{
    std::vector<Repere> liste;
    if (courbe.empty())
        return liste;

    const auto& palette = *paletteActive();
    const auto& r = reglages;
    const int N = (int) courbe.size();
    const float x0 = zoneCourbe.getX();
    const float yMid = zoneCourbe.getCentreY();

    // The selection indices are held to their tables whatever the settings
    // hold.
    constexpr float passeHaut[] = { 50.0f, 80.0f, 160.0f, 300.0f };
    constexpr float graves[] = { 35.0f, 60.0f, 110.0f, 220.0f };
    constexpr float mediums[] = { 360.0f, 700.0f, 1600.0f, 3200.0f, 4800.0f, 7200.0f };
    // The high-pass setting counts from 1, with 0 for off: 2 picks 80 Hz. At 0 the first entry is
    // read to fill the row, but the marker is not shown.
    const Bande bandes[] = {
        { "HP", passeHaut[juce::jlimit (1, 4, r.passeHaut) - 1], r.passeHaut > 0, true },
        { "LOW", graves[juce::jlimit (0, 3, r.freqGrave)], true, std::abs (r.gainGrave) > 0.4f },
        { "MID", mediums[juce::jlimit (0, 5, r.freqMedium)], true, std::abs (r.gainMedium) > 0.4f },
        { "HIGH", 12000.0f, true, std::abs (r.gainAigu) > 0.4f },
    };

    // Far enough to the left that the first marker shown never counts as close to another.
    float precedent = -1000.0f;
    bool dessous = false;
    for (const auto& bande : bandes)
    {
        if (! bande.montree)
            continue;

        const float x = positionFrequence (zoneCourbe, bande.frequence);
        // The nearest calculated column, held inside the curve whatever the rounding gives at the
        // edges.
        const int j = juce::jlimit (0, N - 1, juce::roundToInt (x - x0));
        const float y = hauteurNiveau (zoneCourbe, courbe[(size_t) j]);

        // Labels of close markers alternate sides; otherwise a ring well
        // above the 0 dB line has its label below it.
        if (x - precedent < 34.0f)
            dessous = ! dessous;
        else
            dessous = y <= yMid - 10.0f;
        // Only shown bands get here, so a hidden one does not affect the sides. In an area 348 px
        // wide, HP at 50 Hz and LOW at 60 Hz are about 9 px apart, less than 34, so LOW takes the
        // side opposite to HP.
        precedent = x;

        // A band takes the curve's colour when its gain is more than 0.4 dB from zero and the EQ
        // is in; HP counts as active whenever it is shown.
        const auto couleur = bande.active && r.eq ? palette.courbe : palette.texteDiscret;
        liste.push_back ({ bande.nom, { x, y }, couleur.withAlpha (r.eq ? 1.0f : 0.35f), dessous });
    }
    return liste;
}
