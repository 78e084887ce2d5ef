#pragma once
#include "config/settings_table.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <utility>

class Settings_Class;

// The settings keys Zendar keeps beside the shared settings object.
struct Zendar_Own_Settings {
    QByteArray Name_Pult; // the switch panel's name text
    int Wheel_Compensation = 3;
    bool Inject_Gas_Line = false;
    bool Inject_Petrol_Line = false;
};

// The word the switch panel shows when the program runs under its own name.
inline constexpr const char* Zendar_Maker_Pult_Name = "Vireto";

// Where Zendar's defaults of shared keys differ from the shared ones (the calibration script "Fast calibration").
QList<std::pair<QByteArray, QByteArray>> Zendar_Shared_Defaults();

Settings_Table<Zendar_Own_Settings> Zendar_Settings_Table();

// After the shared settings were created and read: the model names from the model table, then Zendar's own keys
// from its settings file. The model names and the switch-panel name come from the file only for an edition of
// another name; under the program's own name the panel shows the maker's word.
void Zendar_Settings_Create(
    Settings_Class& settings, Zendar_Own_Settings& own, const std::array<const char*, 8>& model_display_names);

// The settings window's Load: the shared keys, then Zendar's own; false when there is no settings file.
bool Zendar_Settings_Load(Settings_Class& settings, Zendar_Own_Settings& own);
// The settings window's Default: every default but the port, the language with its font and the password check;
// nothing is written.
void Zendar_Settings_Default(Settings_Class& settings, Zendar_Own_Settings& own);

// The exit write (and the settings window's Save): the settings file opened, Zendar's key list written in its order
// (each with the language text of its comment key), the oscilloscope keys after it, the file saved and the language key
// set. Keys of other programs already in the file stay. False when the file could not be written
// (settings.Settings_Error says why).
bool Zendar_Settings_Exit_Write(Settings_Class& settings, const Zendar_Own_Settings& own);
