/*
 * Describes the indicator windows and supplies what they show and store. A fixed table, looked up
 * by kind number, gives each window its text keys and mini-configuration group, and the live text
 * is chosen by the same number. The settings of a window are kept in the key file under key stems
 * with the kind number appended; reading, writing and deleting share these stems. The font fitting
 * is separate from the table and works only on the panel size and a measuring callback.
 */
#include "calibration/indicator_kinds.h"
#include "calibration/osc_traces.h"
#include "config/key_file.h"
#include "config/text_utilities.h"
#include <algorithm>

// Rows must stay in the order of their numbers without gaps, because ICO_Kind finds kind n at
// index n - 1 and does not compare the number in the row.
const std::array<ICO_Kind_Row, ICO_Kind_Count>& ICO_Kind_Table()
{
    using T = ICO_Unit_Tail;
    // Colours as the window opens: the speed in its colour item, the others in fixed colours (olive, green,
    // maroon, teal, navy, purple).
    static const std::array<ICO_Kind_Row, ICO_Kind_Count> table = { {
        { 1, "Label_GEN_RPM", "Dim_RPM_Short", T::None, nullptr, 0, 0x0000FF, 0, OSC_RPM, 19 },
        { 2, "Label_GEN_PETROL", "Dim_MS_Short", T::None, nullptr, -1, 0x808000, 20, OSC_Petrol, 5 },
        { 3, "Label_GEN_GAS", "Dim_MS_Short", T::None, nullptr, -1, 0x008000, 22, OSC_Gas, 27 },
        { 4, "Label_GEN_Temp", "Label_GEN_TempVap", T::Degrees, nullptr, -1, 0x800000, 9, OSC_Temp_Vap, 23 },
        { 5, "Label_GEN_Temp", "Label_GEN_TempGas", T::Degrees, nullptr, -1, 0x800000, 10, OSC_Temp_Gas, 22 },
        { 6, "Label_GEN_Temp", "Label_GEN_TempInside", T::Degrees, nullptr, -1, 0x800000, 11, -1, 0 },
        { 7, "Label_GEN_Pressure", "Label_GEN_PressureVap", T::Key, "Dim_Bar_Long", -1, 0x008080, 5, -1, 0 },
        { 8, "Label_GEN_Pressure", "Label_GEN_PressureCollector", T::Key, "Dim_Bar_Long", -1, 0x008080, 6,
            OSC_Press_Coll, 26 },
        { 9, "Label_GEN_Pressure", "Label_GEN_PressureDifferent", T::Key, "Dim_Bar_Long", -1, 0x008080, 7,
            OSC_Press_Diff, 21 },
        { 10, "Label_GEN_Power", "Label_GEN_Voltage", T::Key, "Dim_Volt_Long", -1, 0x000080, 2, -1, 24 },
        { 11, "Label_GEN_Liambda", "Label_GEN_Liambda", T::Key, "Dim_Volt_Long", -1, 0x800080, 3, OSC_Lambda, 10 },
    } };
    return table;
}

const ICO_Kind_Row* ICO_Kind(int n)
{
    if (n < 1 || n > ICO_Kind_Count)
        return nullptr;
    return &ICO_Kind_Table()[size_t(n - 1)];
}

// The callback turns a text key into the displayed text. Tail_Key is null in the rows without a
// Key tail, so it may be read only in that case.
QString ICO_Unit_Line(const ICO_Kind_Row& row, const std::function<QString(const QString&)>& text)
{
    QString line = text(QLatin1String(row.Unit_Key));
    switch (row.Tail) {
    case ICO_Unit_Tail::None:
        break;
    case ICO_Unit_Tail::Degrees:
        line += QStringLiteral(",  \u00B0C");
        break;
    case ICO_Unit_Tail::Key:
        line += QStringLiteral(",  ") + text(QLatin1String(row.Tail_Key));
        break;
    }
    return line;
}

QString ICO_Live_Text(int n, const Live_State& live)
{
    // Cleared values are no reading: the window shows none.
    if (!live.Valid)
        return {};
    // Without the temperature table the temperatures are no values: blank.
    if (n >= 4 && n <= 6 && !live.Temperatures_Shown())
        return {};
    // The cases repeat the numbering of ICO_Kind_Table, so renumbering a row means changing them
    // too. A number outside 1 to 11 gives an empty text, like a missing reading.
    switch (n) {
    case 1:
        return QString::number(live.Engine_Speed);
    case 2:
        return Format_Inject_Time_ICO(live.Average_Petrol_Time);
    case 3:
        return Format_Inject_Time_ICO(live.Average_Gas_Time);
    case 4:
        return Format_Temperature_Value(live.Vaporizer_Temperature);
    case 5:
        return Format_Temperature_Value(live.Gas_Temperature);
    case 6:
        return Format_Temperature_Value(live.Controller_Temperature);
    case 7:
        return Format_Pressure_Value(live.Vaporizer_Pressure);
    case 8:
        return Format_Pressure_Value(live.Manifold_Pressure);
    case 9:
        return Format_Pressure_Value(live.Pressure_Difference);
    case 10:
        return Format_Power_Value(live.Power_Input);
    case 11:
        return Format_Lambda_Value_ICO(live.Lambda_Input);
    default:
        return {};
    }
}

// Kind 1 switches between 19 and 20: an open 19 gives 20, anything else gives 19. The other kinds
// take the group from their row, and an unknown kind gives 0.
int ICO_Mini_Group(int n, int open_group)
{
    const ICO_Kind_Row* row = ICO_Kind(n);
    if (!row)
        return 0;
    if (n == 1)
        return open_group == 19 ? 20 : 19;
    return row->Mini_Group;
}

QByteArray ICO_Key(const char* stem, int n)
{
    return QByteArray(stem) + QByteArray::number(n);
}

ICO_Saved_Window ICO_Read_Keys(Key_File& file, int n)
{
    ICO_Saved_Window saved;
    // The read reports success and leaves the value in Key_File_Bool, so the value is looked at
    // only after a successful read; otherwise the window counts as not open.
    saved.Open = file.Key_File_Read_Bool(ICO_Key(ICO_Key_Stems[0], n)) && file.Key_File_Bool;
    // This order must match stems 1 to 6 and the values array in ICO_Write_Keys; swapping two
    // entries would exchange, say, the saved top and left. A number that can't be read leaves its
    // field as it was constructed, so each one can be missing by itself.
    std::array<std::optional<int>*, 6> numbers
        = { &saved.Top, &saved.Left, &saved.Width, &saved.Height, &saved.Digit_Size, &saved.Unit_Size };
    for (size_t i = 0; i < numbers.size(); ++i)
        if (file.Key_File_Read_Int(ICO_Key(ICO_Key_Stems[i + 1], n)))
            *numbers[i] = file.Key_File_Int;
    return saved;
}

void ICO_Write_Keys(Key_File& file, int n, int top, int left, int width, int height, int digit_size, int unit_size)
{
    file.Key_File_Write(ICO_Key(ICO_Key_Stems[0], n), QByteArrayLiteral("True"), {});
    const std::array<int, 6> values = { top, left, width, height, digit_size, unit_size };
    for (size_t i = 0; i < values.size(); ++i)
        file.Key_File_Write(ICO_Key(ICO_Key_Stems[i + 1], n), QByteArray::number(values[i]), {});
}

// Returns true if at least one key was removed, so a caller can tell whether the file changed.
bool ICO_Delete_Keys(Key_File& file, int n)
{
    bool any = false;
    for (const char* stem : ICO_Key_Stems)
        // A key written twice by hand goes with all its copies.
        while (file.Key_File_Delete(ICO_Key(stem, n)))
            any = true;
    return any;
}

// Fits the narrower dimension of the panel first, then corrects for the other if the text still
// exceeds it. Text and size are kept in step by measuring after each change. The font limits end
// every loop, so at ICO_Min_Font the text may still be larger than the panel.
int ICO_Fit_Font_Size(int start_size, QSize panel, int margin, const std::function<QSize(int size)>& measure)
{
    const int w = panel.width();
    const int h = panel.height();
    int size = std::clamp(start_size, ICO_Min_Font, ICO_Max_Font);
    QSize text = measure(size);
    auto grow_while = [&](auto too_small) {
        while (too_small(text) && size < ICO_Max_Font)
            text = measure(++size);
    };
    auto shrink_while = [&](auto too_big) {
        while (too_big(text) && size > ICO_Min_Font)
            text = measure(--size);
    };
    // Takes the margin off in font size steps, not pixels, and measures again because the check of
    // the other dimension needs the new text size.
    auto settle = [&] {
        size = std::clamp(size - margin, ICO_Min_Font, ICO_Max_Font);
        text = measure(size);
    };
    if (w < h) {
        if (text.width() < w)
            grow_while([w](QSize t) { return t.width() - 10 < w; });
        else
            shrink_while([w](QSize t) { return w - 10 < t.width(); });
        settle();
        if (h < text.height()) {
            shrink_while([h](QSize t) { return h - 2 < t.height(); });
            settle();
        }
    } else {
        // Growing runs past the panel before the margin comes off. With a height of 50, a margin
        // of 4 and text twice as high as its size, it stops at 26 (52 - 2 is no longer below 50)
        // and settles at 22, limits permitting.
        if (text.height() < h)
            grow_while([h](QSize t) { return t.height() - 2 < h; });
        else
            shrink_while([h](QSize t) { return h - 2 < t.height(); });
        settle();
        // The margin comes off a second time here: if size 22 is too wide and shrinks to 18, a
        // margin of 4 leaves 14.
        if (w < text.width()) {
            shrink_while([w](QSize t) { return w - 10 < t.width(); });
            settle();
        }
    }
    return size;
}
