#pragma once

#include "editor/ConsoleEditor.h"
#include "processor/ConsoleProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

struct Palette;

// The screen right of the faceplate: the equaliser's response curve over the
// live input and output spectra, two VU meters with PEAK lamps, and three
// information rows. It reads the processor without locks; the editor's timer
// moves it on by one tick at a time (`rafraichirEcran`).
class ConsoleEditor::Ecran : public juce::Component,
                             public juce::SettableTooltipClient
{
public:
    static constexpr int ordreFft = 12;
    static constexpr int tailleFft = 1 << ordreFft;
    static constexpr float plancher = -96.0f;    // dB, bottom of the spectra

    explicit Ecran (ConsoleProcessor& p);
    ~Ecran() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The response of the equaliser, in dB per pixel column of the curve
    // area, for `reglages` with the EQ in.
    void calculerCourbe();

    // VU ballistics, PEAK hold, readouts and activity for one tick; true when
    // something moved or a lamp is lit.
    bool avancerVumetres();

    // Analyses both rings when new samples arrived, else lets the spectra
    // fall; true when the shown spectra changed.
    bool lireSpectre();

    // Magnitudes in the work buffer to dB per column, smoothed into `S` with
    // a fall of at most 1.2 dB per analysis.
    void spectreVersPixels (std::vector<float>& S);

    // The frequency of column i of a curve area w pixels wide: 20 Hz at the
    // left edge, 20 kHz at x = w.
    static float frequenceColonne (int i, float w);

    struct LigneInfo
    {
        juce::String libelle, valeur;
        juce::Colour couleur;
    };

    // The three information rows as they are drawn: preamp and push, colour
    // added, gain applied.
    std::array<LigneInfo, 3> lignesInfo() const;

    // A band marker on the curve: its ring's centre and colour, and on which
    // side of the ring its name goes.
    struct Repere
    {
        juce::String nom;
        juce::Point<float> centre;
        juce::Colour couleur;
        bool dessous;
    };

    // The markers shown for `reglages`, in drawing order (none without a
    // curve).
    std::vector<Repere> reperes() const;

    // The needle's angle from vertical, in radians, for a position held to
    // -0.02..1.12 (1.0 is +3 VU).
    static float angleAiguille (double position);

    // The two layers of a paint. The fixed one changes only with the
    // palette, the EQ and Auto Gain switches and the size: background and
    // outline, titles, grids and scales, the meters' cases and dials, the
    // rows' labels. The moving one goes over it: spectrum, curve and
    // markers, lamps, needles and the glass over them, the rows' values.
    void dessinerCoucheFixe (juce::Graphics& g);
    void dessinerCoucheMobile (juce::Graphics& g);

    // The fixed layer copied from `couche`, drawn into it again first when
    // what it shows or the context's pixel scale changed; the rounded
    // corners, where the page shows through, drawn directly.
    void peindreCoucheFixe (juce::Graphics& g);

    // Background and outline.
    void dessinerFond (juce::Graphics& g);
    // Title, EQ tag, frequency and level grids with their labels.
    void dessinerGrille (juce::Graphics& g);
    // Spectrum, curve and markers, clipped to the curve area.
    void dessinerCourbeEtSpectre (juce::Graphics& g);
    // The fixed part of a meter, then its moving part.
    void dessinerCadranVumetre (juce::Graphics& g, juce::Rectangle<float> R, int k);
    void dessinerVumetre (juce::Graphics& g, juce::Rectangle<float> R, int k);
    // Information row k's area.
    juce::Rectangle<float> ligneInfo (int k) const;
    // A row's label, then its value; either may be empty.
    void dessinerLigneInfo (juce::Graphics& g, juce::Rectangle<float> ligne, const juce::String& libelle,
                            const juce::String& valeur, juce::Colour couleur);

    // The curve's fill, glow and line outlines, laid out again only when
    // the curve, its area, the EQ switch or the pixel scale changed.
    void tracerCourbe (float echelle);

    ConsoleProcessor* processeur;
    juce::dsp::FFT fft { ordreFft };
    std::vector<float> fenetre;
    std::vector<float> tamponFft;
    std::vector<float> spectreEntree;
    std::vector<float> spectreSortie;
    std::vector<float> spectreBrut;
    std::vector<float> courbe;
    int dernierePosition = -1;
    int toursSansEchantillon = 0;
    int activite = 0;
    double aiguille[2] = { 0.0, 0.0 };
    double vitesse[2] = { 0.0, 0.0 };
    int maintienCrete[2] = { 0, 0 };
    float couleurAffichee = -120.0f;
    float gainAffiche = 0.0f;
    double frequenceCourbe = 0.0;
    Reglages reglages;
    juce::Rectangle<float> zoneCourbe;
    juce::Rectangle<float> zoneVu;
    juce::Rectangle<float> zoneVuEntree;
    juce::Rectangle<float> zoneVuSortie;
    juce::Rectangle<float> zoneInfo;

    // The fixed layer at the pixel scale it was drawn for, and what it
    // shows.
    juce::Image couche;
    float echelleCouche = 0.0f;
    const Palette* paletteCouche = nullptr;
    bool eqCouche = false;
    bool autoGainCouche = false;

    // The curve's outlines, and the curve, area, switch and scale they were
    // laid out for.
    juce::Path aireCourbe;
    juce::Path haloCourbe;
    juce::Path ligneCourbe;
    std::vector<float> courbeTracee;
    juce::Rectangle<float> zoneTracee;
    bool eqTrace = false;
    float echelleTrace = 0.0f;

private:
    // The 4096 most recent samples of a ring ending at position p, oldest
    // first, windowed into the work buffer, then transformed.
    void analyser (const std::array<std::atomic<float>, ConsoleProcessor::tailleAnneau>& anneau, int p);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ecran)
};
