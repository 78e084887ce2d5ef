#include "zendar/zendar_texts.h"
#include "zendar/zendar_display_rules.h"

namespace
{
Caption_Piece K(const char* key)
{
    return { true, key };
}
Caption_Piece F(const char* fixed)
{
    return { false, fixed };
}
} // namespace

const std::vector<Caption_Entry>& Zendar_Main_Captions()
{
    static const std::vector<Caption_Entry> captions = {
        { "Label_RPM", { K("RPM"), F(" ("), K("Dim_RPM_Short"), F(")") } },
        { "Label_PressVap", { K("Press_Vap"), F(" ("), K("Dim_Bar_Long"), F(")") } },
        { "Label_PressColl", { K("Press_Coll"), F(" ("), K("Dim_Bar_Long"), F(")") } },
        { "Label_PressDiff", { K("Press_Diff"), F(" ("), K("Dim_Bar_Long"), F(")") } },
        { "Label_TempVap", { K("Temp_Vap"), F(" (\u00B0C)") } },
        { "Label_TempGas", { K("Temp_Gas"), F(" (\u00B0C)") } },
        { "Label_Power", { K("Power"), F(" ("), K("Dim_Volt_Short"), F(")") } },
        { "Label_Lambda", { K("Lambda_Sensor"), F(" ("), K("Dim_Volt_Short"), F(")") } },
        { "Label_GEN_Jets", { K("Label_GEN_Jets") } },
        { "Label_Gas", { K("GAS"), F(" ("), K("Dim_MS_Short"), F(")") } },
        { "Label_Petrol", { K("PETROL"), F(" ("), K("Dim_MS_Short"), F(")") } },
        { "Label_Diagram", { K("Diagram") } },
        { "Label_D_Offset", { K("Idle_Run"), F(","), K("Dim_MS_Short") } },
        { "Label_D_Angl", { K("Power_Factor") } },
        { "Label_Btn_CLB_Default", { K("Default") } },
        { "Label_Config", { K("Short_Config") } },
        { "Label_Inject_Type", { K("Injector") } },
        { "Label_Inject_Num", { K("Injector_Number") } },
        { "Label_Level_Type", { K("Level") } },
        { "Label_Virtual_RPM", { K("Virtual_RPM") } },
        { "Label_ACB_Script_Mode", { K("Label_ACB_Script_Mode") } },
        { "Label_Btn_OSC", { K("Oscilloscope") } },
        { "Label_Btn_Injection", { K("Injection") } },
        { "Label_Btn_Loader", { K("Loader") } },
        { "Label_Btn_Setting", { K("Settings") } },
        { "Label_Btn_Scheme", { K("Scheme") } },
        { "Label_Btn_About", { K("About") } },
        { "Label_Btn_Errors", { K("Errors") } },
        { "Label_Btn_Password", { K("Password") } },
        { "Label_Btn_Ignore", { K("Ignore") } },
    };
    return captions;
}

QString Compose_Caption(const Caption_Entry& entry, const Text_Of_Key& text)
{
    QString caption;
    for (const Caption_Piece& piece : entry.Pieces)
        caption += piece.Key ? text(QLatin1String(piece.Text)) : QString::fromUtf8(piece.Text);
    return caption;
}

QString Start_Caption(bool check_running, const Text_Of_Key& text)
{
    return text(check_running ? QStringLiteral("Stop") : QStringLiteral("Start"));
}

Status_Panel_Texts Zendar_Status_Panel_Texts(const Status_Panel_Inputs& in, const Text_Of_Key& text)
{
    Status_Panel_Texts out;
    out.Port = in.Port_Name;
    if (!in.Connected) {
        out.Connect = text(QStringLiteral("Not_Connect"));
        return out;
    }
    const QString separator = QStringLiteral(" : ");
    const QString hours = QLatin1Char(' ') + text(QStringLiteral("Dim_Hour_Short"));
    out.Connect = in.Program_Name;
    out.Version = text(QStringLiteral("Version")) + separator + in.Program_Version;
    out.Date = text(QStringLiteral("Date")) + separator + in.Program_Date;
    out.Work_Gas = text(QStringLiteral("Gas")) + separator + Work_Hours_Text(in.Work_Gas_Minutes) + hours;
    out.Work_Petrol = text(QStringLiteral("Petrol")) + separator + Work_Hours_Text(in.Work_Petrol_Minutes) + hours;
    switch (in.Work_State) {
    case 1:
        out.Mode = text(QStringLiteral("Petrol"));
        break;
    case 2:
        out.Mode = text(QStringLiteral("Automat"));
        break;
    case 4:
        out.Mode = text(QStringLiteral("Gas"));
        break;
    default:
        out.Keep_Mode = true;
    }
    return out;
}

const std::vector<Hint_Entry>& Zendar_Main_Hints()
{
    static const std::vector<Hint_Entry> hints = {
        { "Button_Select_ComPort", "Button_Select_ComPort_Hint" },
        { "Label_Diagram", "Diagram_Hint" },
        { "Image_Diagram", "Image_Diagram_Hint" },
        { "Label_D_Offset", "D_Offset_Hint" },
        { "Panel_D_Offset", "D_Offset_Hint" },
        { "Label_D_Angl", "D_Angl_Hint" },
        { "Panel_D_Angl", "D_Angl_Hint" },
        { "Label_Config", "Config_Hint" },
        { "Label_Inject_Num", "Inject_Num_Hint" },
        { "UpDown_Inject_Num", "Inject_Num_Hint" },
        { "Label_Inject_Type", "Inject_Type_Hint" },
        { "ComboBox_Inject_Type", "Inject_Type_Hint" },
        { "Label_Level_Type", "Level_Type_Hint" },
        { "ComboBox_Level_Type", "Level_Type_Hint" },
        { "Label_Virtual_RPM", "RPM_Virtual_Hint" },
        { "Image_CheckBox_Virtual_RPM_Check", "RPM_Virtual_Hint" },
        { "Label_ACB_Script_Mode", "ACB_Script_Mode_Hint" },
        { "ComboBox_ACB_Script", "ACB_Script_Mode_Hint" },
        { "Label_Btn_Start", "Btn_Start_Hint" },
        { "Label_Btn_About", "Btn_About_Hint" },
        { "Label_Btn_Scheme", "Btn_Scheme_Hint" },
        { "Label_Btn_Setting", "Btn_Setting_Hint" },
        { "Label_Btn_Loader", "Btn_Loader_Hint" },
        { "Label_Btn_Injection", "Btn_Injection_Hint" },
        { "Label_Btn_OSC", "Btn_OSC_Hint" },
        { "Label_Btn_Errors", "Btn_Errors_Hint" },
        { "Label_Btn_Password", "Btn_Password_Hint" },
        { "Label_Btn_Pult_Petrol", "Btn_Pult_Petrol_Hint" },
        { "Label_Btn_Pult_Gas", "Btn_Pult_Gas_Hint" },
        { "Label_Btn_CLB_Default", "Btn_CLB_Default_Hint" },
    };
    return hints;
}

QString All_Injectors_Hint(const Text_Of_Key& text)
{
    return QStringLiteral("\"A\" or \"*\" - ") + text(QStringLiteral("Button_Gas_Fors_All_Hint"));
}

QString Gas_Type_Hint(const Text_Of_Key& text)
{
    return text(QStringLiteral("Turn_On")) + QStringLiteral(" - ") + text(QStringLiteral("CNG_Hint"))
        + QStringLiteral("\n\r") + text(QStringLiteral("Turn_Off")) + QStringLiteral(" - ")
        + text(QStringLiteral("LPG_Hint"));
}
