/*
 * Takes an editor view through one opening and closing, and judges from screen captures whether it
 * painted its whole window. ouvrirVue drives the steps: after each wait it hands a capture to
 * mesurer, whose counts decide when the wait ends and make up the reported line. A refused step
 * goes through refuse, which names it and gives false. Once the window exists a refusal no longer
 * returns early, so that the closing steps run for a refused view too.
 */
#include "tools/vue/Ouverture.h"

#include "tools/hote/Capture.h"
#include "tools/vue/CadreVue.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <iostream>

using namespace Steinberg;

namespace
{
// The window's pixels of the background colour: the editor has not painted
// there.
struct Fond
{
    // Stays false for an invalid image, whose counts of 0 would otherwise pass for a filled
    // window.
    bool capture = false;
    int total = 0, bordDroit = 0, bordBas = 0;

    bool rempli() const { return capture && total == 0; }
};

Fond mesurer (const juce::Image& image)
{
    Fond f;
    f.capture = image.isValid();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getARGB() == Bureau::fond)
            {
                ++f.total;
                // The bottom right pixel counts on both edges: an unpainted 4 x 3 window gives
                // total 12, right edge 3, bottom edge 4.
                f.bordDroit += x == image.getWidth() - 1 ? 1 : 0;
                f.bordBas += y == image.getHeight() - 1 ? 1 : 0;
            }
    return f;
}

bool refuse (const char* etape)
{
    std::cerr << "the view refused " << etape << std::endl;
    return false;
}
} // namespace

bool ouvrirVue (Vst::IEditController& controleur, Bureau& bureau, const OptionsVue& options, int numero,
                const std::function<void (const juce::String&)>& dire)
{
    auto* vue = controleur.createView (Vst::ViewType::kEditor);
    if (vue == nullptr)
        return refuse ("to be created");
    ViewRect taille;
    // Checked before a window is opened, so that the view is all there is to release on this early
    // return.
    if (vue->isPlatformTypeSupported (bureau.typeFenetre()) != kResultTrue || vue->getSize (&taille) != kResultTrue
        || taille.getWidth() <= 0 || taille.getHeight() <= 0)
    {
        vue->release();
        return refuse ("this platform's windows or gave no size");
    }

    auto* fenetre = bureau.ouvrirFenetre (taille.getWidth(), taille.getHeight());
    CadreVue cadre (bureau, fenetre);
    vue->setFrame (&cadre);
    bool accepte = vue->attached (fenetre, bureau.typeFenetre()) == kResultTrue;
    if (! accepte)
        refuse ("its window");

    if (accepte && options.echelle > 0.0)
    {
        IPlugViewContentScaleSupport* echelle = nullptr;
        accepte = vue->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&echelle)) == kResultOk
                  && echelle->setContentScaleFactor ((IPlugViewContentScaleSupport::ScaleFactor) options.echelle) == kResultTrue;
        // The successful query took a reference of its own, apart from the view's.
        if (echelle != nullptr)
            echelle->release();
        if (! accepte)
            refuse ("its content scale");
    }

    if (accepte)
    {
        const auto debut = juce::Time::getMillisecondCounterHiRes();
        juce::Image image;
        Fond fond;
        for (bool fini = false; ! fini;)
        {
            bureau.attendre (100);
            image = capture::ecran (bureau.zone (fenetre));
            fond = mesurer (image);
            const auto ecoule = juce::Time::getMillisecondCounterHiRes() - debut;
            // With the default dureeMax of 5000, a window filled at 100 ms is still watched until
            // 600 ms. A dureeMax of 300 ends the wait at about 300 ms, filled or not.
            fini = (fond.rempli() && ecoule >= 600.0) || ecoule >= options.dureeMax;
        }
        const auto zone = bureau.zone (fenetre);
        dire ("open " + juce::String (numero) + ": frame " + juce::String (zone.getWidth()) + " x " + juce::String (zone.getHeight())
              + ", background " + juce::String (fond.total) + " px (right edge " + juce::String (fond.bordDroit) + ", bottom edge "
              + juce::String (fond.bordBas) + "): " + (fond.rempli() ? "filled" : "not filled"));
        if (options.capture.isNotEmpty())
            capture::ecrirePng (image, juce::File::getCurrentWorkingDirectory().getChildFile (options.capture));
    }

    // cadre is a local object: the view lets go of it here, while it still exists.
    vue->setFrame (nullptr);
    if (vue->removed() != kResultTrue)
        accepte = refuse ("to be removed");
    vue->release();
    bureau.vueLiberee();
    bureau.fermerFenetre (fenetre);
    return accepte;
}
