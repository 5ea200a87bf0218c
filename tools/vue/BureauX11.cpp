/*
 * Shows the host's windows on an X display and lets the run loop wait on the X connection and the
 * plug-in's descriptors together. The display and the loop live in Systeme for as long as the
 * desktop. Every window call needs an open display, so erreur() has to be found empty first.
 * Requests that change a window are synchronised before returning, so that other X clients see the
 * result.
 */
#if ! defined (_WIN32)

#include "tools/vue/Bureau.h"

#include "tools/vue/BoucleExecution.h"

#include <X11/Xlib.h>

using namespace Steinberg;

struct Bureau::Systeme
{
    explicit Systeme (Retrait retrait) : boucle (retrait) {}

    // Null when no server answers, which erreur() reports.
    Display* affichage = XOpenDisplay (nullptr);
    BoucleExecution boucle;
};

Bureau::Bureau (Retrait retrait) : systeme (std::make_unique<Systeme> (retrait)) {}

Bureau::~Bureau()
{
    // Closing the connection also destroys any window still open on it.
    if (systeme->affichage != nullptr)
        XCloseDisplay (systeme->affichage);
}

juce::String Bureau::erreur() const
{
    return systeme->affichage == nullptr ? "no X display: set DISPLAY" : "";
}

const char* Bureau::typeFenetre() const { return kPlatformTypeX11EmbedWindowID; }

tresult Bureau::interfaceCadre (const TUID iid, void** objet)
{
    // Only the run loop is passed on; any other interface is refused, so the loop does not answer
    // in the frame's place.
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        return systeme->boucle.queryInterface (iid, objet);
    *objet = nullptr;
    return kNoInterface;
}

void* Bureau::ouvrirFenetre (int largeur, int hauteur)
{
    auto* a = systeme->affichage;
    const auto ecran = DefaultScreen (a);
    const juce::Colour couleur (fond);
    XColor c {};
    // X colours have 16 bits a channel: times 257, 255 becomes 65535 and 0 stays 0.
    c.red = (unsigned short) (couleur.getRed() * 257);
    c.green = (unsigned short) (couleur.getGreen() * 257);
    c.blue = (unsigned short) (couleur.getBlue() * 257);
    XAllocColor (a, DefaultColormap (a, ecran), &c);

    // Placed and sized by the host alone: no window manager takes it.
    XSetWindowAttributes attributs {};
    attributs.background_pixel = c.pixel;
    attributs.override_redirect = True;
    const auto fenetre = XCreateWindow (a, RootWindow (a, ecran), 0, 0, (unsigned int) largeur, (unsigned int) hauteur, 0,
                                        CopyFromParent, InputOutput, nullptr, CWBackPixel | CWOverrideRedirect, &attributs);
    XMapRaised (a, fenetre);
    // The window has to exist on the server before its identifier is handed out, as a plug-in may
    // use it over a connection of its own.
    XSync (a, False);
    // The handle is the X identifier itself carried in a pointer, not an address to dereference.
    return reinterpret_cast<void*> (fenetre);
}

void Bureau::redimensionner (void* fenetre, int largeur, int hauteur)
{
    XResizeWindow (systeme->affichage, (Window) fenetre, (unsigned int) largeur, (unsigned int) hauteur);
    XSync (systeme->affichage, False);
}

juce::Rectangle<int> Bureau::zone (void* fenetre)
{
    auto* a = systeme->affichage;
    XWindowAttributes attributs {};
    int x = 0, y = 0;
    Window enfant;
    // The attributes give a position relative to the parent, so the corner is translated to the
    // root window instead. The call insists on enfant, which is not used.
    if (! XGetWindowAttributes (a, (Window) fenetre, &attributs)
        || ! XTranslateCoordinates (a, (Window) fenetre, DefaultRootWindow (a), 0, 0, &x, &y, &enfant))
        return {};
    return { x, y, attributs.width, attributs.height };
}

void Bureau::fermerFenetre (void* fenetre)
{
    XDestroyWindow (systeme->affichage, (Window) fenetre);
    XSync (systeme->affichage, False);
}

void Bureau::attendre (int ms)
{
    auto* a = systeme->affichage;
    const auto fin = juce::Time::getMillisecondCounterHiRes() + ms;
    for (auto reste = ms; reste > 0; reste = (int) (fin - juce::Time::getMillisecondCounterHiRes()))
    {
        // The host's own windows need nothing of their events: the server
        // paints their background.
        XFlush (a);
        // The loop may return early after serving a timer or a descriptor, hence the rest
        // recomputed at each turn.
        if (systeme->boucle.attendre (reste, ConnectionNumber (a)))
            while (XPending (a) > 0)
            {
                // Read only to be dropped: left unread, events would keep the connection readable
                // and poll would stop waiting.
                XEvent evenement;
                XNextEvent (a, &evenement);
            }
    }
}

void Bureau::vueLiberee() { systeme->boucle.vueLiberee(); }

int Bureau::fautes() const { return systeme->boucle.fautes(); }

#endif
