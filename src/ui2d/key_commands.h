#pragma once

// The main window's single-key commands. The pure part: which command a key stands for on which page;
// the main window checks the rest (button enabled, focus) when it runs the command.
namespace Main_Page
{
enum : int { General = 0, Configuration, Calibration, Oscilloscope, AutoCalibration, Errors, Settings, About, Count };
}

enum class Key_Command {
    None,
    CLB_Release_Point, // Esc
    CLB_Move_Point, // arrows on the Calibration page; Number is the Qt key
    CFG_Options_Previous,
    CFG_Options_Next,
    CLB_Select_Point, // digits 0..8, Number the point
    CLB_Select_Point_Keypad, // numeric pad 0..8 (point editor)
    Press_Injector_All,
    Press_Injector, // Number 1..6; C with button 3 disabled acts as Continue
    New_Car_Continue,
    Page_Default,
    Toggle_Maximised,
    Open_Help,
    Wiring_Diagram,
    Page_Load,
    Work_Mode,
    CLB_Digit_Left_Click, // O
    CLB_Hold_P, // P pressed; released by the key-up
    Page_Receive,
    Page_Save,
    Page_Toggle_Start, // S on the Oscilloscope and AutoCalibration pages
    Page_Transmit,
    Show_Page, // Number 0..7
    Shut_Down_Steps, // F10
};

struct Key_Action {
    Key_Command Command = Key_Command::None;
    int Number = 0;
    bool operator==(const Key_Action&) const = default;
};

struct Key_Situation {
    int Page = Main_Page::General;
    bool Keypad = false;
    bool New_Car_Panel_Shown = false;
};

// key is a Qt::Key value. The Shift state is not looked at.
Key_Action Find_Key_Command(int key, const Key_Situation& situation);
