/*
 * Shows the host's windows through Win32 and pumps the calling thread's messages, which is how an
 * editor gets its events. The constructor sets the scale awareness and registers the window class
 * before any window is opened, and the destructor unregisters it, so windows have to be closed
 * first. Run loop questions get fixed answers here.
 */
#if defined (_WIN32)

#include "tools/vue/Bureau.h"

#include <pluginterfaces/gui/iplugview.h>

#include <windows.h>

using namespace Steinberg;

namespace
{
const wchar_t* const nomClasse = L"wyx-vue";
} // namespace

struct Bureau::Systeme
{
    HBRUSH pinceau = nullptr;
};

Bureau::Bureau (Retrait) : systeme (std::make_unique<Systeme>())
{
    // Aware of each display's scale, as hosts are: windows are then sized in
    // physical pixels, and the plug-in reads its display's scale from them.
    using Conscience = BOOL (WINAPI*) (HANDLE);
    // Looked up at run time, so that the program still starts with a user32 that lacks the
    // function; the awareness then stays as it was.
    if (auto* user32 = ::GetModuleHandleW (L"user32.dll"))
        if (auto declarer = reinterpret_cast<Conscience> (reinterpret_cast<void*> (::GetProcAddress (user32, "SetProcessDpiAwarenessContext"))))
            declarer ((HANDLE) (LONG_PTR) -4); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2

    // Converted channel by channel, since a COLORREF keeps red in its lowest byte: 0xffff00ff
    // gives 255, 0, 255, and alpha is dropped.
    const juce::Colour couleur (fond);
    systeme->pinceau = ::CreateSolidBrush (RGB (couleur.getRed(), couleur.getGreen(), couleur.getBlue()));
    WNDCLASSW classe {};
    // The default procedure is enough: it erases the background with the class brush.
    classe.lpfnWndProc = ::DefWindowProcW;
    classe.hInstance = ::GetModuleHandleW (nullptr);
    classe.hbrBackground = systeme->pinceau;
    classe.lpszClassName = nomClasse;
    ::RegisterClassW (&classe);
}

Bureau::~Bureau()
{
    ::UnregisterClassW (nomClasse, ::GetModuleHandleW (nullptr));
    ::DeleteObject (systeme->pinceau);
}

juce::String Bureau::erreur() const { return {}; }

const char* Bureau::typeFenetre() const { return kPlatformTypeHWND; }

tresult Bureau::interfaceCadre (const TUID, void** objet)
{
    *objet = nullptr;
    return kNoInterface;
}

// This style has no border or title, so the size given is the client size. Clipping the children
// keeps the background from being painted over the editor.
void* Bureau::ouvrirFenetre (int largeur, int hauteur)
{
    // A pop-up shown without being activated: Wine hands it to no window
    // manager.
    auto* fenetre = ::CreateWindowExW (0, nomClasse, nomClasse, WS_POPUP | WS_CLIPCHILDREN, 0, 0, largeur, hauteur,
                                       nullptr, nullptr, ::GetModuleHandleW (nullptr), nullptr);
    // On failure the null handle goes back to the caller.
    if (fenetre != nullptr)
    {
        ::ShowWindow (fenetre, SW_SHOWNOACTIVATE);
        ::UpdateWindow (fenetre);
    }
    return fenetre;
}

void Bureau::redimensionner (void* fenetre, int largeur, int hauteur)
{
    ::SetWindowPos (static_cast<HWND> (fenetre), nullptr, 0, 0, largeur, hauteur, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

juce::Rectangle<int> Bureau::zone (void* fenetre)
{
    RECT client {};
    POINT coin { 0, 0 };
    // GetClientRect gives only a size, its corner being 0, 0; the position on the screen comes
    // from ClientToScreen. If either fails the rectangle is empty.
    if (! ::GetClientRect (static_cast<HWND> (fenetre), &client) || ! ::ClientToScreen (static_cast<HWND> (fenetre), &coin))
        return {};
    return { (int) coin.x, (int) coin.y, (int) (client.right - client.left), (int) (client.bottom - client.top) };
}

void Bureau::fermerFenetre (void* fenetre) { ::DestroyWindow (static_cast<HWND> (fenetre)); }

void Bureau::attendre (int ms)
{
    // The wait ends at the first message, so the rest is worked out again from a fixed end: woken
    // after 30 ms of 100, it waits 70 more. With ms at 0 no message is handled.
    const auto fin = juce::Time::getMillisecondCounterHiRes() + ms;
    for (auto reste = ms; reste > 0; reste = (int) (fin - juce::Time::getMillisecondCounterHiRes()))
    {
        ::MsgWaitForMultipleObjects (0, nullptr, FALSE, (DWORD) reste, QS_ALLINPUT);
        MSG message;
        // Emptied completely, because the wait above wakes for new input, not for messages already
        // seen and left in the queue.
        while (::PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage (&message);
            ::DispatchMessageW (&message);
        }
    }
}

// Windows has no run loop to hand out: nothing of the plug-in's can be left
// in the host.
void Bureau::vueLiberee() {}

int Bureau::fautes() const { return 0; }

#endif
