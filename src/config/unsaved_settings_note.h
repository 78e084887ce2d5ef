#pragma once
#include <QString>
#include <optional>

// A settings write that fails at exit cannot be shown any more: the windows are
// gone.  A small note beside the settings file carries the failure to the next
// start, which tells the fitter.

// Leaves the note; on a full disk it may hold no text, but an empty file still says it.
void Leave_Unsaved_Settings_Note(const QString& settings_path, const QString& error);
// The note's text when the last exit left one (empty when its text was lost); the note is removed.
std::optional<QString> Take_Unsaved_Settings_Note(const QString& settings_path);
// What the fitter is told.
QString Unsaved_Settings_Message(const QString& settings_path, const QString& note);
