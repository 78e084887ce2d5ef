#pragma once
#include <QString>
#include <functional>
#include <vector>

// One piece of a caption: a language key or a fixed text.
struct Caption_Piece {
    bool Key = true;
    const char* Text = "";
};

// The caption of one control of the main window, as the pieces it is joined from.
struct Caption_Entry {
    const char* Control = "";
    std::vector<Caption_Piece> Pieces;
};

using Text_Of_Key = std::function<QString(const QString& key)>;

// The main window's captions in the order they are set; the Start button's comes from Start_Caption.
const std::vector<Caption_Entry>& Zendar_Main_Captions();
QString Compose_Caption(const Caption_Entry& entry, const Text_Of_Key& text);
// "Start", or "Stop" while the check script runs.
QString Start_Caption(bool check_running, const Text_Of_Key& text);

// The texts of the status bar's panels.
struct Status_Panel_Texts {
    QString Port;
    QString Connect;
    QString Version;
    QString Date;
    QString Work_Gas;
    QString Work_Petrol;
    // Empty with Keep_Mode: the mode panel keeps its text (a work state without a name).
    QString Mode;
    bool Keep_Mode = false;
};

struct Status_Panel_Inputs {
    QString Port_Name;
    bool Connected = false;
    QString Program_Name;
    QString Program_Version;
    QString Program_Date;
    int Work_Gas_Minutes = 0;
    int Work_Petrol_Minutes = 0;
    int Work_State = 0;
};

Status_Panel_Texts Zendar_Status_Panel_Texts(const Status_Panel_Inputs& in, const Text_Of_Key& text);

// The main window's hints: each control with the language key of its hint (the controls of one hint share it).
struct Hint_Entry {
    const char* Control = "";
    const char* Key = "";
};
const std::vector<Hint_Entry>& Zendar_Main_Hints();
// The all-injectors button's hint: its two keys in double quotes before the text.
QString All_Injectors_Hint(const Text_Of_Key& text);
// The CNG box's hint: on and off, each with what it means, on two lines.
QString Gas_Type_Hint(const Text_Of_Key& text);
