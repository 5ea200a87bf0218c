/*
 * Runs the child program with posix_spawn over two pipes, one into its standard input and one
 * shared by its standard output and error. Reads are bounded by poll. The exit is collected once
 * by waitpid; after that the stored code answers and pid is back at -1, so the destructor does not
 * signal a process already reaped.
 */
#if ! defined (_WIN32)

#include "tests/vst3/Enfant.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct Enfant::Systeme
{
    pid_t pid = -1;
    int entree = -1, sortie = -1;
    std::optional<int> code;
};

Enfant::Enfant (const juce::StringArray& ligne) : systeme (std::make_unique<Systeme>())
{
    // A program that died must fail the test, not end it on a write to its
    // input.
    std::signal (SIGPIPE, SIG_IGN);
    int versEnfant[2], depuisEnfant[2];
    // The parent's ends must not leak into the child, which would then hold its own input open.
    // The copies made by dup2 below lose the close-on-exec flag.
    if (pipe2 (versEnfant, O_CLOEXEC) != 0)
        return;
    if (pipe2 (depuisEnfant, O_CLOEXEC) != 0)
    {
        close (versEnfant[0]);
        close (versEnfant[1]);
        return;
    }

    std::vector<std::string> textes;
    for (const auto& a : ligne)
        textes.push_back (a.toStdString());
    // The pointers lead into textes, so that vector must be complete before this loop: growing it
    // could move the strings.
    std::vector<char*> argv;
    for (auto& t : textes)
        argv.push_back (t.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, versEnfant[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, depuisEnfant[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, depuisEnfant[1], STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        systeme->pid = pid;
    posix_spawn_file_actions_destroy (&actions);

    // If the parent kept the child's write end, reading would never reach the end of the output.
    close (versEnfant[0]);
    close (depuisEnfant[1]);
    systeme->entree = versEnfant[1];
    systeme->sortie = depuisEnfant[0];
}

Enfant::~Enfant()
{
    if (systeme->pid > 0)
    {
        kill (systeme->pid, SIGKILL);
        waitpid (systeme->pid, nullptr, 0);
    }
    if (systeme->entree >= 0)
        close (systeme->entree);
    if (systeme->sortie >= 0)
        close (systeme->sortie);
}

bool Enfant::lance() const
{
    return systeme->pid > 0 || systeme->code.has_value();
}

bool Enfant::lire (std::string& vers, int delaiMs)
{
    pollfd attente { systeme->sortie, POLLIN, 0 };
    // A hang-up also wakes poll; the read then returns 0, reported as false.
    if (systeme->sortie < 0 || poll (&attente, 1, juce::jmax (0, delaiMs)) <= 0)
        return false;
    char lu[4096];
    const auto n = read (systeme->sortie, lu, sizeof (lu));
    if (n <= 0)
        return false;
    vers.append (lu, (size_t) n);
    return true;
}

void Enfant::ecrire (const std::string& octets)
{
    [[maybe_unused]] const auto n = write (systeme->entree, octets.data(), octets.size());
}

std::optional<int> Enfant::fin()
{
    int etat = 0;
    if (systeme->pid > 0 && waitpid (systeme->pid, &etat, WNOHANG) == systeme->pid)
    {
        systeme->pid = -1;
        // A child ended by SIGKILL, signal 9, gives 137.
        systeme->code = WIFEXITED (etat) ? WEXITSTATUS (etat) : 128 + WTERMSIG (etat);
    }
    return systeme->code;
}

#endif
