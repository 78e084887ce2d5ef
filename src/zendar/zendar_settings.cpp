#include "zendar/zendar_settings.h"
#include "calibration/osc_settings.h"
#include "config/settings.h"
#include "config/text_utilities.h"

namespace
{
QByteArray Flag_Text(bool flag)
{
    return Bool_To_Text(flag).toLatin1();
}

void Write(Settings_Class& s, const QByteArray& key, const QByteArray& value, const QByteArray& comment_key = {})
{
    s.Settings_File.Key_File_Write(key, value, s.Settings_Comment(comment_key.isEmpty() ? key + "_Rem" : comment_key));
}

void Read_Own_Keys(Settings_Class& settings, Zendar_Own_Settings& own)
{
    const bool edition = settings.Is_Edition_Of_Another_Name();
    Key_File file;
    if (!file.Key_File_Load(settings.Settings_File_Path()))
        return;
    if (file.Key_File_Find("ACB_SCR_Type"))
        settings.ACB_SCR_Type = file.Key_File_Value;
    if (file.Key_File_Read_Int("Wheel_Compensation"))
        own.Wheel_Compensation = file.Key_File_Int;
    if (file.Key_File_Read_Bool("Inject_Gas_Line"))
        own.Inject_Gas_Line = file.Key_File_Bool;
    if (file.Key_File_Read_Bool("Inject_Petrol_Line"))
        own.Inject_Petrol_Line = file.Key_File_Bool;
    if (edition) {
        if (file.Key_File_Find("Name_Pult"))
            own.Name_Pult = file.Key_File_Value;
        for (size_t i = 0; i < settings.Program_Name.size(); ++i)
            if (file.Key_File_Find("Program_Name_" + QByteArray::number(int(i) + 1)))
                settings.Program_Name[i] = file.Key_File_Value;
    }
}
} // namespace

void Zendar_Settings_Create(
    Settings_Class& settings, Zendar_Own_Settings& own, const std::array<const char*, 8>& model_display_names)
{
    own = Zendar_Own_Settings();
    const bool edition = settings.Is_Edition_Of_Another_Name();
    for (size_t i = 0; i < model_display_names.size(); ++i)
        settings.Program_Name[i] = model_display_names[i];
    own.Name_Pult = edition ? QByteArray() : QByteArray(Zendar_Maker_Pult_Name);
    settings.ACB_SCR_Type = "Fast calibration";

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
    settings.ACB_SCR_Type = "Fast calibration";
    const QByteArray pult = own.Name_Pult;
    own = Zendar_Own_Settings();
    own.Name_Pult = pult;
}

bool Zendar_Settings_Exit_Write(Settings_Class& s, const Zendar_Own_Settings& own)
{
    // The keys name the chosen language even while the comments are written in English.
    const QByteArray language = s.Language;
    if (s.Hooks.Capture_Window_State)
        s.Hooks.Capture_Window_State(s);
    s.Settings_Begin_Write();
    Write(s, "Port_Name", s.Port_Name);
    Write(s, "Reply_Delay", QByteArray::number(s.Reply_Delay));
    Write(s, "Search_Port", Flag_Text(s.Search_Port));
    Write(s, "Delay_Compensation", QByteArray::number(s.Delay_Compensation), "Delay_Compens_Rem");
    Write(s, "Position_Top", QByteArray::number(s.Position_Top));
    Write(s, "Position_Left", QByteArray::number(s.Position_Left));
    Write(s, "Full_Screen", Flag_Text(s.Full_Screen));
    Write(s, "Form_Style", Flag_Text(s.Form_Style));
    Write(s, "Show_Hint", Flag_Text(s.Show_Hint));
    Write(s, "UpDate", Flag_Text(s.UpDate));
    Write(s, "CheckPassword", Flag_Text(s.CheckPassword));
    Write(s, "Hint_Length", QByteArray::number(s.Hint_Length));
    Write(s, "Language", language);
    Write(s, "English_Menu", Flag_Text(s.English_Menu));
    Write(s, language + "_N", s.Language_Font_Name, "Language_FontName_Rem");
    Write(s, language + "_C", QByteArray::number(s.Language_Font_Char), "Language_FontChar_Rem");
    Write(s, "Wheel_Compensation", QByteArray::number(own.Wheel_Compensation));
    Write(s, "GEN_Averaging", Flag_Text(s.GEN_Averaging));
    Write(s, "GEN_Averaging_Num", QByteArray::number(s.GEN_Averaging_Num));
    Write(s, "Inject_Gas_Line", Flag_Text(own.Inject_Gas_Line));
    Write(s, "Inject_Petrol_Line", Flag_Text(own.Inject_Petrol_Line));
    Write(s, "RPM_Change_Time", QByteArray::number(s.RPM_Change_Time));
    Write(s, "CLB_View_Grid", Flag_Text(s.CLB_View_Grid));
    Write(s, "ACB_SCR_Type", s.ACB_SCR_Type);
    OSC_Save_Settings(s);
    return s.Settings_End_Write();
}
