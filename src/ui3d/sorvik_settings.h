#pragma once
#include "config/key_file.h"
#include <QByteArray>
#include <QString>
#include <functional>

// Sorvik's own settings: its key set in the settings file, apart from the window places and the 3D colours
// (written with them) and the fonts of the 3D windows (the font module's keys).
struct Sorvik_Settings {
    QByteArray Language = "English";
    bool CheckPassword = false;
    QByteArray CFG_File_Path;
    QByteArray CFG_File_Name;
    QByteArray Port_Name = "COM1";
    bool Search_Port = false;
    int Reply_Delay = 60; // ms, 1..999
    bool GEN_Averaging = true;
    int GEN_Averaging_Num = 20; // 1..100
    bool Full_Screen = false;
    bool CLB_View_Full_SCR = false;
    bool CLB_View_MAP = true;
    bool CLB_View_Min_Petrol = false;
    bool CLB_View_Max_RPM = false;
    int Panels_Opacity = 100; // per cent
    // The dealer's name for the Control window's label; read, never written.
    QByteArray Name_Pult;
    bool OSC_View_RPM = false;
    bool OSC_View_Gas = true;
    bool OSC_View_Petrol = true;
    bool OSC_View_DegVap = false;
    bool OSC_View_DegGas = false;
    bool OSC_View_PressDiff = true;
    bool OSC_View_PressColl = true;
    bool OSC_View_Liamb = true;
    int OSC_Array_Step_Num = 100;
    int OSC_Scale_Step = 10;
    int OSC_Grid_Opacity = 100; // per cent
    bool OSC_Auto_Scaled = false;
    int OSC_Diagram_Opacity = 100; // per cent
    int OSC_Diagram_Width = 1;
    QByteArray OSC_File_Path;
    QByteArray OSC_File_Name;
};

// The defaults for a start folder and a program name: the car files in <start>/Config as <program>.cfg, the
// recordings in <start>/Oscilloscope as <program>.osc.
Sorvik_Settings Sorvik_Settings_Defaults(const QByteArray& start_folder, const QByteArray& program_name);

// Reads every key found in the loaded file. A missing key, a number that is not a whole number and a flag other
// than True/False keep the value; numbers are clamped to their range.
void Sorvik_Settings_Read(Key_File& file, Sorvik_Settings& settings);

// Writes every key but "Name_Pult" in a fixed order, each with the comment `comment(key + "_Rem")`.
void Sorvik_Settings_Write(
    Key_File& file, const Sorvik_Settings& settings, const std::function<QByteArray(const QByteArray&)>& comment);

// Copies the settings that Sorvik shares with the shared settings object (link, car files, averaging, password
// check, recordings), fields of the same names, in either direction.
template <class From, class To> void Copy_Shared_Settings(const From& from, To& to)
{
    to.Port_Name = from.Port_Name;
    to.Search_Port = from.Search_Port;
    to.Reply_Delay = from.Reply_Delay;
    to.CFG_File_Path = from.CFG_File_Path;
    to.CFG_File_Name = from.CFG_File_Name;
    to.GEN_Averaging = from.GEN_Averaging;
    to.GEN_Averaging_Num = from.GEN_Averaging_Num;
    to.CheckPassword = from.CheckPassword;
    to.OSC_File_Path = from.OSC_File_Path;
    to.OSC_File_Name = from.OSC_File_Name;
}
