#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>

// A child program with a pipe to its standard input and one from its standard
// output and error together, over POSIX or Windows handles (the framework's
// child processes have no input). Killed if still running when destroyed.
class Enfant
{
public:
    // The program and its arguments; the program is a path.
    explicit Enfant (const juce::StringArray& ligne);
    ~Enfant();

    bool lance() const;

    // Appends what arrives within the time; false when nothing came, on time
    // out or at the end of the output.
    bool lire (std::string& vers, int delaiMs);

    // Writes to the program's input; a program that has gone is ignored.
    void ecrire (const std::string& octets);

    // The exit code once the program has ended (on POSIX 128 + the signal
    // that ended it), none while it runs.
    std::optional<int> fin();

private:
    struct Systeme;
    std::unique_ptr<Systeme> systeme;
};
