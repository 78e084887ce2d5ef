#pragma once
#include <vector>

// The members of the Configuration page's change-handler family, one row per editor: which configuration member
// it edits (by its car-file key; range, divisor, default and code come from the member table), the edit that
// shows the value, the row's linked rule and how it sends and recolours.

enum class CFG_Editor_Kind {
    Up_Down, // position; the shown edit takes value / divisor
    Check, // ticked state
    Radio_On, // ticked state (the member is on while this button is ticked)
    Radio_Off, // not ticked (the member is off while this button is ticked)
    Combo, // text, checked against the member's option list
    Track_Bar, // position
};

enum class CFG_Rule {
    None,
    PG_Pressure,
    GP_Pressure,
    PG_RPM,
    RPM_Source,
    RPM_Sensitiv,
    RPM_AutoFilter,
    RPM_Virtual,
    Auto_Corr_Map,
    Period_Save_Map,
    Num_Save_Map,
    Map_Type,
    Pressure_1_Bar,
    Liambda_Type,
    Liambda_Sensor,
    Gas_Type,
    Variator,
    Sensor_OFF,
    PG_Preheating,
    GP_RPM_Temp,
    Petrol_Filter_ON,
    Petrol_Pass_ON,
    Inject_Type,
    Inject_Num,
    Inject_Start,
    PWM_Duty,
    PWM_Freq,
    Inject_Auto,
    Inject_Corr,
    Inject_PMC,
    Lambda_Support,
    Level_Type,
    Level_Threshold,
    Level_Invert,
    GP_Pressure_High_ON,
    Enrichment_Petrol,
    GP_RPM_Petrol_Idle_ON,
    GP_Cut_Off_ON,
    Blow_Off_ON,
    GAS_Accident, // the counter's editors follow the option
    Inject_Mode, // MAZDA and LANOS injection modes, mirror images
    Idle_RPM, // the idle speed pushes the switch-over speed
    Blow_Off_Period, // the period's minimum follows impulse and cylinders
    Yellow_Wire,
    Service_Block,
    Service_Time,
    Service_Speed, // speed and mileage give the service interval
    Support_Diff_Press, // basic supports: the limit rule of their factors
    Support_Coll_Press,
    Support_Temp_Gas,
    Influence_Limit, // extended table: the limiter of the row's group (Limit_Group)
    RPM_CollPress, // the RPM ranges stay strictly increasing
};

// False for the rules whose editor shows its member in another form (packed bits, a duty or frequency, the service
// timer), so that the editor's number is not the member's.
constexpr bool CFG_Editor_Shows_Member(CFG_Rule rule)
{
    switch (rule) {
    case CFG_Rule::PWM_Duty:
    case CFG_Rule::PWM_Freq:
    case CFG_Rule::Period_Save_Map:
    case CFG_Rule::Num_Save_Map:
    case CFG_Rule::Service_Block:
    case CFG_Rule::Service_Time:
    case CFG_Rule::Service_Speed:
        return false;
    default:
        return true;
    }
}

struct CFG_Editor_Row {
    const char* Editor = "";
    const char* Key = "";
    CFG_Editor_Kind Kind = CFG_Editor_Kind::Up_Down;
    const char* Shown = ""; // the edit that shows the value ("" none)
    CFG_Rule Rule = CFG_Rule::None;
    // Push rule: when the new value equals this up-down's position, it first steps by its increment in
    // Push_Direction (+1 up, -1 down) and its member is stored too.
    const char* Push = "";
    int Push_Direction = 0;
    int Code = -1; // -1: the member's code; 0: nothing is sent
    bool Recolour = true;
    bool Direct = false; // sent whatever the transmit-now setting (Transmit_Item_Now_Direct)
    // Sent only while this control is enabled ("" always).
    const char* Send_While = "";
    // Influence_Limit rows: the group whose limiter runs after the value is stored (index of Influence_Group),
    // and for a support the second group (-1 none).
    int Limit_Group = -1;
    int Limit_Group_2 = -1;
};

const std::vector<CFG_Editor_Row>& CFG_Editor_Rows();
// The row of an editor; nullptr when the editor has none.
const CFG_Editor_Row* CFG_Editor_Row_Of(const char* editor);
