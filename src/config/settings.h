#pragma once
#include "config/access_code.h"
#include "config/key_file.h"
#include "config/settings_seams.h"
#include "config/settings_table.h"
#include "platform/code_page.h"
#include "platform/process_priority.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>

// What the program block hands to the settings when they are created.
struct Settings_Environment {
    // The folder that is current at start-up: it holds the settings file.
    QString Program_Folder;
    // The executable's name without extension: names the settings file
    // (<name>.ini), the default car and recording files.
    QString Program_Name = QStringLiteral("ViretoGAS");
    // The product's own name; another program name runs as an edition of
    // another name, whose settings file may set the model names and the About boxes.
    QString Product_Name = QStringLiteral("ViretoGAS");
    // The first command-line argument (a route for the access code).
    QByteArray First_Argument;
    // The salted hash of the access code ("salt:hex"); empty: hidden modes off.
    QByteArray Access_Code_Hash = Access_Code::Installed_Hash();
    // The display names of the controller model table, in its order.
    std::array<QByteArray, 8> Model_Display_Names {};
    // How this program reads the text values of its settings file.
    Setting_Text_Rule Text_Rule = Setting_Text_Rule::As_Found;
    // Where this program's default of a shared key differs from the shared one: key and value as in the file.
    QList<std::pair<QByteArray, QByteArray>> Program_Defaults;
    // The keys of the program's own settings table, beside the shared ones.
    QList<QByteArray> Program_Keys;
};

// The program settings of ViretoGAS, read from and written to the settings
// file <program>.ini in the program folder (the key/value format of Key_File).
//
// Texts are 8-bit text as in the file.  Path settings hold the bytes of the
// file system's names (QFile::encodeName), so that they round-trip exactly.
// The windows show the settings (Settings_Show and the Settings page belong to
// the user interface) and copy edits back into the public fields.
class Settings_Class
{
public:
    static constexpr int Language_Name_Slots = 20;
    static constexpr int ACB_Step_Count = 6;

    // Sets the creation values (hidden modes off, "COM1", password check off,
    // "English", "Tahoma" with character set 1, black, the model names, About
    // boxes hidden and empty).  Settings_Create does the rest.
    explicit Settings_Class(Settings_Environment environment, Settings_Language_Seam* language = nullptr,
        Settings_Hooks hooks = {}, Priority_System* priority = nullptr);

    // The creation sequence: automatic-calibration table for 4 cylinders, font
    // defaults, Settings_Set_Defaults, Settings_Load_File, and under the
    // product's own name the maker's About boxes.
    void Settings_Create();
    // Every default of the settings table (the Settings page's Default button);
    // the creation values stay.
    void Settings_Set_Defaults();
    // Reads the settings file; false when it does not exist (defaults stay).
    bool Settings_Load_File();

    // Writing: Begin (open the file, language texts for the comments, English
    // while English_Menu is on), Write_Keys and other keys through
    // Settings_File, then End (save, restore the language, write Language).
    // A failed save is reported by false and Settings_Error; the old file stays.
    void Settings_Begin_Write();
    void Settings_Write_Keys();
    bool Settings_End_Write();
    // The comment of a key for the write in progress: the language text of the
    // comment key, encoded in the program's code page.
    QByteArray Settings_Comment(const QByteArray& comment_key) const;
    // Writes a key of the settings table (by its name; the per-language keys by their ending, "_N", "_C") with its
    // value and comment into the file being written, or into another file with the comments it is given.
    void Settings_Write_Key(const QByteArray& key);
    void Settings_Write_Key(Key_File& file, const QByteArray& key, const Setting_Comment& comment) const;
    // The table of the keys every program shares, in the order they are written.
    static Settings_Table<Settings_Class> Shared_Table();

    // The port `Port_Name` names (a device path or "COMn") as text: its bytes are the file system's encoding of the
    // name, as the port is opened by it. Every change of the setting goes through the setter.
    QString Port() const;
    void Set_Port(const QString& port);

    // Writes one key into the file at once (Key_File_Set), with the comment of
    // key + "_Rem" in the current language (English while English_Menu is on):
    // the new-car box, the car-file buttons.
    bool Settings_Set_Key(const QByteArray& key, const QByteArray& value);
    // Reads the font keys of the current language (Language + "_N", "_C") from
    // the file, when the language changes; a missing key keeps the value.
    bool Settings_Read_Language_Font();

    // What the main window's shut-down writes: all keys when Save_by_Closed is
    // on, else the page number when Select_Page is on; then always Language,
    // the hidden modes off and Secret_Key empty.  False when a write failed.
    bool Settings_Exit_Write();

    // Sets the process priority by name ("RealTime", "High", "Normal", "Idle";
    // another name changes nothing), reads back what the system granted into
    // Priority, writes "Priority" to the file and returns the name.
    QByteArray Settings_Set_Priority(const QByteArray& name);
    // The name of the priority in effect; Priority when it cannot be read.
    QByteArray Settings_Get_Priority() const;
    // The names of the priority list: Priority_Names() of the platform layer.

    // The default cylinder order of a cylinder count (4, 5, 6, 8; other counts
    // change nothing) into ACB_Cylinders and ACB_Script.
    void Settings_Default_ACB_Order(int cylinders);
    // The order of the current cylinder count from the loaded settings file
    // (key "ACB_Script_" + count); the plain sequence with a CNG variator.
    void Settings_ACB_Order(Key_File& file, bool cng_variator);

    // A program's own model names as the defaults of Program_Name_1..8; an edition of another name then reads its
    // names from the settings file again.
    void Settings_Model_Names(const std::array<QByteArray, 8>& names);

    bool Is_Edition_Of_Another_Name() const;
    // What the first argument asks for; Errors_Show opens the error window at start.
    Access_Level First_Argument_Access() const { return Access.Check(Env.First_Argument); }
    QString Settings_File_Path() const { return File_Path; }
    // Whether a key of a file is one the programs keep in their settings file (any letter case): a shared key, one
    // of the program's own, or one of the modules' families.
    bool Is_Settings_Key(const QByteArray& key) const;
    const Settings_Environment& Environment() const { return Env; }
    // The program's 8-bit code page: the Code_Page setting, else from the locale.
    ::Code_Page Program_Code_Page() const;

    // The settings file while it is read or written.
    Key_File Settings_File;
    // What failed in the last write, for the message window.
    QString Settings_Error;
    Settings_Hooks Hooks;

    // --- Fields, each stored under the key of its name unless noted ---
    bool Service_Mode = false; // hidden modes, set by the access code for one run
    bool Errors_Mode = false;
    std::array<QByteArray, 8> Program_Name {}; // "Program_Name_1".."Program_Name_8"
    bool Tech_Box_Show = false;
    QByteArray Tech_Box_Name;
    bool Firm_Box_Show = false;
    QByteArray Firm_Box_Name;
    QByteArray Firm_Address;
    QByteArray Firm_Phone;
    QByteArray Firm_eMail;
    QByteArray Firm_Site;
    QByteArray Port_Name;
    bool Search_Port = false;
    int Reply_Delay = 60; // ms, 1..999
    int Delay_Compensation = 100; // ms, 1..999
    bool Save_Dir = true;
    bool Show_Dialogs = true;
    bool Save_Load_Data = true;
    QByteArray CFG_File_Path;
    QByteArray CFG_File_Name; // "Default": none chosen
    QByteArray OSC_File_Path;
    QByteArray OSC_File_Name;
    int Position_Top = 0;
    int Position_Left = 0;
    bool Full_Screen = true;
    bool Transmit_Now = false;
    bool Select_Page = true;
    int Page_Number = 0; // 0..7
    bool Form_Style = false;
    bool Save_by_Closed = true;
    bool Show_Hint = true;
    bool UpDate = true;
    bool Show_New_Car = false; // the start panel's "No more show": true hides it
    int Hint_Length = 30; // at least 1
    QByteArray Language;
    std::array<QByteArray, Language_Name_Slots> Language_Names {}; // not stored
    QByteArray Language_Font_Name; // key Language + "_N"
    int Language_Font_Char = 1; // key Language + "_C"
    bool English_Menu = false;
    QByteArray Priority;
    bool CheckPassword = false;
    // Font keys (written by the font module through Hooks.Save_Font_Keys).
    bool Tools_Bar = false;
    int Font_Size = 10;
    int Font_Style = 1; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    uint32_t Font_Color = 0; // Windows colour value
    int Graph_Text_Size = 0;
    int Graph_Data_Size = 0;
    int ICO_Disp_OffSet = 4;
    bool GEN_Averaging = true;
    int GEN_Averaging_Num = 20; // 1..100
    int RPM_Change_Time = 1000;
    bool CLB_View_Grid = true;
    bool CLB_Diagram = false;
    int OSC_Max_mls = 32; // 1..32
    int OSC_Max_RPM = 8000; // 500..8000
    int OSC_Max_Deg = 1000; // 1..1540
    int OSC_Max_Bar = 200; // 1..255
    bool OSC_View_RPM = false;
    bool OSC_View_Gas = true;
    bool OSC_View_Petrol = true;
    bool OSC_View_DegVap = false;
    bool OSC_View_DegGas = false;
    bool OSC_View_PressDiff = true;
    bool OSC_View_PressColl = true;
    bool OSC_View_Liamb = true;
    bool OSC_View_Grid = true;
    int OSC_Step_Grid = 4;
    QByteArray ACB_SCR_Type;
    int ACB_Cylinders = 4; // selects the order key ACB_Script_4/5/6/8
    QByteArray ACB_Script; // cylinder order of ACB_Cylinders
    bool ACB_Animate = true;
    bool ACB_Lambda = true;
    bool ACB_Default_CLB = true;
    std::array<int, ACB_Step_Count> ACB_Pause_Step {}; // ms (seconds in the file)
    std::array<int, ACB_Step_Count> ACB_Stabil_Step {}; // ms (seconds in the file)
    std::array<int, ACB_Step_Count> ACB_Compar_Step {}; // as stored
    int ADJ_Pause = 10000; // ms (seconds in the file)
    int ADJ_Stabil_Time = 10000; // ms (seconds in the file)
    bool Skin_On = true;
    QByteArray Skin_Data;
    bool Colors_ON = true;
    // The program's code page ("1251", "windows-1251"); empty: from the locale.
    // Written only when set.
    QByteArray Code_Page;

    // True once the settings file has been read or written.
    bool Settings_File_Found = false;

private:
    void Apply_Access_Code(const QByteArray& text);
    void Read_Text(const QByteArray& key, QByteArray& field);
    void Read_Int(const QByteArray& key, int& field);
    void Read_Seconds(const QByteArray& key, int& field_ms);
    void Read_Row(const Setting_Row<Settings_Class>& row);
    void Write_Row(Key_File& file, const Setting_Row<Settings_Class>& row, const QByteArray& language,
        const Setting_Comment& comment) const;
    // The language the per-language keys are named by: the chosen one, also while a write has the comments in English.
    QByteArray Key_Language() const { return Writing ? Kept_Language : Language; }
    void Apply_Program_Defaults();
    QByteArray Comment_Once(const QByteArray& comment_key, bool english_menu_rule = false);
    bool Set_Key(const QByteArray& key, const QByteArray& value, const QByteArray& comment);

    Settings_Environment Env;
    Settings_Language_Seam* Language_Seam;
    Priority_System* Priority_Seam;
    Access_Code Access;
    QString File_Path;
    QByteArray Kept_Language; // the language during a write with English_Menu on
    bool Writing = false;
    bool Texts_Loaded = false;
};

// Writes a program's settings file: its key list in its order, each key from the program's own table when it is
// one of its own, else the shared object's, with the comments it is given.
template <class Own>
void Settings_Write_Program_Keys(Key_File& file, const Settings_Class& shared, const Own& own,
    Settings_Table<Own> own_table, std::span<const char* const> keys, const Setting_Comment& comment)
{
    for (const char* key : keys) {
        if (const Setting_Row<Own>* row = Setting_Find(own_table, key))
            Setting_Write_Row(file, own, *row, comment);
        else
            shared.Settings_Write_Key(file, key, comment);
    }
}
