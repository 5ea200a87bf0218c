#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// A top-level window on the desktop holding a plug-in's editor, as a host
// shows it: the editor comes from createEditorIfNeeded and is deleted, after
// editorBeingDeleted, before the window goes.
class Fenetre : public juce::DocumentWindow
{
public:
    // Opens the window at the given top-left corner of the screen;
    // surFermeture runs when the user presses the window's close button.
    Fenetre (juce::AudioPluginInstance& plugin, juce::Point<int> coin, std::function<void()> surFermeture);
    ~Fenetre() override;

    // False when the plug-in gave no editor.
    bool aUnEditeur() const { return editeur != nullptr; }

    // The editor's area on the screen, in physical pixels.
    juce::Rectangle<int> zoneEditeur() const;

    void closeButtonPressed() override;

private:
    juce::AudioPluginInstance& plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editeur;
    std::function<void()> surFermeture;
};
