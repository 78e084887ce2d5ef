#pragma once
#include "config/program_variant.h"
#include <QString>

// The controller configuration held by the program: filled by the reply
// decoders, edited by the Configuration page, sent by the request builders and
// kept in car files. Numbers are in controller units (see the member table in
// config_members.h for units, ranges and defaults); options hold their text.
class Configuration_Class
{
public:
    // Identity (valid while a controller is connected)
    QString Program_Name;
    QString Program_Version;
    QString Program_Date;
    int Work_Gas = 0;
    int Work_Petrol = 0;

    // Petrol to gas
    int PG_Temper = 0;
    int PG_Pressure = 0;
    int PG_RPM = 0;
    int PG_Time = 0;
    int PG_Delay = 0;
    bool PG_Preheating = false;
    int PG_Preheating_ms = 0;
    int PG_Preheating_Temp = 0;
    bool PG_Petrol_Valve = false;
    bool PG_GAS_Accident = false;
    int GAS_Accident_Count = 0;
    bool PG_GAS_Hot_Engine = false;
    int PG_Yellow_Wire = 0;
    int PG_YW_Delay = 0;
    int PG_YW_Impulse = 0;

    // Gas to petrol
    bool GP_Buzzer = false;
    int GP_TempVap = 0;
    int GP_Pressure = 0;
    int GP_Pressure_High = 0;
    bool GP_Link = false;
    int GP_Time = 0;
    bool GP_RPM_Temp = false;
    int GP_RPM_Petrol = 0;
    int GP_RPM_Gas = 0;
    bool GP_RPM_Petrol_Idle_ON = false;
    int GP_RPM_Petrol_Idle = 0;
    bool GP_Cut_Off_Mode_Time_ON = false;
    int GP_Cut_Off_Mode_Time = 0;

    // Influence and support (basic table)
    int Inf_Diff_Press = 0;
    int Sup_Diff_Press = 0;
    int Inf_Coll_Press_Big = 0;
    int Inf_Coll_Press = 0;
    int Sup_Coll_Press = 0;
    int Inf_Temp_Gas = 0;
    int Sup_Temp_Gas = 0;
    int Inf_Lambda = 0;
    int Sup_Lambda = 0;

    // RPM and sensors
    QString RPM_Source;
    int RPM_Sensitiv = 0;
    int RPM_Filter = 0;
    bool RPM_AutoFilter = false;
    bool RPM_Virtual = false;
    bool Check_Sensors = false;
    bool Sensor_OFF = false;
    bool Save_Map = false;
    bool Auto_Corr_MAP = false;
    int Period_Save_Map = 0;
    int SaveMap_TempVap = 0;
    int SaveMap_RPM_From = 0;
    int SaveMap_RPM_To = 0;

    // Petrol injection
    bool Polarity_Pulse = false;
    bool NoSequentInject = false;
    bool MonoInject = false;
    int Petrol_Filter = 0;
    bool Petrol_Filter_ON = false;
    bool Petrol_Pass_ON = false;
    int Petrol_Filter_Factor = 0;
    bool Enrichment_Petrol_ON = false;
    int Enrichment_Petrol_RPM = 0;
    int Enrichment_Petrol_mls = 0;

    // Gas injection
    QString Inject_Type;
    int Inject_Num = 0;
    int Inject_Range = 0;
    int Inject_Start = 0;
    int Inject_Start_2 = 0; // second start time: its own request, not in car files
    int Inject_Duty = 0;
    int Inject_Period = 0;
    bool Inject_PMC = false;
    bool Inject_SC = false;
    int Inject_Accelerator = 0;
    bool Inject_Auto = false;
    int Inject_AutoTempGas = 0;
    bool Inject_Corr = false;
    int Inject_Corr_Count = 0;
    int Inject_Corr_Factor = 0;
    bool MAZDA_ON_Inject = false;
    int MAZDA_Factor_Inject = 0;
    bool LANOS_ON_Inject = false;

    // Pressure sensor and lambda
    int Pressure_1_Bar = 0;
    QString Liambda_Type;
    bool Liambda_Sensor = false;
    int Lambda_Scale = 0; // derived from Liambda_Type; not in car files
    int Lambda_Corr_U = 0;
    int Lambda_Corr_H = 0;
    int Lambda_Corr_L = 0;

    // Level sensor and gas kind
    QString Level_Type;
    bool Level_Invert = false;
    int Level_Sensitiv = 0;
    bool Level_90 = false;
    bool Level_Low = false;
    int Level1 = 0;
    int Level2 = 0;
    int Level3 = 0;
    int Level4 = 0;
    int Level5 = 0;
    bool LPG_on = false;
    bool CNG_Variator = false;
    bool Level_DIN1 = false;
    int Level_Reference = 0; // full-cylinder value of the software sensor; not in car files

    // Extended switch-back and blow-off options
    bool GP_Pressure_High_ON = false;
    bool Blow_Off_Valve_ON = false;
    bool Blow_Off_Mode_ON = false;
    bool Blow_Off_Full_Group_ON = false;
    int Blow_Off_Press_High = 0;
    int Blow_Off_Press_Low = 0;
    int Blow_Off_Gas_Pulse = 0;
    int Blow_Off_Gas_Period = 0;

    // Extended influence and support table
    int RPM_CollPress_1 = 0;
    int RPM_CollPress_2 = 0;
    int RPM_CollPress_3 = 0;
    int Supp_CollPress = 0;
    int Infl_CollPress_B0 = 0;
    int Infl_CollPress_B1 = 0;
    int Infl_CollPress_B2 = 0;
    int Infl_CollPress_B3 = 0;
    int Infl_CollPress_S0 = 0;
    int Infl_CollPress_S1 = 0;
    int Infl_CollPress_S2 = 0;
    int Infl_CollPress_S3 = 0;
    int Supp_DiffPress = 0;
    int Infl_DiffPress_B = 0;
    int Infl_DiffPress_S = 0;
    int Supp_TempGas = 0;
    int Infl_TempGas_B = 0;
    int Infl_TempGas_S = 0;
    int Supp_Lambda = 0; // Supp_Power with the power input
    int Infl_Lambda = 0; // Infl_Power with the power input

    // Identity stamp, car name and client data
    int Car_ID = 0xFFFF;
    QString Car_Name; // the file name the controller keeps, up to 8 characters
    QString Car_Model;
    QString Car_Engine;
    QString Car_Jet;
    QString Date_Mounting;
    QString User_Name;
    QString User_Phone;
    QString User_Address;
    QString User_eMail;
    QString Car_Comments;
    QString Date_Save;

    // Service timer
    int Service_Time = 0;
    int Service_Time_Cnt = 0;
    int Service_Time_Speed = 0;
    bool Service_Time_Block = false;

    // Set by CFG_Check_Ranges when it replaced a value; cleared when the
    // corrected configuration has been sent back.
    bool CFG_Corrected = false;
};

// What the defaults depend on besides the configuration itself.
// The running program is always given: its defaults differ (gas kind, idle speeds, the identity).
struct Default_Conditions {
    explicit Default_Conditions(Program_Variant variant)
        : Variant(variant)
    {
    }
    Default_Conditions(Program_Variant variant, bool connected, bool power_input, bool period_packed, int firmware)
        : Variant(variant)
        , Connected(connected)
        , Power_Input(power_input)
        , Period_Packed(period_packed)
        , Firmware_Version(firmware)
    {
    }
    Program_Variant Variant;
    bool Connected = false; // a controller is identified and answering
    bool Power_Input = false; // the lambda input is read as a power input
    bool Period_Packed = false; // save-map period and count share one byte
    int Firmware_Version = 0; // version x 100, 0 = none
};

// Default configuration (the Default button): replaces "Error" option texts,
// resets the identity while no controller is connected, and sets the base,
// injector-timing and extended defaults. Type, cylinders, lambda and level
// settings and the car data stay.
void CFG_Set_Defaults(Configuration_Class& cfg, const Default_Conditions& conditions);

// Start-up defaults of the option fields (injector type, cylinders, lambda, level).
void CFG_Set_Sensor_Defaults(Configuration_Class& cfg, Program_Variant variant);

// Derives the lambda scale from Liambda_Type. True when it changed to a non-zero
// value (the lambda trend plots are then reset by the caller).
bool CFG_Apply_Lambda_Type(Configuration_Class& cfg);

// Copies the flags and thresholds of level-sensor type n (1-based) into the configuration.
void CFG_Apply_Level_Type(Configuration_Class& cfg, int n);

// The lambda-support display in volts: value / (scale x 100), plus 0.4 for
// "0,8 - 1,6 V"; with the power input value / 100. An unknown lambda type
// (scale 0) is shown as value / 100.
double Lambda_Support_Display(int value, const QString& lambda_type, bool power_input);
