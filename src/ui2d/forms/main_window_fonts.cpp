/*
 * Sets the fonts of the main window's controls from two tables of control names. The design table
 * holds each control's own size and colour, which Reset_Main_Window_Fonts puts back. The grade
 * table says which parts of the user's configured font a control takes, and Apply_Font_Main_Window
 * hands those parts to Apply_Font_To_Control. Further passes shift the caption sizes by an offset
 * or give the status bar a plain bold font. Each pass builds a fresh Control_Index, so it works on
 * the controls that exist at that moment.
 */
#include "ui2d/forms/main_window_fonts.h"
#include "config/settings.h"
#include "platform/forms/control_index.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>

namespace
{
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Navy = 0xFF000080;
constexpr QRgb Purple = 0xFF800080;
constexpr QRgb Teal = 0xFF008080;
constexpr QRgb Maroon = 0xFF800000;
constexpr QRgb Olive = 0xFF808000;
constexpr QRgb Green = 0xFF008000;
// The full alpha byte keeps black apart from 0, which means "leave the colour alone" in the tables
// and in Set_Plain.
constexpr QRgb Black = 0xFF000000;

using K = Font_Row_Kind;

// A size or colour of 0 is not applied. A trailing asterisk makes the name a prefix, and the kind
// decides which passes touch the row: captions follow the size offset, for example, while digits
// do not.
constexpr Design_Font_Row Design_Rows[] = {
    // Bottom bar: port, connection, percentage and error status, mode panel, injector buttons, step by step.
    { "Label_PortStatus", 8, 0, K::Bar },
    { "Label_ConnectStatus", 8, 0, K::Bar },
    { "Label_ConnectStatus_PerCent", 8, 0, K::Bar },
    { "Label_Status", 8, 0, K::Bar },
    { "Label_WorkMode", 8, 0, K::Bar },
    { "Button_Gas_Fors*", 14, 0, K::Bar },
    { "Button_Input", 10, 0, K::Bar },
    // General page.
    { "Label_GEN_RPM", 14, Blue, K::Caption },
    { "Panel_GEN_RPM", 70, Blue, K::Digits },
    { "Label_GEN_Voltage", 10, Navy, K::Caption },
    { "Label_GEN_Power", 10, Navy, K::Caption },
    { "Panel_GEN_Power", 30, Navy, K::Digits },
    { "Label_GEN_Lambda", 10, Purple, K::Caption },
    { "Panel_GEN_Lambda", 30, Purple, K::Digits },
    { "Label_GEN_Pressure", 10, Teal, K::Caption },
    { "Label_GEN_PressVap", 10, Teal, K::Caption },
    { "Label_GEN_PressColl", 10, Teal, K::Caption },
    { "Label_GEN_PressDiff", 10, Teal, K::Caption },
    { "Panel_GEN_PressVap", 30, Teal, K::Digits },
    { "Panel_GEN_PressColl", 30, Teal, K::Digits },
    { "Panel_GEN_PressDiff", 30, Teal, K::Digits },
    { "Label_GEN_Temp", 10, Maroon, K::Caption },
    { "Label_GEN_TempVap", 10, Maroon, K::Caption },
    { "Label_GEN_TempGas", 10, Maroon, K::Caption },
    { "Label_GEN_TempInside", 10, Maroon, K::Caption },
    { "Label_GEN_Temp_KR", 10, Maroon, K::Caption },
    { "Label_GEN_TempVap_KR", 10, Maroon, K::Caption },
    { "Panel_GEN_TempVap", 30, Maroon, K::Digits },
    { "Panel_GEN_TempGas", 30, Maroon, K::Digits },
    { "Panel_GEN_TempInside", 30, Maroon, K::Digits },
    { "Panel_GEN_TempVap_KR", 70, Maroon, K::Digits },
    { "Label_GEN_PETROL", 0, Olive, K::Caption },
    { "Label_GEN_GAS", 0, Green, K::Caption },
    // Calibration page.
    { "Label_CLB_Petrol", 10, 0, K::Caption },
    { "Label_CLB_Gas", 10, 0, K::Caption },
    { "Label_CLB_RPM", 10, 0, K::Caption },
    { "Label_CLB_Lambda", 10, 0, K::Caption },
    { "Label_CLB_TempGas", 10, 0, K::Caption },
    { "Label_CLB_TempVap", 10, 0, K::Caption },
    { "Label_CLB_PressDiff", 10, 0, K::Caption },
    { "Label_CLB_PressColl", 10, 0, K::Caption },
    { "Label_CLB_RPM_Value", 40, Blue, K::Digits },
    // Auto-calibration page.
    { "Label_ACB_Petrol_Petrol", 10, 0, K::Caption },
    { "Label_ACB_Petrol_Gas", 10, 0, K::Caption },
    { "Label_ACB_Simple_Gas", 10, 0, K::Caption },
    { "Label_ACB_RPM", 10, 0, K::Caption },
    { "Label_ACB_Liabmda", 10, 0, K::Caption },
    { "Label_ACB_Pause", 10, 0, K::Caption },
    { "Label_ACB_Stabil_Time", 10, 0, K::Caption },
    { "Label_ACB_Compar_Range", 10, 0, K::Caption },
    { "Panel_ACB_Pet_Pet", 20, 0, K::Digits },
    { "Panel_ACB_Pet_Gas", 20, 0, K::Digits },
    { "Panel_ACB_Gas", 20, 0, K::Digits },
    { "Panel_ACB_RPM", 20, 0, K::Digits },
    { "Panel_ACB_Lambda", 20, 0, K::Digits },
    { "Label_ACB_SCR", 16, 0, K::Caption },
    { "Label_ACB_Process", 16, 0, K::Caption },
    { "Label_ACB_Prompt", 13, 0, K::Caption },
    // Per-cylinder values of the General page.
    { "Label_GEN_Gas_Time*", 0, 0, K::Cylinder },
    { "Label_GEN_Petrol_Time*", 0, 0, K::Cylinder },
    { "Label_GEN_Petrol_Gas_Time*", 0, 0, K::Cylinder },
};

// These masks name the parts taken from the configured font. A mask without the size or colour bit
// is what lets a control keep its design size or colour.
constexpr unsigned Full = Font_Part_All;
constexpr unsigned Name_Style = Font_Part_Name_Charset | Font_Part_Style;
constexpr unsigned Name_Only = Font_Part_Name_Charset;
constexpr unsigned Name_Style_Size = Font_Part_Name_Charset | Font_Part_Style | Font_Part_Size;
constexpr unsigned Name_Style_Colour = Font_Part_Name_Charset | Font_Part_Style | Font_Part_Colour;

// Grade 1 and the groups that do not depend on the bar option.
constexpr Font_Grade_Row Common_Grades[] = {
    { "Panel_ViretoGAS", Full },
    { "PageControl_ViretoGAS", Full },
    { "Panel_New_Car", Full },
    { "Button_IN_New", Full },
    { "Button_IN_No_New", Full },
    { "Label_IN_Panel", Full },
    // Grade 3 (beside the value captions of the General and Calibration pages, added from the design rows).
    { "Label_Car_*", Name_Only },
    { "Label_Date_*", Name_Only },
    { "Label_User_*", Name_Only },
    { "Memo_Car_Comments", Name_Only },
    { "Panel_Map", Name_Only },
    { "Label_CLB_Point_Num", Name_Only },
    { "Panel_ACB_Pet_Pet", Name_Only },
    { "Panel_ACB_Pet_Gas", Name_Only },
    { "Panel_ACB_Gas", Name_Only },
    { "Label_ERR_Quartz_Freq_Err", Name_Only },
    // Grade 4: the oscilloscope's scale and channels, the auto-calibration's RPM, lambda and step labels.
    { "GroupBox_OSC_*", Name_Style_Size },
    { "Label_OSC_*", Name_Style_Size },
    { "CheckBox_OSC_*", Name_Style_Size },
    { "Label_ACB_RPM", Name_Style_Size },
    { "Label_ACB_Liabmda", Name_Style_Size },
    { "Button_ACB_SCR_Step*", Name_Style_Size },
    // Grade 5: the per-cylinder values keep the size their number gives them.
    { "Label_GEN_Gas_Time*", Name_Style_Colour },
    { "Label_GEN_Petrol_Time*", Name_Style_Colour },
    { "Label_GEN_Petrol_Gas_Time*", Name_Style_Colour },
};

// WindowText serves labels and ButtonText serves buttons, so one helper covers both kinds of
// control in the tables.
void Set_Text_Colour(QWidget* control, QRgb colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(colour));
    control->setPalette(palette);
}

void Set_Size(QWidget* control, int points)
{
    QFont font = control->font();
    // No offset takes a text below one point.
    font.setPointSize(std::max(1, points));
    control->setFont(font);
}

// Drops every style but bold, while the font family stays. A colour of 0 leaves the palette
// untouched.
void Set_Plain(QWidget* control, int points, QRgb colour)
{
    QFont font = control->font();
    font.setPointSize(points);
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    control->setFont(font);
    if (colour)
        Set_Text_Colour(control, colour);
}
// Calls a function on a window whenever it is shown. The window is the filter's parent, so Qt
// deletes the filter together with it and nobody else has to own it.
class Show_Font_Filter : public QObject
{
public:
    Show_Font_Filter(QWidget* window, std::function<void(QWidget*)> apply)
        : QObject(window)
        , Apply(std::move(apply))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The test against the parent also makes the cast valid, since the parent was passed in as
        // a QWidget.
        if (event->type() == QEvent::Show && watched == parent() && Apply)
            Apply(static_cast<QWidget*>(watched));
        // False lets the show event travel on to the window, which handles it after the font has
        // been applied.
        return false;
    }

private:
    std::function<void(QWidget*)> Apply;
};
} // namespace

// Each call adds another filter, so calling it twice for one window applies fonts twice per show.
void Apply_Font_When_Shown(QWidget* window, std::function<void(QWidget*)> apply)
{
    if (window)
        new Show_Font_Filter(window, std::move(apply));
}

std::span<const Design_Font_Row> Design_Font_Rows()
{
    return Design_Rows;
}

// One flag for the whole program, false at the start. Callers change it through the returned
// reference, and Configured_Control_Font copies its value at the time of the call.
bool& Font_Full_Apply()
{
    static bool full = false;
    return full;
}

Control_Font Configured_Control_Font(const Settings_Class& settings)
{
    Control_Font font;
    font.Name = QString::fromLocal8Bit(settings.Language_Font_Name);
    // A stored size of 0 or less would not be a valid point size, so it becomes 1.
    font.Size = std::max(1, settings.Font_Size);
    font.Style = settings.Font_Style;
    font.Colour = settings.Font_Color;
    font.Full = Font_Full_Apply();
    return font;
}

// Both variants are built once, on the first call, and live until the program ends, so the
// returned span stays valid. They differ in a single row, Button_WorkMode.
std::span<const Font_Grade_Row> Font_Grade_Rows(bool tools_bar)
{
    static const auto rows = [](bool bar) {
        std::vector<Font_Grade_Row> all(std::begin(Common_Grades), std::end(Common_Grades));
        // Taking these rows from the design table keeps the two in step: a new Label_GEN_ or
        // Label_CLB_ caption, or a new bar control, gets its grade without a second entry. The
        // auto-calibration captions fail the prefix test; those that take part are listed by hand
        // above.
        for (const Design_Font_Row& row : Design_Rows) {
            const QLatin1String name(row.Control);
            // Grade 3: the value captions keep their design sizes and colours.
            if (row.Kind == K::Caption
                && (name.startsWith(QLatin1String("Label_GEN_")) || name.startsWith(QLatin1String("Label_CLB_"))))
                all.push_back({ row.Control, Name_Only });
            // Grade 2: the bar takes name and style; sizes and colours stay.
            if (row.Kind == K::Bar)
                all.push_back({ row.Control, Name_Style });
        }
        // With the bar option the work-mode button takes the whole font.
        all.push_back({ "Button_WorkMode", bar ? Full : Name_Style });
        return all;
    };
    static const std::vector<Font_Grade_Row> on = rows(true);
    static const std::vector<Font_Grade_Row> off = rows(false);
    return tools_bar ? on : off;
}

// More cylinders leave less room per value, so the size falls from 22 points for five to 18 for
// eight. Any count not listed, such as 4, gets 24.
int Get_Cylinder_Font_Size(int cylinders)
{
    switch (cylinders) {
    case 5:
        return 22;
    case 6:
        return 20;
    case 8:
        return 18;
    default:
        return 24;
    }
}

QList<QWidget*> Controls_Of_Row(const Control_Index& controls, const char* control)
{
    const QLatin1String name(control);
    // "Button_Gas_Fors*" is searched as the prefix "Button_Gas_Fors", which also covers
    // Button_Gas_Fors_All. A plain name gives one control at most, and an unknown one an empty
    // list.
    if (name.endsWith(u'*'))
        return controls.Starting_With(QString(name.chopped(1)));
    QList<QWidget*> found;
    if (QWidget* w = controls.First(name))
        found.append(w);
    return found;
}

void Reset_Main_Window_Fonts(QWidget* main, int cylinders)
{
    if (!main)
        return;
    const Control_Index controls(*main);
    for (const Design_Font_Row& row : Design_Rows)
        for (QWidget* w : Controls_Of_Row(controls, row.Control)) {
            // Cylinder rows hold 0 in the table because their size depends on the engine: with six
            // cylinders they get 20 points.
            const int size = row.Kind == K::Cylinder ? Get_Cylinder_Font_Size(cylinders) : row.Size;
            if (size > 0)
                Set_Size(w, size);
            if (row.Colour)
                Set_Text_Colour(w, row.Colour);
        }
}

// The offset is added to the size a control has now, not to its design size. Two calls with 2 take
// a 10-point caption to 12 and then 14, so the design sizes must be restored in between.
void Apply_Graph_Text_Size(QWidget* main, int offset, bool tools_bar)
{
    if (offset == 0 || !main)
        return;
    const Control_Index controls(*main);
    for (const Design_Font_Row& row : Design_Rows) {
        // Captions take part in any case, bar rows only with the bar option; digits and cylinder
        // values keep their size.
        if (row.Kind != K::Caption && !(row.Kind == K::Bar && tools_bar))
            continue;
        for (QWidget* w : Controls_Of_Row(controls, row.Control))
            Set_Size(w, w->font().pointSize() + offset);
    }
}

// The sizes here are fixed and do not come from the design table: Button_Input gets 8 points,
// where its design row says 10. The four status labels pass no colour, so the one showing their
// state survives.
void Set_Bar_Fonts_Plain(QWidget* main)
{
    if (!main)
        return;
    const Control_Index controls(*main);
    for (const char* name :
        { "Label_PortStatus", "Label_ConnectStatus", "Label_ConnectStatus_PerCent", "Label_Status" })
        for (QWidget* w : Controls_Of_Row(controls, name))
            Set_Plain(w, 8, 0);
    for (QWidget* w : Controls_Of_Row(controls, "Label_WorkMode"))
        Set_Plain(w, 8, Black);
    for (QWidget* w : Controls_Of_Row(controls, "Button_Gas_Fors*"))
        Set_Plain(w, 14, Green);
    for (QWidget* w : Controls_Of_Row(controls, "Button_Input"))
        Set_Plain(w, 8, Navy);
}

// Controls whose mask leaves out the size keep what they have, so design sizes and offsets set
// earlier remain on them.
void Apply_Font_Main_Window(QWidget* main, const Control_Font& font, bool tools_bar)
{
    if (!main)
        return;
    const Control_Index controls(*main);
    for (const Font_Grade_Row& row : Font_Grade_Rows(tools_bar))
        for (QWidget* w : Controls_Of_Row(controls, row.Control))
            Apply_Font_To_Control(w, font, row.Parts);
}
