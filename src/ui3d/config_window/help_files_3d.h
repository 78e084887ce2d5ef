#pragma once
#include <QString>
#include <functional>

class Document_Opener;

// The two help buttons of the key-help page: a manual (PDF) from the help folder, a wiring picture (JPG) from
// the language folder, each picked in a file dialog and shown by the desktop's viewer.
enum class Help_File_Kind { PDF, JPG };

struct Help_File_Dialog {
    QString Folder;
    QString Default_Suffix;
    QString Filter;
};
Help_File_Dialog Help_File_Dialog_Of(Help_File_Kind kind, const QString& help_folder, const QString& language_folder);

// Asks for a file and opens the one chosen (as a file, never through a shell); a cancel (empty name) opens
// nothing. Returns whether a file went to the opener.
bool Open_Help_File(const Help_File_Dialog& dialog, const std::function<QString(const Help_File_Dialog&)>& choose,
    Document_Opener* opener);
