#pragma once
#include "config/request_code.h"
#include <QByteArray>
#include <QLine>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Configuration_Class;
class Key_File;

// The new-car wizard without its windows: the step it stands on, which of its buttons act, the requests its
// moves ask of the link, and the small rules of its editors. Every program's wizard window drives one object.

inline constexpr int Input_Step_First = 1;
inline constexpr int Input_Step_Last = 13;
inline constexpr int Input_Wait_Save_Ms = 10000;
// The detection window's refresh request restarts the save wait with this interval.
inline constexpr int Input_Refresh_Ms = 100;

// Pending-request codes the wizard leaves to the link.
inline constexpr Request_Code Input_Request_Mode = Request_Code::Petrol;
inline constexpr Request_Code Input_Request_Config_Item = Parameter_Request(69);
// Newer firmware reads the configuration back through the RPM settings' exchange.
inline constexpr Request_Code Input_Request_Read_Config_New = Request_Code::RPM_Settings;
inline constexpr Request_Code Input_Request_Read_Config_Old = Request_Code::Read_Configuration;

// What one step change asks of the window beyond showing the new step.
struct Input_Move {
    Request_Code Pending_Request = Request_Code::None;
    int Save_Up_To = 0; // the steps 1..Save_Up_To are written into the car file first (0 = nothing)
    bool Transmit = false; // the configuration goes to the controller once, then the save wait starts
    bool Start_Wait = false; // Timer_Wait_Save starts with Input_Wait_Save_Ms
    bool Name_Car_File = false; // the settings' current file becomes the car number + ".cfg"
};

class Input_Wizard
{
public:
    int Input_Step = Input_Step_First;
    bool Car_File_Set = false;
    bool Car_File_Ask_Overwrite = false;
    bool Input_Open = false;

    bool Back_Enabled = false;
    bool Next_Enabled = false;
    bool Cancel_Enabled = true;
    bool Start_ACB_Enabled = false;
    // Timer_Wait_Save runs with the 10 s interval: the controller has not confirmed the save yet.
    bool Waiting_Save = false;

    // A fresh run: with a connected controller and a running engine step 1 is passed over.
    Input_Move Start(bool connected, bool engine_running);
    // Refused (nothing changes) while Next is disabled or on the last step.
    Input_Move Next(bool connected, int work_state);
    // Refused while Back is disabled or on the first step.
    void Back();
    // The request that reads the configuration back after a cancel (0 without a controller); the wizard closes.
    Request_Code Cancel(bool connected, int firmware_version);
    // A current-data reply while the wizard is open: on step 1 Next acts exactly while the engine runs.
    void Engine_State(bool running);
    // The controller reports that it stored the data.
    void Saved(bool connected);
    // No confirmation within the wait.
    void Wait_Timed_Out();
    // The link's watchdog lost a transfer: one step back.
    void Transfer_Failed();
    // The window is shown / closed (closing by the window manager counts as a cancel, done by the window).
    void Opened() { Input_Open = true; }
    void Closed();
};

// 18 for firmware 155..199 and from 220 on, 3 for all others.
Request_Code Input_Read_Config_Request(int firmware_version);

// Keys the step writes into the car file (steps 1, 4 and 13 write none).
QStringList Input_Step_Keys(int step);
// Writes the keys of steps 1..up_to into the open file, each with the comment of its key + "_Rem". Flags are
// "True"/"False", integers decimal, texts through encode.
void Input_Write_Step_Keys(Key_File& file, const Configuration_Class& config, int up_to,
    const std::function<QByteArray(const QString& key)>& comment,
    const std::function<QByteArray(const QString& text)>& encode);

// The car number names a file in the configuration folder: at most 8 bytes in the file-name encoding, no path
// separators, "..", control characters or \ / : * ? " < > |.
inline constexpr int Car_Number_Max_Bytes = 8;
struct Car_Number_Check {
    QString Text; // what the field keeps
    bool Refused = false; // the typed text was refused; Text is the previous one
    bool Cut = false; // the typed text was longer than the limit
};
Car_Number_Check Check_Car_Number(
    const QString& previous, const QString& typed, const std::function<QByteArray(const QString& text)>& encode);

// The RPM sensitivity up-down: steps of 1 below 10, of 10 from 10 to 300, of 50 above; within 5..2000.
inline constexpr int Input_Sensitiv_Min = 5;
inline constexpr int Input_Sensitiv_Max = 2000;
int RPM_Sensitiv_Step(int position, bool up);

// The switch-over temperatures never end equal: a petrol-to-gas temperature stepped onto the vaporizer
// temperature pushes the latter one step down; a vaporizer temperature stepped onto the other pushes it one step
// up, and where it cannot go up (top of its range) the vaporizer's step is refused.
struct Temperature_Pair {
    int PG_Temper = 0;
    int GP_TempVap = 0;
    bool Refused = false;
};
Temperature_Pair Step_PG_Temper(int pg_temper, int gp_tempvap, int new_pg_temper);
Temperature_Pair Step_GP_TempVap(int pg_temper, int gp_tempvap, int new_gp_tempvap);

// The polarity boxes: the box just toggled decides; unticking the only ticked box ticks it again.
bool Polarity_After_Toggle(bool polarity_plus, bool plus_box, bool checked);

// The pulse of the polarity picture, a polyline in a picture `width` wide: a positive pulse rises from the low
// line (y 40) at x 30 to y 10 and falls back at x 50; a negative one the other way.
std::vector<QPoint> Polarity_Pulse_Points(bool plus, int width);
// The 14 x 14 sign beside a polarity box: a horizontal bar through the middle, and for plus a vertical one.
std::vector<QLine> Polarity_Sign_Lines(bool plus);

// What the firmware offers the wizard's petrol and switch-over steps.
struct Input_Firmware_Enabling {
    bool Non_Sequential_And_Plus = false; // non-sequential injection, the plus polarity and its pictures
    bool PG_Delay = false; // the delay after ignition
    bool Preheating = false; // the preheating box
};
Input_Firmware_Enabling Input_Enabling_For(int firmware_version);

// The switch-over values that differ from their defaults (their editors are marked); the preheating time and
// the vaporizer temperature count only while their editors are enabled.
QStringList Input_Non_Default_Keys(const Configuration_Class& config, bool preheating_enabled, bool tempvap_enabled);

// The comments keep their lines on one line of the car file: CR as 0x1D, LF as 0x1A.
QString Store_Comments(const QString& memo_text);
QString Load_Comments(const QString& stored);
