#pragma once
#include "config/program_variant.h"
#include "config/settings_table.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class Program_Context;
class Settings_Class;
struct Settings_Hooks;
class Status_Display;
class Status_Timer;

// What a program gives the shared start-up: who it is and the few places where its windows take part.
struct Program_Start_Up {
    explicit Program_Start_Up(Program_Variant variant)
        : Variant(variant)
    {
    }
    Program_Variant Variant;
    // The folder that is current at start-up: it holds the settings file, the car files and the recordings.
    QString Base_Folder;
    // How the program reads the texts of its settings file, and its defaults of shared keys where they differ
    // from the shared ones (key and value as in the file).
    Setting_Text_Rule Settings_Text_Rule = Setting_Text_Rule::As_Found;
    QList<std::pair<QByteArray, QByteArray>> Settings_Defaults;
    // The keys of the program's own settings table.
    QList<QByteArray> Settings_Keys;
    // Copies the window's place into the settings before they are written.
    std::function<void(Settings_Class&)> Capture_Window_State;
    // Runs once the language layer, the settings and the configuration with its defaults exist, before the
    // status ring and the car file: the windows attach to them here.
    std::function<void()> Configuration_Created;
    // Where the status ring shows its warnings and its rotation timer; both must be given.
    Status_Display* Display = nullptr;
    Status_Timer* Timer = nullptr;
};

// The product name of a program: its settings, title and updater go by it, and an executable of another name
// is an edition of its own.
QString Product_Name_Of(Program_Variant variant);

// The start-up every program shares: the paths from the base folder and the executable's name, the link, run
// and live state cleared, the language layer, the settings read from their file, the configuration with its
// sensor and parameter defaults, the status ring, and the car file with the calibration data it carries.
void Start_Up_Program(Program_Context& context, const Program_Start_Up& start_up);

// The files the start found but could not take (a FIFO, a folder, too large, binary or UTF-16 text): the settings
// file, the chosen language's file and the temperature table; one message each, naming the file, why, and what the
// program does instead. Said at once, while the fitter can act on it.
QStringList Start_Up_File_Refusals(Program_Context& context);
// Why the chosen language's file cannot be read and what the program does instead ("" when it can): at start and
// when the fitter chooses a language.
QString Language_File_Refusal(Program_Context& context);
// What the start tells the fitter in one message ("" for nothing): the settings the last exit could not write (the
// note it left is taken), then the files refused now.
QString Start_Up_Message(Program_Context& context);

// The names of the settings hooks left empty. A program whose Settings page shows every key group sets them all;
// one left empty would save, load or reset its group silently not at all.
QStringList Settings_Hooks_Missing(const Settings_Hooks& hooks);
