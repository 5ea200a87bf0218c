/*
 * Advances what the display shows and lays out its areas. Each call of rafraichirEcran compares
 * the processor's settings and sample rate with the ones kept from the last call, recalculates the
 * curve when they differ, then moves the meters and the spectra and asks for at most one repaint.
 * The areas set in resized come first in everything: their width fixes how many columns the curve
 * and both spectra have. The meter sums, count and peaks are taken from the processor and cleared
 * by the reading, so a second reader would steal signal from the needles.
 */
#include "editor/widgets/Ecran.h"

#include "editor/Textes.h"
#include "editor/theme/Palette.h"

#include <cmath>

namespace
{
// Every field the display shows, that is all but `actif`.
bool memesReglages (const Reglages& a, const Reglages& b)
{
    return a.passeHaut == b.passeHaut && a.freqGrave == b.freqGrave && a.gainGrave == b.gainGrave
        && a.freqMedium == b.freqMedium && a.gainMedium == b.gainMedium && a.gainAigu == b.gainAigu
        && a.eq == b.eq && a.micro == b.micro && a.gainLigne == b.gainLigne && a.gainMicro == b.gainMicro
        && a.autoGain == b.autoGain && a.phase == b.phase && a.sortie == b.sortie;
}

// The needle's target for a sum of mean absolute samples over n samples:
// 0.708 (0 VU) when 1.1107 times the mean absolute value is -18 dBFS.
double cibleAiguille (double somme, int n)
{
    if (n <= 0)
        return 0.0;
    // The divisor 10^-0.75 is -15 dBFS, the level that puts the needle at 1.0. For a sine, 1.1107
    // times the mean absolute value is its RMS: at -18 dBFS that is 0.1259, and 0.1259 / 0.1778
    // gives 0.708.
    const double L = somme * 1.1107 / n / std::pow (10.0, -0.75);
    return L >= 0.0 ? std::min (L, 1.12) : 0.0;   // a NaN sum rests the needle too
}
} // namespace

// The work buffer holds twice the transform's length because JUCE's frequency-only transform works
// in place and needs that room.
ConsoleEditor::Ecran::Ecran (ConsoleProcessor& p)
    : processeur (&p),
      fenetre ((size_t) tailleFft),
      tamponFft ((size_t) (2 * tailleFft), 0.0f)
{
    // A Hann window: zero at both ends and close to 1 in the middle, so that the cut edges of the
    // block do not smear the spectrum.
    for (int i = 0; i < tailleFft; ++i)
        fenetre[(size_t) i] = 0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float) i / (float) (tailleFft - 1));

    setTooltip (texteUtf8 ("La COURBE : ce que l'EQ fait vraiment au son, calculée sur ses filtres (avec la bosse et le "
                           "creux du grave, propres aux EQ à bobines). Derrière, le SPECTRE en direct : l'entrée en "
                           "trait gris, la sortie remplie. Dessous, les VU-mètres de l'entrée et de la sortie "
                           "(0 VU = −18 dBFS), la couleur que le préampli ajoute, et le gain appliqué (la compensation "
                           "d'Auto Gain, ou le gain réel s'il est éteint)."));
}

ConsoleEditor::Ecran::~Ecran() = default;

void ConsoleEditor::Ecran::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float yV = H - 182.0f;
    // Two meters share the width with 12 px margins and a 12 px gap. At W = 400, g is 182: the
    // left one covers 12 to 194, the right one 206 to 388.
    const float g = std::max ((W - 36.0f) / 2.0f, 0.0f);
    zoneCourbe = { 40.0f, 28.0f, std::max (W - 52.0f, 0.0f), std::max (H - 254.0f, 0.0f) };
    zoneVu = { 12.0f, yV, std::max (W - 24.0f, 0.0f), 104.0f };
    zoneVuEntree = { 12.0f, yV, g, 104.0f };
    zoneVuSortie = { g + 24.0f, yV, g, 104.0f };
    zoneInfo = { 14.0f, yV + 116.0f, std::max (W - 28.0f, 0.0f), H - yV - 120.0f };

    // One value per pixel column. Both spectra restart from the floor on a resize, since the old
    // columns stood for other frequencies.
    spectreEntree.assign ((size_t) std::max (1, (int) zoneCourbe.getWidth()), plancher);
    spectreSortie = spectreEntree;
    calculerCourbe();
}

float ConsoleEditor::Ecran::frequenceColonne (int i, float w)
{
    // Equal steps in x are equal frequency ratios: the middle column is 20 * sqrt (1000), about
    // 632 Hz. An area without width gives 20 Hz instead of a division by zero.
    const float t = w > 0.0f ? juce::jlimit (0.0f, 1.0f, (float) i / w) : 0.0f;
    return 20.0f * std::pow (1000.0f, t);
}

void ConsoleEditor::Ecran::calculerCourbe()
{
    const float w = zoneCourbe.getWidth();
    courbe.resize ((size_t) std::max (2, (int) w));

    // The curve shows what the equaliser does even while it is switched out.
    auto r = reglages;
    // Set on a copy, so that `reglages` still tells the drawing code whether the EQ is in.
    r.eq = true;
    for (size_t i = 0; i < courbe.size(); ++i)
    {
        const auto db = (float) processeur->tranche.reponseCourbeDb (r, frequenceColonne ((int) i, w));
        courbe[i] = std::isnan (db) ? 0.0f : db;
    }
}

bool ConsoleEditor::Ecran::avancerVumetres()
{
    auto& p = *processeur;
    const double sommes[2] = { p.sommeEntreeVu.exchange (0.0), p.sommeSortieVu.exchange (0.0) };
    const int n = p.nbEchantillonsVu.exchange (0);
    const float cretes[2] = { p.creteEntreeVu.exchange (0.0f), p.creteSortieVu.exchange (0.0f) };

    bool bouge = false;
    for (int k = 0; k < 2; ++k)
    {
        // Eight steps of 1/240 s make one 33 ms tick of a damped needle.
        const double cible = cibleAiguille (sommes[k], n);
        const double dt = 1.0 / 240.0;
        const double avant = aiguille[k];
        double x = avant, v = vitesse[k];
        for (int pas = 0; pas < 8; ++pas)
        {
            // A spring of 10.5 rad/s (110.25 is its square) with a damping ratio of 0.78 (16.38 /
            // 21), which overshoots a step by about 2 %. The position uses the velocity just
            // updated; that order keeps the integration stable.
            v += ((cible - x) * 110.25 - v * 16.38) * dt;
            x += v * dt;
            x = x < -0.02 ? -0.02 : std::min (x, 1.12);
        }
        aiguille[k] = x;
        vitesse[k] = v;
        bouge = bouge || std::abs (x - avant) > 1e-4;

        // 0.891 is about -1 dBFS. A peak above it relights the lamp for 30 ticks, about one
        // second.
        if (cretes[k] > 0.891f)
            maintienCrete[k] = 30;
        else if (maintienCrete[k] > 0)
            --maintienCrete[k];
    }

    // A readout that is not a number keeps the last one shown.
    const float c = p.couleurDb.load(), a = p.gainAppliqueDb.load();
    if (std::isfinite (c))
    {
        bouge = bouge || std::abs (c - couleurAffichee) > 0.05f;
        couleurAffichee = c;
    }
    if (std::isfinite (a))
    {
        bouge = bouge || std::abs (a - gainAffiche) > 0.005f;
        gainAffiche = a;
    }

    // Above -80 dBFS the signal counts as present for 45 more ticks, about 1.5 s; at zero the
    // colour row shows a dash.
    if (std::max (cretes[0], cretes[1]) > 1e-4f)
        activite = 45;
    else if (activite > 0)
        --activite;

    return bouge || maintienCrete[0] > 0 || maintienCrete[1] > 0;
}

std::array<ConsoleEditor::Ecran::LigneInfo, 3> ConsoleEditor::Ecran::lignesInfo() const
{
    const auto& palette = *paletteActive();
    const auto& r = reglages;
    return { { { texteUtf8 ("Préampli"),
                 texteGainEntree (r.micro, r.micro ? r.gainMicro : r.gainLigne) + texteUtf8 (" · poussée ")
                     + texteSigne (r.poussee(), 1) + " dB",
                 palette.valeur },
               { texteUtf8 ("Couleur ajoutée"),
                 activite < 1 ? texteUtf8 ("—") : textePourcent (couleurAffichee),
                 palette.courbe },
               { texteUtf8 (r.autoGain ? "Auto Gain (volume compensé)" : "Gain réel (Auto Gain éteint)"),
                 texteSigne (gainAffiche, 1) + " dB",
                 r.autoGain ? palette.valeur : palette.eteint } } };
}

void ConsoleEditor::rafraichirEcran()
{
    if (ecran == nullptr)
        return;
    auto& e = *ecran;

    bool changement = false;
    const auto s = processeur->lireReglages();
    const double frequence = processeur->getSampleRate();
    if (! memesReglages (s, e.reglages) || std::abs (frequence - e.frequenceCourbe) > 0.5)
    {
        // The settings go in before the calculation, which reads them from the screen. The stored
        // rate starts at 0, so the first call with a real rate calculates the curve.
        e.reglages = s;
        e.frequenceCourbe = frequence;
        e.calculerCourbe();
        changement = true;
    }

    // Both calls are made before the test: inside it, the short circuit of || would skip the
    // spectrum whenever a needle moved.
    const bool vumetres = e.avancerVumetres();
    const bool spectre = e.lireSpectre();
    if (changement || vumetres || spectre)
        e.repaint();
}
