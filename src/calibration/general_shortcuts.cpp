/*
 * Turns a mouse press on a named control into the action it stands for: an indicator window, a
 * mini-configuration group or the loader. A table row per control, or per family of cylinder
 * labels, holds the outcome for left, right and double presses. The lookup finds the row by name
 * and resolves right presses that depend on the current state. It only returns the action;
 * carrying it out is left to the caller.
 */
#include "calibration/general_shortcuts.h"
#include <array>

namespace
{

enum class Right_Rule {
    None,
    Group, // the row's group
    RPM_Cycle,
    By_Work_State, // 1 group 5, 2 group 1, 4 group 27
    Loader, // any button opens the loader
};

// Left_Kind and Double_Kind are indicator kinds, 0 for none. Group counts only under
// Right_Rule::Group; the rows with another rule leave it 0.
struct Press_Row {
    const char* Control; // "#" at the end: followed by a cylinder number 1 .. 8
    int Left_Kind;
    Right_Rule Right;
    int Group;
    int Double_Kind;
};

constexpr Right_Rule G = Right_Rule::Group;

// The row count is written by hand: a new row needs it raised, and a count too large would add
// rows with a null name. The lookup takes the first matching row, so a second row for the same
// name would have no effect.
const std::array<Press_Row, 37> Rows = { {
    { "Label_GEN_RPM", 1, Right_Rule::RPM_Cycle, 0, 0 },
    { "Panel_GEN_RPM", 1, Right_Rule::RPM_Cycle, 0, 0 },
    { "Label_GEN_PETROL", 2, G, 5, 0 },
    { "Label_GEN_Petrol_Time#", 2, G, 5, 0 },
    { "Label_GEN_Petrol_Gas_Time#", 2, G, 5, 0 },
    { "Label_GEN_GAS", 3, G, 27, 0 },
    { "Label_GEN_Gas_Time#", 3, G, 27, 0 },
    { "Label_GEN_TempVap", 4, G, 23, 0 },
    { "Panel_GEN_TempVap", 4, G, 23, 0 },
    { "Label_GEN_TempVap_KR", 4, G, 23, 0 },
    { "Panel_GEN_TempVap_KR", 4, G, 23, 0 },
    { "Label_GEN_TempGas", 5, G, 22, 0 },
    { "Panel_GEN_TempGas", 5, G, 22, 0 },
    { "Label_GEN_TempInside", 6, Right_Rule::None, 0, 0 },
    { "Panel_GEN_TempInside", 6, Right_Rule::None, 0, 0 },
    { "Label_GEN_PressVap", 7, Right_Rule::None, 0, 0 },
    { "Panel_GEN_PressVap", 7, Right_Rule::None, 0, 0 },
    { "Label_GEN_PressColl", 8, G, 26, 0 },
    { "Panel_GEN_PressColl", 8, G, 26, 0 },
    { "Label_GEN_PressDiff", 9, G, 21, 0 },
    { "Panel_GEN_PressDiff", 9, G, 21, 0 },
    { "Label_GEN_Power", 10, G, 24, 0 },
    { "Panel_GEN_Power", 10, G, 24, 0 },
    { "Label_GEN_Lambda", 11, G, 10, 0 },
    { "Panel_GEN_Lambda", 11, G, 10, 0 },
    { "Image_GEN_Lambda", 11, G, 10, 0 },
    { "Label_GEN_Pressure", 0, G, 9, 0 },
    { "Panel_WorkMode", 0, Right_Rule::By_Work_State, 0, 0 },
    { "Button_Gas_Fors_All", 0, G, 7, 0 },
    { "Button_CLB_Mapa", 0, G, 6, 0 },
    { "Panel_PortStatus", 0, G, 25, 0 },
    { "Panel_ConnectStatus_PerCent", 0, G, 25, 0 },
    { "Panel_ConnectStatus", 0, Right_Rule::Loader, 0, 0 },
    { "Edit_OSC_TempVap", 0, G, 23, 4 },
    { "Edit_OSC_TempGas", 0, Right_Rule::None, 0, 5 },
    { "Label_OSC_TempVap", 0, G, 23, 0 },
    { "CheckBox_OSC_TempVap", 0, G, 23, 0 },
} };

// Compares case-sensitively: a plain pattern must equal the whole name, while one ending in "#"
// needs its stem followed by a single digit from 1 to 8.
bool Matches(const char* pattern, const QString& control)
{
    const QLatin1String name(pattern);
    if (!name.endsWith(QLatin1Char('#')))
        return control == name;
    const QLatin1String stem = name.chopped(1);
    if (!control.startsWith(stem))
        return false;
    bool ok = false;
    const int cylinder = control.mid(stem.size()).toInt(&ok);
    // The length check refuses spellings that toInt also reads as a valid number:
    // "Label_GEN_Gas_Time03" parses as 3 but is one character too long. A bare stem fails earlier,
    // as an empty text is no number.
    return ok && cylinder >= 1 && cylinder <= 8 && control.size() == stem.size() + 1;
}

} // namespace

int Work_State_Group(int work_state)
{
    switch (work_state) {
    case 1:
        return 5;
    case 2:
        return 1;
    case 4:
        return 27;
    default:
        return 0;
    }
}

// Without the grid, 20 leads back to 19 and group 28 is skipped. Any other open group, 28
// included, starts the cycle at 19.
int GEN_RPM_Mini_Group(int open_group, bool grid_in_use)
{
    if (open_group == 19)
        return 20;
    if (open_group == 20 && grid_in_use)
        return 28;
    return 19;
}

GEN_Press_Action GEN_Press_Action_Of(const QString& control, GEN_Press press, const GEN_Press_State& state)
{
    GEN_Press_Action action;
    for (const Press_Row& row : Rows) {
        if (!Matches(row.Control, control))
            continue;
        // Decided before the switch because left and right presses act alike here; the row's kinds
        // and group are not used.
        if (row.Right == Right_Rule::Loader) {
            // A double press follows a press that has opened it already.
            action.Open_Loader = press != GEN_Press::Double_Left;
            return action;
        }
        switch (press) {
        case GEN_Press::Left:
            action.Indicator_Kind = row.Left_Kind;
            break;
        // A double press has its own column, so on "Edit_OSC_TempVap" a left press gives no
        // indicator, a double press gives kind 4 and a right press asks for group 23. Rows with 0
        // here give an empty action.
        case GEN_Press::Double_Left:
            action.Indicator_Kind = row.Double_Kind;
            break;
        case GEN_Press::Right:
            switch (row.Right) {
            case Right_Rule::None:
            case Right_Rule::Loader:
                break;
            case Right_Rule::Group:
                action.Mini_Group = row.Group;
                break;
            case Right_Rule::RPM_Cycle:
                action.Mini_Group = GEN_RPM_Mini_Group(state.Open_Group, state.Grid_In_Use);
                break;
            case Right_Rule::By_Work_State:
                action.Mini_Group = Work_State_Group(state.Work_State);
                break;
            }
            break;
        }
        return action;
    }
    return action;
}

QStringList GEN_Press_Control_Names()
{
    QStringList names;
    for (const Press_Row& row : Rows)
        names << QLatin1String(row.Control);
    return names;
}

// The number is inserted unchecked. For cylinders 1 to 8 the name matches a "#" row: cylinder 3
// gives "Label_GEN_Gas_Time3", whose left press yields kind 3 and right press group 27.
QString GEN_Gas_Time_Label(int cylinder)
{
    return QStringLiteral("Label_GEN_Gas_Time%1").arg(cylinder);
}

QString GEN_Petrol_Time_Label(int cylinder)
{
    return QStringLiteral("Label_GEN_Petrol_Time%1").arg(cylinder);
}

QString GEN_Petrol_Gas_Time_Label(int cylinder)
{
    return QStringLiteral("Label_GEN_Petrol_Gas_Time%1").arg(cylinder);
}
