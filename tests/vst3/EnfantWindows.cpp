/*
 * Runs the child program with CreateProcessW over two anonymous pipes, one into its standard input
 * and one shared by its standard output and error. Windows takes one command line instead of a
 * list, so the arguments are quoted and joined first. Reading looks at the pipe between short
 * sleeps until its time is up. The process handle stays open until destruction, so the exit code
 * can be asked for repeatedly.
 */
#if defined (_WIN32)

#include "tests/vst3/Enfant.h"

#include <windows.h>

// A null handle stands for a pipe or process that was not made, and the methods test for it.
struct Enfant::Systeme
{
    PROCESS_INFORMATION processus {};
    HANDLE entree = nullptr, sortie = nullptr;
};

namespace
{
// One argument as the C runtime's command line parser reads it back:
// quoted, with its quotes and the backslashes before them escaped.
juce::String argumentCite (const juce::String& a)
{
    // An empty argument needs its quotes, or it would vanish from the line. Backslashes alone need
    // none, as they are special only before a quote.
    if (a.isNotEmpty() && ! a.containsAnyOf (" \t\""))
        return a;
    juce::String cite ("\"");
    int barres = 0;
    for (const auto c : a)
    {
        if (c == '\\')
        {
            ++barres;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean: one before a
        // quote becomes three and the quote, while one before a letter stays one.
        cite << juce::String::repeatedString ("\\", c == '"' ? 2 * barres + 1 : barres) << juce::String::charToString (c);
        barres = 0;
    }
    // Trailing backslashes are doubled so that the last one does not escape the closing quote.
    return cite + juce::String::repeatedString ("\\", 2 * barres) + "\"";
}
} // namespace

Enfant::Enfant (const juce::StringArray& ligne) : systeme (std::make_unique<Systeme>())
{
    SECURITY_ATTRIBUTES heritable { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    HANDLE entreeEnfant = nullptr, sortieEnfant = nullptr;
    if (! ::CreatePipe (&entreeEnfant, &systeme->entree, &heritable, 0))
        return;
    if (! ::CreatePipe (&systeme->sortie, &sortieEnfant, &heritable, 0))
    {
        ::CloseHandle (entreeEnfant);
        return;
    }
    // Only the child's ends are inherited.
    ::SetHandleInformation (systeme->entree, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation (systeme->sortie, HANDLE_FLAG_INHERIT, 0);

    juce::StringArray cites;
    for (const auto& a : ligne)
        cites.add (argumentCite (a));
    // CreateProcessW may write into its command line, so it gets a modifiable buffer.
    std::wstring commande (cites.joinIntoString (" ").toWideCharPointer());

    STARTUPINFOW demarrage {};
    demarrage.cb = sizeof (demarrage);
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = entreeEnfant;
    demarrage.hStdOutput = sortieEnfant;
    demarrage.hStdError = sortieEnfant;
    // With no application name given, the program is the first item of the command line. Handle
    // inheritance must be on for the child to receive its pipe ends.
    if (! ::CreateProcessW (nullptr, commande.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                            &demarrage, &systeme->processus))
        systeme->processus = {};

    ::CloseHandle (entreeEnfant);
    ::CloseHandle (sortieEnfant);
}

Enfant::~Enfant()
{
    if (systeme->processus.hProcess != nullptr)
    {
        // A child that has already ended is not terminated again, and the wait after a kill is
        // bounded.
        if (! fin().has_value())
        {
            ::TerminateProcess (systeme->processus.hProcess, 1);
            ::WaitForSingleObject (systeme->processus.hProcess, 5000);
        }
        ::CloseHandle (systeme->processus.hProcess);
        ::CloseHandle (systeme->processus.hThread);
    }
    for (auto* h : { systeme->entree, systeme->sortie })
        if (h != nullptr)
            ::CloseHandle (h);
}

bool Enfant::lance() const
{
    return systeme->processus.hProcess != nullptr;
}

bool Enfant::lire (std::string& vers, int delaiMs)
{
    // An anonymous pipe cannot be waited on: look for waiting bytes now and
    // then. A pipe whose writer has gone fails the look.
    const auto finAttente = ::GetTickCount64() + (ULONGLONG) juce::jmax (0, delaiMs);
    for (;;)
    {
        DWORD enAttente = 0;
        if (systeme->sortie == nullptr || ! ::PeekNamedPipe (systeme->sortie, nullptr, 0, nullptr, &enAttente, nullptr))
            return false;
        // ReadFile would block on an empty pipe, so it runs only when bytes are waiting.
        if (enAttente > 0)
        {
            char lu[4096];
            DWORD n = 0;
            if (! ::ReadFile (systeme->sortie, lu, juce::jmin (enAttente, (DWORD) sizeof (lu)), &n, nullptr) || n == 0)
                return false;
            vers.append (lu, n);
            return true;
        }
        // The clock is checked after the look, so a delay of 0 still takes what is there.
        if (::GetTickCount64() >= finAttente)
            return false;
        ::Sleep (5);
    }
}

void Enfant::ecrire (const std::string& octets)
{
    DWORD ecrits = 0;
    if (systeme->entree != nullptr)
        ::WriteFile (systeme->entree, octets.data(), (DWORD) octets.size(), &ecrits, nullptr);
}

std::optional<int> Enfant::fin()
{
    DWORD code = 0;
    // The zero wait tells whether the process has ended; the exit code alone cannot, since a
    // running process reports STILL_ACTIVE, a plain number.
    if (systeme->processus.hProcess == nullptr || ::WaitForSingleObject (systeme->processus.hProcess, 0) != WAIT_OBJECT_0
        || ! ::GetExitCodeProcess (systeme->processus.hProcess, &code))
        return std::nullopt;
    return (int) code;
}

#endif
