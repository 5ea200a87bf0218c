#pragma once

// The help texts the controls show as tooltips (UTF-8). The Auto button's
// text is also the status box's help while the automatic setting is silent.
namespace aides
{
extern const char* const gain;
extern const char* const selecteur;
extern const char* const aigu;
extern const char* const sortie;
extern const char* const medium;
extern const char* const grave;
extern const char* const passeHaut;
extern const char* const eq;
extern const char* const phase;
extern const char* const autoGain;
extern const char* const autoReglage;
} // namespace aides
