/*
 * Puts captions in the current language on the group boxes of the loader, the wizard and the main
 * window. A fixed table ties each position, counted from 1, to a window, a box name and a language
 * key. Group_Caption turns a position into text, and Apply_Group_Captions walks the whole table
 * and writes the results onto the boxes. The car-data, firm and program positions follow rules of
 * their own. Each box keeps its first title in a property on itself, so a later pass can return to
 * it.
 */
#include "ui2d/forms/group_captions.h"
#include <QGroupBox>
#include <QVariant>
#include <QWidget>

namespace
{
constexpr Caption_Window L = Caption_Window::Loader;
constexpr Caption_Window W = Caption_Window::Wizard;
constexpr Caption_Window M = Caption_Window::Main;
constexpr const char* Built_In_Caption = "Built_In_Caption";
} // namespace

// The order matters, because the header's position constants count into this table: 3 is the
// wizard's GroupBox_IN_Car, 66 is GroupBox_About_ViretoAddress and 67 is GroupBox_About_Program.
// Adding or dropping a row in between shifts them. RadioGroup_IN_RPM_Source stands at both 11 and
// 12, and the second visit just writes the same caption again.
const std::array<Group_Caption_Entry, Group_Caption_Count> Group_Caption_List { {
    { L, "GroupBox_Loader", "GroupBox_Loader" },
    { L, "GroupBox_Loader_Filter", "GroupBox_Loader_Filter" },
    { W, "GroupBox_IN_Car", "GroupBox_IN_Car" },
    { W, "GroupBox_IN_Car_Date", "GroupBox_IN_Car_Date" },
    { W, "GroupBox_IN_Information", "GroupBox_IN_Information" },
    { W, "GroupBox_IN_User", "GroupBox_IN_User" },
    { W, "GroupBox_IN_Comments", "GroupBox_IN_Comments" },
    { W, "GroupBox_IN_Config", "GroupBox_IN_Config" },
    { W, "GroupBox_IN_GasType", "GroupBox_IN_GasType" },
    { W, "GroupBox_IN_RPM", "GroupBox_IN_RPM" },
    { W, "RadioGroup_IN_RPM_Source", "RadioGroup_IN_RPM_Source" },
    { W, "RadioGroup_IN_RPM_Source", "RadioGroup_IN_RPM_Source" },
    { W, "RadioGroup_IN_Inject_Gas", "RadioGroup_IN_Inject_Gas" },
    { W, "GroupBox_IN_Inject_Petrol", "GroupBox_IN_Inject_Petrol" },
    { W, "GroupBox_IN_Switch_Gas", "GroupBox_IN_Switch_Gas" },
    { W, "GroupBox_IN_Switch_Petrol", "GroupBox_IN_Switch_Petrol" },
    { W, "RadioGroup_IN_Lambda", "RadioGroup_IN_Lambda" },
    { W, "RadioGroup_IN_Level", "RadioGroup_IN_Level" },
    { W, "RadioGroup_IN_MAP", "RadioGroup_IN_MAP" },
    { W, "GroupBox_IN_ACB", "GroupBox_IN_ACB" },
    { M, "GroupBox_CFG_SwitchPG", "GroupBox_CFG_SwitchPG" },
    { M, "GroupBox_CFG_SwitchGP", "GroupBox_CFG_SwitchGP" },
    { M, "GroupBox_CFG_SwitchGP_RPM", "GroupBox_CFG_SwitchGP_RPM" },
    { M, "GroupBox_CFG_RPM_Source", "GroupBox_CFG_RPM_Source" },
    { M, "GroupBox_CFG_Petrol_Inject_Type", "GroupBox_CFG_Petrol_Inject_Type" },
    { M, "GroupBox_CFG_Save_Map", "GroupBox_CFG_Save_Map" },
    { M, "GroupBox_CFG_Injection", "GroupBox_CFG_Injection" },
    { M, "GroupBox_CFG_Gas_Level_Set", "GroupBox_CFG_Gas_Level_Set" },
    { M, "GroupBox_CFG_PressureSensor", "GroupBox_CFG_PressureSensor" },
    { M, "GroupBox_CFG_Liambda_Sensor", "GroupBox_CFG_Liambda_Sensor" },
    { M, "GroupBox_CFG_GasType", "GroupBox_CFG_GasType" },
    { M, "RadioGroup_CFG_Check_Sensors", "RadioGroup_CFG_Check_Sensors" },
    { M, "GroupBox_CFG_Influence", "GroupBox_CFG_Influence" },
    { M, "GroupBox_CFG_CollPress", "GroupBox_CFG_CollPress" },
    { M, "GroupBox_CFG_Infl_Supp2", "Label_CFG_Influence" },
    { M, "GroupBox_IN_Car", "GroupBox_IN_Car" },
    { M, "GroupBox_IN_Comments", "GroupBox_IN_Comments" },
    { M, "GroupBox_IN_User", "GroupBox_IN_User" },
    { M, "GroupBox_IN_Car_Date", "GroupBox_IN_Car_Date" },
    { M, "GroupBox_CFG_Service_Time", "GroupBox_CFG_Service_Time" },
    { M, "GroupBox_CFG_DiffPress", "GroupBox_CFG_DiffPress" },
    { M, "GroupBox_CFG_TempGas", "GroupBox_CFG_TempGas" },
    { M, "GroupBox_CFG_Lambda", "GroupBox_CFG_Lambda" },
    { M, "GroupBox_OSC_Pressure", "GroupBox_OSC_Pressure" },
    { M, "GroupBox_OSC_Voltage", "GroupBox_OSC_Voltage" },
    { M, "GroupBox_OSC_Injection", "GroupBox_OSC_Injection" },
    { M, "GroupBox_OSC_Temperature", "GroupBox_OSC_Temperature" },
    { M, "GroupBox_OSC_RPM", "GroupBox_OSC_RPM" },
    { M, "GroupBox_ACB_SCR_Inject", "GroupBox_ACB_SCR_Inject" },
    { M, "GroupBox_ACB_SCR_Add", "GroupBox_ACB_SCR_Add" },
    { M, "GroupBox_ACB_SCR_Clear", "GroupBox_ACB_SCR_Clear" },
    { M, "GroupBox_Lambda_function", "GroupBox_Lambda_function" },
    { M, "GroupBox_ACB_Settings", "GroupBox_ACB_Settings" },
    { M, "GroupBox_Config_Files", "GroupBox_Config_Files" },
    { M, "GroupBox_Averaging", "Label_GEN_Averaging" },
    { M, "GroupBox_Language", "GroupBox_Language" },
    { M, "GroupBox_Priority", "GroupBox_Priority" },
    { M, "GroupBox_Setup_Ports", "GroupBox_Setup_Ports" },
    { M, "GroupBox_Reply_Delay", "GroupBox_Reply_Delay" },
    { M, "GroupBox_Skins", "GroupBox_Skins" },
    { M, "GroupBox_Colors", "GroupBox_Colors" },
    { M, "GroupBox_About_HotKey", "GroupBox_About_HotKey" },
    { M, "GroupBox_About_Select_CLB_Point", "GroupBox_About_Select_CLB_Point" },
    { M, "GroupBox_About_Work", "GroupBox_About_Work" },
    { M, "GroupBox_About_Technic", "GroupBox_About_Technic" },
    { M, "GroupBox_About_ViretoAddress", "GroupBox_About_ViretoAddress" },
    { M, "GroupBox_About_Program", "GroupBox_About_Program" },
} };

QString About_Program_Caption(const QString& text, const QString& controller_name)
{
    return text + QStringLiteral("  ") + controller_name;
}

namespace
{
// Fetches the language text without Group_Caption's special cases. The position is not checked
// here and must already lie in 1..67.
QString Key_Text(int position, const Group_Caption_Source& source)
{
    QString key = QString::fromLatin1(Group_Caption_List[size_t(position - 1)].Key);
    // Position 43 swaps its key when the lambda box shows power; the box itself is still found
    // under its own name.
    if (key == QLatin1String("GroupBox_CFG_Lambda") && source.Power_Lambda)
        key = QStringLiteral("GroupBox_CFG_Power");
    // With no lookup function set, the key itself becomes the caption. An empty text from a set
    // one makes Apply_Group_Captions fall back to the built-in title.
    return source.Text ? source.Text(key) : key;
}
} // namespace

QString Group_Caption(int position, const Group_Caption_Source& source)
{
    // This check comes first, so the table is not indexed with a position outside it.
    if (position < 1 || position > Group_Caption_Count || position == Car_Data_Box_Position)
        return QString();
    const QString text = Key_Text(position, source);
    if (position == Program_Box_Position)
        return About_Program_Caption(text, source.Controller_Name);
    if (source.Skin_On && position == Firm_Box_Position)
        return source.Firm_Box_Name;
    return text;
}

void Apply_Group_Captions(const std::array<QWidget*, 3>& windows, const Group_Caption_Source& source)
{
    for (int position = 1; position <= Group_Caption_Count; ++position) {
        const Group_Caption_Entry& entry = Group_Caption_List[size_t(position - 1)];
        // The enum value is the index, so the array must hold loader, wizard and main window in
        // that order.
        QWidget* window = windows[size_t(entry.Window)];
        if (!window)
            continue;
        // A key the language lacks gives the box's built-in caption.
        const bool own_text = position == Car_Data_Box_Position || position == Program_Box_Position
            || (source.Skin_On && position == Firm_Box_Position);
        // The special boxes stay out of the fallback: the car-data box is meant to be empty, and
        // the program box shows the controller's name even when its language text is empty.
        const bool built_in = !own_text && Key_Text(position, source).isEmpty();
        const QString caption = built_in ? QString() : Group_Caption(position, source);
        // Another window may live inside this one (same box names in the wizard and the main window).
        for (QGroupBox* box : window->findChildren<QGroupBox*>(QLatin1String(entry.Box))) {
            // findChildren searches the whole tree below, so boxes of a nested window are sorted
            // out here. Each window passed in must therefore be top-level itself, or none of its
            // boxes would match.
            if (box->window() != window)
                continue;
            // The title is saved once, before the first setTitle. Saved later, it would be a
            // translated caption, and the fallback would show the previous language.
            if (!box->property(Built_In_Caption).isValid())
                box->setProperty(Built_In_Caption, box->title());
            box->setTitle(built_in ? box->property(Built_In_Caption).toString() : caption);
        }
    }
}
