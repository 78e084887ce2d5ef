/*
 * Loads, resets and saves the program's own settings beside the shared settings object. One table
 * of rows drives the reading, the defaults and the writing of the own keys. Creation and loading
 * both end in Read_Own_Keys, which opens the settings file again after the shared part is done.
 * The exit write puts shared and own keys into one file between a begin and an end call.
 */
#include "zendar/zendar_settings.h"
#include "calibration/osc_settings.h"
#include "config/settings.h"

namespace
{

using Z = Zendar_Own_Settings;
using Row = Setting_Row<Z>;
constexpr auto W = Setting_Write::Written;

// The three written rows also stand in File_Keys, which fixes their place in the file; Name_Pult
// does not.
const Row Rows[] = {
    Number_Setting("Wheel_Compensation", &Z::Wheel_Compensation, 3, W),
    Flag_Setting("Inject_Gas_Line", &Z::Inject_Gas_Line, false, W),
    Flag_Setting("Inject_Petrol_Line", &Z::Inject_Petrol_Line, false, W),
    // Set at creation: the maker's word, or empty for an edition of another name.
    Edition_Only(Text_Setting("Name_Pult", &Z::Name_Pult, "")),
};

// The file's key list, the shared keys and Zendar's own in one order; "_N" and "_C" are the language's font keys.
const char* const File_Keys[] = { "Port_Name", "Reply_Delay", "Search_Port", "Delay_Compensation", "Position_Top",
    "Position_Left", "Full_Screen", "Form_Style", "Show_Hint", "UpDate", "CheckPassword", "Hint_Length", "Language",
    "English_Menu", "_N", "_C", "Wheel_Compensation", "GEN_Averaging", "GEN_Averaging_Num", "Inject_Gas_Line",
    "Inject_Petrol_Line", "RPM_Change_Time", "CLB_View_Grid", "ACB_SCR_Type" };

void Read_Own_Keys(Settings_Class& settings, Zendar_Own_Settings& own)
{
    // If the file cannot be loaded, own keeps what it held: the defaults after creation, the
    // current values after a Load.
    Key_File file;
    if (file.Key_File_Load(settings.Settings_File_Path()))
        Settings_Table_Read(
            file, own, Zendar_Settings_Table(), Setting_Text_Rule::As_Found, settings.Is_Edition_Of_Another_Name());
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> Zendar_Shared_Defaults()
{
    return { { "ACB_SCR_Type", "Fast calibration" } };
}

Settings_Table<Zendar_Own_Settings> Zendar_Settings_Table()
{
    return Rows;
}

void Zendar_Settings_Create(
    Settings_Class& settings, Zendar_Own_Settings& own, const std::array<const char*, 8>& model_display_names)
{
    own = Zendar_Own_Settings();
    const bool edition = settings.Is_Edition_Of_Another_Name();
    std::array<QByteArray, 8> names;
    for (size_t i = 0; i < model_display_names.size(); ++i)
        names[i] = model_display_names[i];
    settings.Settings_Model_Names(names);
    // Must come before the read below, or it would overwrite the name an edition takes from the
    // file.
    own.Name_Pult = edition ? QByteArray() : QByteArray(Zendar_Maker_Pult_Name);
    Read_Own_Keys(settings, own);
}

bool Zendar_Settings_Load(Settings_Class& settings, Zendar_Own_Settings& own)
{
    if (!settings.Settings_Load_File())
        return false;
    Read_Own_Keys(settings, own);
    return true;
}

void Zendar_Settings_Default(Settings_Class& settings, Zendar_Own_Settings& own)
{
    // The port, the language with its font and the password check are the fitter's, not defaults.
    const QByteArray port = settings.Port_Name;
    const QByteArray language = settings.Language;
    const QByteArray font_name = settings.Language_Font_Name;
    const int font_char = settings.Language_Font_Char;
    const bool check_password = settings.CheckPassword;
    settings.Settings_Set_Defaults();
    settings.Port_Name = port;
    settings.Language = language;
    settings.Language_Font_Name = font_name;
    settings.Language_Font_Char = font_char;
    settings.CheckPassword = check_password;
    // Name_Pult is set at creation and is no choice of the fitter, so it is carried across the
    // reset of the own keys.
    const QByteArray pult = own.Name_Pult;
    Settings_Table_Defaults(own, Zendar_Settings_Table());
    own.Name_Pult = pult;
}

bool Zendar_Settings_Exit_Write(Settings_Class& s, const Zendar_Own_Settings& own)
{
    // The hook is optional; it is handed the settings before the write starts, so its changes are
    // in place when the keys are written.
    if (s.Hooks.Capture_Window_State)
        s.Hooks.Capture_Window_State(s);
    s.Settings_Begin_Write();
    Settings_Write_Program_Keys(s.Settings_File, s, own, Zendar_Settings_Table(), File_Keys,
        [&s](const QByteArray& comment_key) { return s.Settings_Comment(comment_key); });
    // Must stay before Settings_End_Write, whose result is the one the caller gets.
    OSC_Save_Settings(s);
    return s.Settings_End_Write();
}
