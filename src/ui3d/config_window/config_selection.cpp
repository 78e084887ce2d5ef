#include "ui3d/config_window/config_selection.h"
#include <Qt>
#include <limits>

bool Is_3D_CFG_Element_Selectable(const Element_Table_3D& table, int position)
{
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
    auto at = static_cast<uint8_t>(position);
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
    if (value > (std::numeric_limits<int>::max() - digit) / 10)
        return value;
    return value * 10 + digit;
}
