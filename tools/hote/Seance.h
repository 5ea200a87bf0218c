#pragma once

#include "tools/hote/HoteVst3.h"

#include <functional>

// What the test host's window command is asked to do.
struct OptionsFenetre
{
    juce::String bundle, signal, piste, capture;
    double frequence = 48000.0, duree = 0.0; // duree 0: until the window is closed
    int bloc = 512, canaux = 2, instances = 1, cycles = 0;
    bool sansAudio = false, fermerALEnvers = false;
    juce::StringPairArray reglages;
};

// Opens the editor of every instance in a window of its own, as a host does,
// with the host playing meanwhile, and answers the commands read from the
// standard input:
//   capture <file.png> [instance]  screenshot of an editor from the X server
//   jouer | arreter                play the signal or silence; opened with
//                                  sansAudio, the first jouer prepares the
//                                  plug-ins first ("prepared")
//   regler <id>=<valeur>           set a parameter as one gesture
//   piste <nom>                    give the track a new name
//   fermer                         close everything and quit
// Returns the process exit code.
int ouvrirFenetres (std::unique_ptr<HoteVst3> premier, const OptionsFenetre& options,
                    const std::function<void (const juce::String&)>& dire);
