#pragma once

#include "tests/editor/widgets/EssaiWidgets.h"

// Mouse rules written as tables: a script of actions for one widget, and
// what the host saw of each parameter in a short form.
//
// A script is a list of actions separated by commas, each a word and its
// numbers (points in the widget's pixels; drags relative to the press):
//   "survol x y"  mouse move            "entree x y"   mouse enter
//   "sortie"      mouse exit            "appui x y"    mouse down
//   "glisse dx dy"  drag to the press point plus (dx, dy)
//   "relache"     mouse up where the mouse is;  "relache x y"  at a point
//   "clic x y"    down then up
//   "double x y"  down, up, down, up, double click (this framework's order)
//   "double-appui x y"  the double click inside the second press
//   "haut x y", "bas x y"  one wheel step up or down
//   "molette x y dx dy"   a wheel event with these deltas
void jouerScript (Souris& souris, const juce::String& script);

// The journal's events for one parameter: "(" a gesture begins, the plain
// value of each change, ")" it ends; "( 2 )" is one gesture that sets 2.
juce::String gestesDe (const JournalGestes& journal, const juce::String& id);
// Every parameter that saw something, "id: events" joined by " | ".
juce::String gestesDeTous (const JournalGestes& journal);
