#pragma once
#include "ui3d/config_window/config_captions.h"
#include "ui3d/config_window/config_helpers.h"
#include "ui3d/config_window/element_table.h"
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Configuration_Class;

// What the tools pages show of the settings.
struct Tools_Values {
    int Reply_Delay = 60;
    bool Search_Port = false;
    bool Check_Password = false;
    bool LDR_Check_Version = true;
    bool Color_Date_OSC = false;
    QString Language;
    QString Port_Name;
    QString Tech_Box_Name, Firm_Address, Firm_Phone, Firm_eMail, Firm_Site;
    // The cylinder order of the current group ("1+12+123+1234") and the per-step values (ms, ms, plain).
    QString ACB_Order;
    std::array<int, 6> ACB_Pause_Step {};
    std::array<int, 6> ACB_Stabil_Step {};
    std::array<int, 6> ACB_Compar_Step {};
    // The controller's password block (the repeated password is the read one until edited); its date, or today's
    // for an empty block.
    QString PSW_Password, PSW_Repeated, PSW_Name, PSW_Phone, PSW_Comments, PSW_Date;
};

// Everything the values of a page are made from.
struct Value_Inputs {
    // The configuration shown; the car page clears its car and owner texts while the car number is empty.
    Configuration_Class* Cfg = nullptr;
    // The car number box is being typed in and not left yet: an empty number there is one being retyped, and
    // clears nothing until the box is left.
    bool Car_Number_Typing = false;
    int Firmware_Version = 0;
    int Level_Mode = 0;
    int Accident_Current = 0;
    int Max_Cylinders = 8;
    std::vector<int> Yellow_Wire_Modes { 1, 2, 4 };
    std::function<QString(const QString&)> Text = [](const QString& key) { return key; };
    // The current car file's name and the folder of car files (the save-target caption).
    QString CFG_File_Name;
    QString CFG_File_Path;
    const Influence_Limits_3D* Limits = nullptr;
    Tools_Values Tools;
};

// What a refresh sets on the page's controls; a control that is absent keeps what it shows.
struct Page_Values {
    // Labels, text boxes, memos, and the combo boxes' edit texts.
    std::map<Control_Key, QString> Texts;
    std::map<Control_Key, bool> Checked;
    std::map<Control_Key, int> Positions;
    // Hints that change with a value (the level-sensor mode).
    std::map<Control_Key, QString> Hints;
    // Frame pool index: shown when the value differs from its factory value.
    std::map<uint8_t, bool> Frames;
    // Value labels of the elements with fixed limits: the note of a value held outside them (kept as read, marked
    // with a "!" after the value), empty for a value within.
    std::map<Control_Key, QString> Outside;
    // Elements 137 and 138, shown for yellow-wire mode 4 only.
    std::optional<bool> YW_Options_Shown;
};

// Without a car number nothing names the owner: the car and owner texts go (the save date stays). Nothing while the
// configuration has a car number.
void Clear_3D_Car_Texts_Without_Number(Configuration_Class& c);

// The values of one element (its objects in list order) into `values`.
void Show_3D_CFG_Element_Value(
    const Element_Table_3D& table, int position, const Value_Inputs& in, Page_Values& values);
// The frames of one element.
void Show_3D_CFG_Default_Markers(
    const Element_Table_3D& table, int position, const Value_Inputs& in, Page_Values& values);
// The value label of an element whose member is held outside its fixed limits: a "!" after the value and a note.
void Show_3D_CFG_Out_Of_Range(const Element_Table_3D& table, int position, const Value_Inputs& in, Page_Values& values);
// Every element's values with their out-of-range marks, then every element's frames.
Page_Values Make_3D_CFG_Values(const Element_Table_3D& table, const Value_Inputs& in);

// The value of element 93's caption and hint, and of the level scale (element 71), by the level-sensor mode.
void Show_3D_Level_Mode(const Element_Table_3D& table, const Value_Inputs& in, Page_Values& values);

// The three range texts of an element (empty where there is none), with the locale's separator.
struct Range_Texts {
    QString Min, Factory, Max;
};
Range_Texts Make_3D_CFG_Range(Window_Mode_3D mode, int id, const Value_Inputs& in);

// The smallest blow-off period for the cylinders and the gas pulse: pulse div 10 + 2 x cylinders, up to a
// multiple of the cylinders; 1 without cylinders.
int Blow_Off_Period_Minimum(const Configuration_Class& cfg);

// Whether an object of a kind gives the help line its hint for the element, and whether a text box takes focus.
bool Object_Gives_Help(Window_Mode_3D mode, Object_Kind kind, int id);
bool Text_Box_Takes_Focus(Window_Mode_3D mode, int id);

// The prompt of the password pages for the selected field (elements 12 to 15 and 18): its caption, the prompt word
// and the characters still free (8 for each password, 46 for name, phone and comment together; never below 0).
// nullopt for other elements. Only lengths are used: no password text reaches the prompt.
std::optional<QString> PSW_Prompt_For(
    int id, const QString& field_caption, const QString& prompt_word, const Tools_Values& t);

// The live readings of the value labels of the live list.
struct Live_Readings {
    int Engine_Speed = 0;
    int Vaporizer_Pressure = 0;
    int Manifold_Pressure = 0;
};
std::vector<std::pair<uint8_t, QString>> Live_Value_Texts(const Element_Table_3D& table, const Live_Readings& live);
