#pragma once
#include "config/settings_table.h"

#include <QByteArray>
#include <QList>
#include <utility>

class Settings_Class;

// Sorvik's own keys in the settings file, apart from the window places and the 3D colours (written with them) and
// the fonts of the 3D windows (the font module's keys).  The keys Sorvik shares with the other programs (the link,
// the car files, the averaging, the password check, the recordings, the language, the oscilloscope channels and
// the full screen) belong to the shared settings object.
struct Sorvik_Settings {
    bool CLB_View_Full_SCR = false;
    bool CLB_View_MAP = true;
    bool CLB_View_Min_Petrol = false;
    bool CLB_View_Max_RPM = false;
    int Panels_Opacity = 100; // per cent
    // The dealer's name for the Control window's label; read, never written.
    QByteArray Name_Pult;
    int OSC_Array_Step_Num = 100;
    int OSC_Scale_Step = 10;
    int OSC_Grid_Opacity = 100; // per cent
    bool OSC_Auto_Scaled = false;
    int OSC_Diagram_Opacity = 100; // per cent
    int OSC_Diagram_Width = 1;
};

// How Sorvik reads its settings file: texts trimmed, an empty text counted as missing (the file variant cannot
// write one back); and where its defaults of shared keys differ (the main window does not start full screen).
inline constexpr Setting_Text_Rule Sorvik_Text_Rule = Setting_Text_Rule::Trimmed_Not_Empty;
QList<std::pair<QByteArray, QByteArray>> Sorvik_Shared_Defaults();

Settings_Table<Sorvik_Settings> Sorvik_Settings_Table();

// Reads Sorvik's own keys found in the loaded file. A missing key, a number that is not a whole number and a flag
// other than True/False keep the value; numbers are clamped to their range.
void Sorvik_Settings_Read(Key_File& file, Sorvik_Settings& settings);

// Sorvik's comments: the language text of the comment key, empty where the language has no text of its own (the
// text would be the key's name).
Setting_Comment Sorvik_Settings_Comment(const Settings_Class& shared);

// Writes Sorvik's key list in its fixed order, the shared keys from the shared object and Sorvik's own (all but
// "Name_Pult") from its struct, each with the comment `comment(key + "_Rem")`.
void Sorvik_Settings_Write(
    Key_File& file, const Settings_Class& shared, const Sorvik_Settings& settings, const Setting_Comment& comment);
