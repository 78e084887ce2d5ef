/*
 * Turns key presses and mouse clicks on the tools pages into new values of the program's settings,
 * and keeps the password page's texts within their lengths. Stepping goes through
 * Step_3D_CFG_Tools_Value, which hands check boxes to Set_3D_CFG_Tools_Check and finds step table
 * cells through ACB_Cell_Of and ACB_Setting. Typed keys use the same cell lookup but not the
 * limits of stepping. The settings are changed in place through references, and the results tell
 * the caller what else to do.
 */
#include "ui3d/config_window/tools_stepping.h"
#include "config/settings.h"
#include "ui3d/config_window/element_ids.h"
#include <algorithm>

namespace
{

// The step table's value cells: 51 + 5 (step - 1) pause, + 1 stabilisation, + 2 compare range.
enum class ACB_Column { None, Pause, Stabil, Compar };
// A default cell stands for an element outside the table. Its Step of 0 is a valid index, so
// Column alone marks it as empty.
struct ACB_Cell {
    ACB_Column Column = ACB_Column::None;
    size_t Step = 0;
};
ACB_Cell ACB_Cell_Of(uint8_t id)
{
    if (id < 51 || id > 78)
        return {};
    // Five ids belong to one step, of which the first three are cells. Id 62 gives offset 1 and
    // step 2, the stabilisation of the third step; id 64 gives offset 3 and so no cell.
    const int offset = (id - 51) % 5;
    const size_t step = static_cast<size_t>((id - 51) / 5);
    switch (offset) {
    case 0:
        return { ACB_Column::Pause, step };
    case 1:
        return { ACB_Column::Stabil, step };
    case 2:
        return { ACB_Column::Compar, step };
    default:
        return {};
    }
}

int* ACB_Setting(Settings_Class& settings, const ACB_Cell& cell)
{
    // The length of ACB_Pause_Step bounds the index for all three arrays, so the other two need at
    // least as many entries.
    if (cell.Step >= settings.ACB_Pause_Step.size())
        return nullptr;
    switch (cell.Column) {
    case ACB_Column::Pause:
        return &settings.ACB_Pause_Step[cell.Step];
    case ACB_Column::Stabil:
        return &settings.ACB_Stabil_Step[cell.Step];
    case ACB_Column::Compar:
        return &settings.ACB_Compar_Step[cell.Step];
    case ACB_Column::None:
        break;
    }
    return nullptr;
}

// The return value becomes Changed in the results, so a value already held at its limit reports no
// change.
bool Write(int& field, int value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

bool Write(bool& field, bool value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

int Step_ACB_Seconds(int milliseconds, int direction)
{
    // The division drops a part of a second before the step: 2500 ms moved by +1 becomes 3000 ms,
    // not 3500.
    const int seconds = milliseconds / 1000 + direction;
    return std::clamp(seconds, 1, 120) * 1000;
}

Tools_Edit_Result Set_3D_CFG_Tools_Check(Tools_Edit_Context& context, uint8_t id, bool state)
{
    Tools_Edit_Result result;
    switch (id) {
    case Tool_Search_Port:
        result.Changed = Write(context.Settings.Search_Port, state);
        // Setting the box again to the state it already has starts no second search.
        result.Start_Port_Search = result.Changed && state && !context.Link_Connected;
        break;
    case Tool_Check_Password:
        result.Changed = Write(context.Settings.CheckPassword, state);
        break;
    case Tool_Color_Date_OSC:
        result.Changed = Write(context.Date_OSC, state);
        result.Reapply_Indic_Colours = true;
        break;
    default:
        break;
    }
    return result;
}

Tools_Edit_Result Step_3D_CFG_Tools_Value(Tools_Edit_Context& context, uint8_t id, int direction)
{
    if (direction == 0)
        return {};
    // Only the sign counts, so a larger direction still moves a value by one step.
    direction = direction > 0 ? 1 : -1;
    if (id == Tool_Search_Port || id == Tool_Check_Password || id == Tool_Color_Date_OSC)
        return Set_3D_CFG_Tools_Check(context, id, direction > 0);
    Tools_Edit_Result result;
    if (id == Tool_Reply_Delay) {
        int& delay = context.Settings.Reply_Delay;
        result.Changed = Write(delay, std::clamp(delay + direction, 1, 255));
        return result;
    }
    // An id outside the table ends here as a null field, and the result stays unchanged.
    const ACB_Cell cell = ACB_Cell_Of(id);
    if (int* field = ACB_Setting(context.Settings, cell)) {
        // The compare range moves by 10 within 10 to 1000, so 995 stepped up stops at 1000; the
        // two times move by whole seconds.
        const int value = cell.Column == ACB_Column::Compar ? std::clamp(*field + 10 * direction, 10, 1000)
                                                            : Step_ACB_Seconds(*field, direction);
        result.Changed = Write(*field, value);
    }
    return result;
}

int Type_3D_CFG_Digit(int value, int key, int minimum, int factory)
{
    const QString text = QString::number(value);
    switch (key) {
    case Typed_Backspace:
        return text.size() <= 1 ? minimum : text.left(text.size() - 1).toInt();
    case Typed_Delete:
        return factory;
    default:
        break;
    }
    if (key < 0 || key > 9)
        return 0;
    // Six digits keep the milliseconds of a typed time within an int.
    if (text.size() >= 6)
        return value;
    // The conversion drops a leading zero: key 5 on a value of 0 makes "05", which is stored as 5.
    return (text + QString::number(key)).toInt();
}

bool Type_3D_ACB_Step_Key(Settings_Class& settings, uint8_t id, int key)
{
    const ACB_Cell cell = ACB_Cell_Of(id);
    int* field = ACB_Setting(settings, cell);
    // Any other key would give 0 and wipe the cell: it is not taken.
    const bool known = key == Typed_Backspace || key == Typed_Delete || (key >= 0 && key <= 9);
    if (!field || !known)
        return false;
    // A typed time may pass the stepping limit: 150 is stored as 150000 ms, and the next step in
    // either direction brings it to 120000.
    if (cell.Column == ACB_Column::Compar) {
        *field = Type_3D_CFG_Digit(*field, key, 10, 100);
    } else {
        *field = Type_3D_CFG_Digit(*field / 1000, key, 1, 5) * 1000;
    }
    return true;
}

bool Set_3D_CFG_Password_Text(Password_Entry& entry, uint8_t id, const QString& text)
{
    QString* field = nullptr;
    qsizetype room = 0;
    switch (id) {
    case Tool_PSW_Input:
        field = &entry.Password;
        room = 8;
        break;
    case Tool_PSW_Pass2:
        field = &entry.Repeated;
        room = 8;
        break;
    case Tool_PSW_Name:
        field = &entry.Name;
        // The old name is not counted because the new text replaces it whole. With 10 characters
        // of phone and 20 of comments, 16 are left for the name.
        room = 46 - entry.Phone.size() - entry.Comments.size();
        break;
    case Tool_PSW_Phone:
        field = &entry.Phone;
        room = 46 - entry.Name.size() - entry.Comments.size();
        break;
    case Tool_PSW_Comments:
        field = &entry.Comments;
        room = 46 - entry.Name.size() - entry.Phone.size();
        break;
    default:
        return false;
    }
    if (*field == text)
        return false;
    *field = text.left(std::max<qsizetype>(room, 0));
    return true;
}
