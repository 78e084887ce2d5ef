#pragma once
#include "config/program_variant.h"
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// Which named controls of the main window each firmware capability enables,
// in the order the set-ups apply them.  The main window applies the steps to
// its controls by name (later steps win) and runs the page routines named with
// their flag; the core decides, so the rules are tested without windows.
struct Capability_Step {
    QString Step; // the enabling step, e.g. "Enable_RPM_Filter_Group"
    bool On = false;
    QStringList Controls; // enabled when On, disabled otherwise
    // Page routines run with On; they keep the pages' own rules (which may untick boxes), so the set-up
    // need not repeat them.
    QStringList Routines;
    QStringList Shown_When_On; // shown when On, hidden otherwise
};

struct Capability_Set_Up {
    bool Full = false; // full set-up (identified firmware) or reduced
    std::vector<Capability_Step> Steps;

    // Flags other modules read.
    bool Software_Level_Sensor = false;
    bool Power_Input = false; // 9-point map, CNG options
    bool Automatic_Calibration_Flag = false;
    bool Idle_Point_Marking = false;
    bool RPM_Grid = false;
    bool RPM_Grid_Small = false;
    bool Injection_Correction = false;
    bool Gas_Accident = false;
    bool Password_Check = false; // Label_checkPassword: the controller's password lock
    bool Gas_Injector_Link = false; // injector-link errors in the error list
    double Pressure_Scale = 1.0;
    int Map_Points = 6;
    std::vector<int> Yellow_Wire_Modes; // supported yellow-wire modes
    bool Yellow_Wire_Restricted = false;
    // Caption keys.
    QString RPM_Scaler_Caption_Key;
    QString Lambda_Group_Caption_Key;
    // Configuration values the set-up clears.
    bool Clear_Service_Time = false; // Service_Time, Service_Time_Cnt := 0
    bool Clear_ST_Mileage = false; // Service_Time_Speed, Service_Time_Block := 0
    bool Untick_Blow_Off = false; // CheckBox_CFG_GP_Pressure_High, _BO_On, _BO_Full_Group unticked
    bool Clear_Yellow_Wire_Text = false;
    bool Clear_Gas_Accident_Current = false; // Edit_CFG_GAS_Accident_Current emptied (else it shows the counter)
    // The Link_Controls state the service-timer frames depend on.
    bool ST_Block_Gas_Enabled = false;

    // The enabled state of every control the steps name, after all of them.
    std::map<QString, bool> Final_States() const;
    // Visibility after all steps (only controls a step shows or hides).
    std::map<QString, bool> Final_Visibility() const;
};

struct Capability_Inputs {
    explicit Capability_Inputs(Program_Variant variant)
        : Variant(variant)
    {
    }
    int Version = 0; // 0: the reduced set-up
    bool KR_Model = false;
    Program_Variant Variant;
    bool Inject_Auto = false; // the configuration's automatic injection option
    bool Service_Mode = false; // the hidden service mode
    // The class-0x35 identification runs the reduced set-up with the version it reported.
    bool Reduced = false;
};

// The set-up after an identification or a loaded car file: the full set-up for
// an identified firmware of the class-0x17 protocol (or a file's version), the
// reduced one for version 0 and after every class-0x35 identification.
Capability_Set_Up Capability_Controls(const Capability_Inputs& inputs);

// The editors of one parameter code (65 .. 173) on the Configuration page: the
// table the transmit-now mechanism locks while a value is written.
QStringList Param_Control_Names(int code);
