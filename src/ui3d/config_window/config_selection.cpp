/*
 * Answers which element of a page is selected next, which one a control belongs to and whether a
 * mouse press may take it. All functions read the Element_Table_3D without changing it and count
 * positions from 1, with 0 standing for nothing. Keyboard moves go through
 * Is_3D_CFG_Element_Selectable, while a press is resolved from a control's tag to a position and
 * then tested by Is_3D_CFG_Element_Pickable, which takes the search outcome as an argument.
 */
#include "ui3d/config_window/config_selection.h"
#include <Qt>
#include <limits>

bool Is_3D_CFG_Element_Selectable(const Element_Table_3D& table, int position)
{
    // The range test comes first so that Record is asked for positions 1 to Element_Count alone.
    if (position < 1 || position > table.Element_Count)
        return false;
    const Element_Record& record = table.Record(position);
    return record.Enabled != 0 && record.Editable != 0;
}

std::optional<int> Move_3D_CFG_Target(const Element_Table_3D& table, int position, int step)
{
    const int count = table.Element_Count;
    if (step == 0)
        return Is_3D_CFG_Element_Selectable(table, position) ? std::optional<int>(position) : std::nullopt;
    // Kept in a byte so that stepping up from 0 gives 255, which the test against count turns into
    // 1.
    auto at = static_cast<uint8_t>(position);
    // Makes count + 1 tries, enough to come back to the start: if that is the one selectable
    // element, its own position is returned.
    for (int tried = 0; tried <= count; ++tried) {
        at = static_cast<uint8_t>(at + step);
        // Up from the first element wraps to the last, down from the last (or from nothing) to the first.
        if (at == 0)
            at = static_cast<uint8_t>(count);
        else if (at > count)
            at = 1;
        if (Is_3D_CFG_Element_Selectable(table, at))
            return at;
    }
    return std::nullopt;
}

int Type_3D_CFG_Digit(int value, int key, const QString& minimum, const QString& factory, bool& reselect)
{
    reselect = false;
    const QString text = QString::number(value);
    switch (key) {
    case Qt::Key_Backspace:
        reselect = true;
        return text.size() == 1 ? minimum.toInt() : text.left(text.size() - 1).toInt();
    case Qt::Key_Delete:
        reselect = true;
        return factory.toInt();
    default:
        break;
    }
    if (key < Qt::Key_0 || key > Qt::Key_9)
        return 0;
    const int digit = key - Qt::Key_0;
    // Tests before multiplying, as signed overflow is undefined: 214748364 accepts a 7 but refuses
    // an 8.
    if (value > (std::numeric_limits<int>::max() - digit) / 10)
        return value;
    return value * 10 + digit;
}

namespace
{

// Objects of these kinds take input or show the element's caption; circles, images and progress bars do not
// identify the element.
bool Owns_Tags(Object_Kind kind)
{
    const auto k = static_cast<uint8_t>(kind);
    return (k >= 1 && k <= 8) || kind == Object_Kind::Memo;
}

} // namespace

CFG_Tag_Owner Find_3D_CFG_Element_By_Tag(
    const Element_Table_3D& table, int tag, const std::function<int(Pool_Kind pool, uint8_t index)>& tag_of)
{
    // tag_of gives 0 for a missing item, so a search for 0 would match controls that do not exist.
    if (tag == 0)
        return {};
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        // Group frames have no objects; their panel index names a group box.
        if (record.Enabled != 1 || record.Object_Count == 0)
            continue;
        // The panel is tried before the objects and shares the result 1 with the first object, so
        // Object alone does not tell them apart.
        if (record.Panel_Index != 0 && tag_of(Pool_Kind::Panels, record.Panel_Index) == tag)
            return { position, 1 };
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            const auto kind = static_cast<Object_Kind>(object.Kind);
            if (Owns_Tags(kind) && tag_of(Pool_Of(kind), object.Pool_Index) == tag)
                return { position, k + 1 };
        }
    }
    return {};
}

// Display elements are refused even when found is true; for the others found decides.
bool Is_3D_CFG_Element_Pickable(const Element_Table_3D& table, int position, bool found)
{
    if (position < 1 || position > table.Element_Count)
        return false;
    const int id = table.Record(position).Element_Id;
    switch (table.Mode) {
    case Window_Mode_3D::Configuration:
        // The scale caption and its lamps, the level readings and the notes.
        if ((id >= 71 && id <= 78) || (id >= 81 && id <= 86) || id == Element_Program_Name
            || id == Element_Check_Sensor_Spare || id == Element_Level_Spacer)
            return false;
        break;
    case Window_Mode_3D::Tools:
        for (const int never : { Tool_Errors_Current, Tool_Port_Name_Caption, Tool_PSW_Prompt, Tool_PSW_Date,
                 Tool_PSW_Comm, Tool_LDR_Browse_File, Tool_LDR_Progress, Tool_ACB_Script })
            if (id == never)
                return false;
        break;
    case Window_Mode_3D::Closed:
        break;
    }
    return found;
}
