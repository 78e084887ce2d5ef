/*
 * Colours the main window from the numbered colour items of the current language object. Fixed
 * tables pair control names with items for four pages, while controls built at run time, the
 * status bar and the indicator windows are coloured one by one. Everything goes through
 * Put_Colour, which sets the palette and, for text, also the control's style sheet where that
 * would win over the palette. Apply_Main_Window_Colours runs the whole pass and can be repeated
 * after a change of colours or skin, because what was added to a sheet is remembered on the
 * control and taken out again.
 */
#include "ui2d/forms/main_window_colours.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_chart.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/indicator_kinds.h"
#include "config/forms/configuration_page.h"
#include "link/live_state.h"
#include "platform/forms/colour_qt.h"
#include "program/program_context.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_general.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QProgressBar>
#include <QRegularExpression>

namespace
{
using R = Colour_Role;

// A caption and its value panel share an item, so one change recolours both. The two injector
// panels wear their item as a background, and their items 12 and 14 are also the work-mode label's
// backgrounds for gas and petrol.
constexpr Colour_Row General_Rows[] = {
    { "Label_GEN_RPM", 0, R::Text },
    { "Panel_GEN_RPM", 0, R::Text },
    { "Label_GEN_Voltage", 1, R::Text },
    { "Label_GEN_Power", 2, R::Text },
    { "Panel_GEN_Power", 2, R::Text },
    { "Label_GEN_Lambda", 3, R::Text },
    { "Panel_GEN_Lambda", 3, R::Text },
    { "Label_GEN_Pressure", 4, R::Text },
    { "Label_GEN_PressVap", 5, R::Text },
    { "Panel_GEN_PressVap", 5, R::Text },
    { "Label_GEN_PressColl", 6, R::Text },
    { "Panel_GEN_PressColl", 6, R::Text },
    { "Label_GEN_PressDiff", 7, R::Text },
    { "Panel_GEN_PressDiff", 7, R::Text },
    { "Label_GEN_Temp", 8, R::Text },
    { "Label_GEN_TempVap", 9, R::Text },
    { "Panel_GEN_TempVap", 9, R::Text },
    { "Label_GEN_TempGas", 10, R::Text },
    { "Panel_GEN_TempGas", 10, R::Text },
    { "Label_GEN_TempInside", 11, R::Text },
    { "Panel_GEN_TempInside", 11, R::Text },
    { "Label_GEN_Temp_KR", 8, R::Text },
    { "Label_GEN_TempVap_KR", 9, R::Text },
    { "Panel_GEN_TempVap_KR", 9, R::Text },
    { "Label_GEN_GAS", 22, R::Text },
    { "Label_GEN_PETROL", 20, R::Text },
    { "Panel_GEN_Gas_Injectors", 12, R::Background },
    { "Panel_GEN_Petrol_Injectors", 14, R::Background },
};

constexpr Colour_Row Calibration_Rows[] = {
    { "Label_CLB_Lambda", 3, R::Text },
    { "Panel_CLB_Lambda", 3, R::Text },
    { "Label_CLB_TempVap", 9, R::Text },
    { "Panel_CLB_TempVap", 9, R::Text },
    { "Label_CLB_TempGas", 10, R::Text },
    { "Panel_CLB_TempGas", 10, R::Text },
    { "Label_CLB_PressColl", 6, R::Text },
    { "Panel_CLB_PressColl", 6, R::Text },
    { "Label_CLB_PressDiff", 7, R::Text },
    { "Panel_CLB_PressDiff", 7, R::Text },
    { "Label_CLB_Petrol", 20, R::Text },
    { "Panel_CLB_Petrol", 20, R::Text },
    { "Label_CLB_Gas", 22, R::Text },
    { "Panel_CLB_Gas", 22, R::Text },
    { "Label_CLB_RPM", 0, R::Text },
    { "Panel_CLB_RPM", 0, R::Text },
    { "Label_CLB_Diagram", 77, R::Text },
};

// These rows are looked up while Colors_ON is forced to true, unlike the other three tables.
constexpr Colour_Row Oscilloscope_Rows[] = {
    { "GroupBox_OSC_Pressure", 4, R::Text },
    { "Label_OSC_Differential", 7, R::Text },
    { "Edit_OSC_Differential", 7, R::Text },
    { "Label_OSC_Collector", 6, R::Text },
    { "Edit_OSC_Collector", 6, R::Text },
    { "GroupBox_OSC_Voltage", 1, R::Text },
    { "Label_OSC_Liambda", 3, R::Text },
    { "Edit_OSC_Liambda", 3, R::Text },
    { "GroupBox_OSC_Injection", 21, R::Text },
    { "Label_OSC_Gas", 22, R::Text },
    { "Edit_OSC_Gas", 22, R::Text },
    { "Label_OSC_Petrol", 20, R::Text },
    { "Edit_OSC_Petrol", 20, R::Text },
    { "GroupBox_OSC_Temperature", 8, R::Text },
    { "Label_OSC_TempGas", 10, R::Text },
    { "Edit_OSC_TempGas", 10, R::Text },
    { "Label_OSC_TempVap", 9, R::Text },
    { "Edit_OSC_TempVap", 9, R::Text },
    { "GroupBox_OSC_RPM", 0, R::Text },
    { "Label_OSC_RPM", 0, R::Text },
    { "Edit_OSC_RPM", 0, R::Text },
};

constexpr Colour_Row AutoCalibration_Rows[] = {
    { "Label_ACB_Petrol_Petrol", 20, R::Text },
    { "Panel_ACB_Pet_Pet", 20, R::Text },
    { "Label_ACB_Petrol_Gas", 21, R::Text },
    { "Panel_ACB_Pet_Gas", 21, R::Text },
    { "Label_ACB_Simple_Gas", 22, R::Text },
    { "Panel_ACB_Gas", 22, R::Text },
    { "Label_ACB_SCR_Type", 96, R::Text },
    { "Label_ACB_SCR_Order", 96, R::Text },
    { "Label_ACB_SCR", 96, R::Text },
    { "Label_ACB_Liabmda", 3, R::Text },
    { "Panel_ACB_Lambda", 3, R::Text },
    { "Label_ACB_RPM", 0, R::Text },
    { "Panel_ACB_RPM", 0, R::Text },
    { "Label_ACB_Process", 97, R::Text },
    { "Gauge_ACB_Process", 97, R::Bar },
};

// Items of the bar's port and link status.
constexpr int Port_Open_Background = 32;
constexpr int Port_Open_Text = 33;
constexpr int Port_Closed_Background = 34;
constexpr int Port_Closed_Text = 35;
constexpr int Connected_Background = 36;
constexpr int Connected_Text = 37;
constexpr int Disconnected_Background = 48;
constexpr int Disconnected_Text = 49;
constexpr int Gas_Buttons = 50;
// For the three work modes the text item directly follows the background item: 12 and 13 for gas,
// 14 and 15 for petrol, 16 and 17 for automatic.
constexpr int Gas_Background = 12;
constexpr int Petrol_Background = 14;
constexpr int Automat_Background = 16;
constexpr int Petrol_Time = 20;
constexpr int Petrol_Gas_Time = 21;
constexpr int Gas_Time = 22;
constexpr int Petrol_Bar = 23;
constexpr int Gas_Bar = 24;
constexpr int Adjustment_Factor = 98;

// The text colour inside a control's own sheet ("color: ..." as a property of its own, not part of another).
const QRegularExpression& Sheet_Colour()
{
    // The character before "color" must be the start of the sheet, a semicolon, an opening brace
    // or white space, so "background-color" does not match. The value runs up to the next
    // semicolon or closing brace. The first group holds the leading character so that a
    // replacement can put it back.
    static const QRegularExpression pattern(QStringLiteral("(^|[;{\\s])color\\s*:\\s*[^;}]*"));
    return pattern;
}

// The declaration this code added to a control's sheet (as opposed to the control's own sheet), and the font
// the control had before it.
constexpr const char* Added_Sheet_Colour = "Colour_Item_Declaration";
// This property is filled only while a declaration of ours is in the sheet.
constexpr const char* Font_Before_Sheet = "Colour_Item_Font";

// A sheet's text colour outranks the palette: a control's own sheet gets the colour in its place, and under
// the skin's sheet a control without one gets a declaration of ours, taken away again in the plain look. A
// sheet of its own sets the control's font afresh: ours keeps a bold font bold, and the font comes back after.
void Put_Sheet_Colour(QWidget* control, const QColor& colour, bool over_sheet)
{
    // Worked example: a bold label with an empty sheet gets "color: #ff0000; font-weight: bold;"
    // under a skin. The next call removes exactly that text before it adds the new colour, so
    // declarations do not pile up. A call without the skin removes it, adds nothing and restores
    // the font.
    QString sheet = control->styleSheet();
    const QString added = control->property(Added_Sheet_Colour).toString();
    if (!added.isEmpty())
        sheet.remove(added);
    QString ours;
    if (sheet.contains(Sheet_Colour())) {
        // Only the value changes: "QLabel{color: red; border: 0}" becomes "QLabel{color: #0000ff;
        // border: 0}" for blue. Nothing is recorded as added, since the declaration belongs to the
        // control.
        sheet.replace(Sheet_Colour(), QStringLiteral("\\1color: ") + colour.name());
    } else if (over_sheet && !sheet.contains(QLatin1Char('{'))) {
        // The font is saved at the first addition only; on later calls it may already be shaped by
        // our own declaration. For the same reason the bold flag is then read from the earlier
        // declaration and not from the font.
        if (added.isEmpty())
            control->setProperty(Font_Before_Sheet, control->font());
        const bool bold = added.isEmpty() ? control->font().bold() : added.contains(QStringLiteral("bold"));
        ours = QStringLiteral("color: ") + colour.name() + QLatin1Char(';');
        if (bold)
            ours += QStringLiteral(" font-weight: bold;");
        sheet += ours;
    }
    // An empty string is stored when nothing was added, which tells the next call that there is
    // nothing to remove.
    control->setProperty(Added_Sheet_Colour, ours);
    // Setting a sheet makes Qt style the control again, so an unchanged one is left alone.
    if (sheet != control->styleSheet())
        control->setStyleSheet(sheet);
    // The declaration was there before and is gone now. The font goes back after the sheet has
    // been replaced, and the invalid QVariant clears the property so that the next addition saves
    // a fresh font.
    if (!added.isEmpty() && ours.isEmpty()) {
        const QVariant font = control->property(Font_Before_Sheet);
        if (font.isValid())
            control->setFont(font.value<QFont>());
        control->setProperty(Font_Before_Sheet, QVariant());
    }
}

// The page must not be null. A row whose control is not found on the page is passed over.
void Rows_On(QWidget* page, std::span<const Colour_Row> rows, const std::function<QColor(int)>& colour, bool over_sheet)
{
    for (const Colour_Row& row : rows)
        if (auto* control = page->findChild<QWidget*>(QLatin1String(row.Control)))
            Put_Colour(control, row.Role, colour(row.Item), over_sheet);
}

// Each call reads the control's palette anew, so the text step keeps the background set just
// before it.
void Put_Pair(QWidget* control, const QColor& background, const QColor& text, bool over_sheet)
{
    Put_Colour(control, R::Background, background, over_sheet);
    Put_Colour(control, R::Text, text, over_sheet);
}
} // namespace

std::span<const Colour_Row> General_Colour_Rows()
{
    return General_Rows;
}
std::span<const Colour_Row> Calibration_Colour_Rows()
{
    return Calibration_Rows;
}
std::span<const Colour_Row> Oscilloscope_Colour_Rows()
{
    return Oscilloscope_Rows;
}
std::span<const Colour_Row> AutoCalibration_Colour_Rows()
{
    return AutoCalibration_Rows;
}

void Put_Colour(QWidget* control, Colour_Role role, const QColor& colour, bool over_sheet)
{
    // An invalid colour leaves the control as it is, so callers need not test controls or colours
    // first.
    if (!control || !colour.isValid())
        return;
    QPalette palette = control->palette();
    switch (role) {
    case R::Text:
        // Labels draw with WindowText, edit fields with Text and buttons with ButtonText; setting
        // all three lets one role serve every kind of control in the tables.
        for (QPalette::ColorRole r : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(r, colour);
        Put_Sheet_Colour(control, colour, over_sheet);
        break;
    case R::Background:
        palette.setColor(QPalette::Window, colour);
        // A child widget does not paint its Window colour by itself, so the fill is switched on.
        // Callers that want the skin to show through have to reset the flag afterwards.
        control->setAutoFillBackground(true);
        break;
    case R::Bar:
        // Highlight is the palette colour that progress bars use for their filled part.
        palette.setColor(QPalette::Highlight, colour);
        break;
    }
    control->setPalette(palette);
}

void Put_Status_Colours(QWidget* label, const QColor& background, const QColor& text, bool over_sheet)
{
    if (!label)
        return;
    // Put_Pair turns the fill on as a side effect, so the flag is noted before and put back after.
    const bool filled = label->autoFillBackground();
    Put_Pair(label, background, text, over_sheet);
    label->setAutoFillBackground(filled);
}

void Apply_Main_Window_Colours(Program_Context& context, TForm_ViretoGAS& window, ViretoGAS_Windows* windows)
{
    if (!context.Language || !context.Settings)
        return;
    Color_Items& items = context.Language->Colors();
    // The item is read afresh at each call, so a setting changed between two calls can take
    // effect. The lambda holds references and must not outlive this function.
    const auto colour
        = [&items, &window](int item) { return Colour_To_QColor(items.Get_Color_Item(item), window.palette()); };
    // Read here but used near the end, where it decides whether the status labels fill their
    // background.
    const bool skin_colours = items.Is_Skin_Colors_On();
    const bool over_sheet = window.Skins().Active();

    Rows_On(window.TabSheet_General, General_Rows, colour, over_sheet);
    // The injector panels keep these colours when their rows are built again.
    window.TabSheet_General->Keep_Injector_Panel_Colours();
    // The injector rows are made at run time and so cannot stand in the name tables. Put_Colour
    // skips a null member of a row.
    General_Page& general = *window.TabSheet_General;
    for (const General_Page::Injector_Row& row : general.Injector_Rows()) {
        Put_Colour(row.Gas_Time, R::Text, colour(Gas_Time), over_sheet);
        Put_Colour(row.Gas_Gauge, R::Bar, colour(Gas_Bar), over_sheet);
        // The petrol labels show the petrol panel's background through them.
        Put_Colour(row.Petrol_Time, R::Text, colour(Petrol_Time), over_sheet);
        Put_Colour(row.Petrol_Time_Gas, R::Text, colour(Petrol_Gas_Time), over_sheet);
        Put_Colour(row.Petrol_Gauge, R::Bar, colour(Petrol_Bar), over_sheet);
    }
    // The adjustment columns use the same items as the page's fixed captions: 20 for the
    // reference, 21 for the test, and 98 for the factor alone.
    for (const AutoCalibration_Page::ADJ_Column& column : window.TabSheet_AutoCalibration->ADJ_Columns) {
        Put_Colour(column.Reference, R::Text, colour(Petrol_Time), over_sheet);
        Put_Colour(column.Test, R::Text, colour(Petrol_Gas_Time), over_sheet);
        Put_Colour(column.Factor, R::Text, colour(Adjustment_Factor), over_sheet);
        Put_Colour(column.Reference_Title, R::Text, colour(Petrol_Time), over_sheet);
        Put_Colour(column.Test_Title, R::Text, colour(Petrol_Gas_Time), over_sheet);
    }

    // Port and link status: in the colours of the state the status line shows (the loader's label is not made
    // red because no controller is connected); before it shows one, by the port and the link.
    const Link_State& link = context.Link;
    // The protocol panel follows the port directly, whatever the status line shows.
    Put_Colour(window.Panel_ProtokolStatus, R::Background,
        colour(link.Port_Open ? Port_Open_Background : Port_Closed_Background), over_sheet);
    // A true result means that the window has coloured the link fields itself, so the block below
    // is skipped.
    if (!window.Recolour_Link_Fields()) {
        Put_Colour(window.Label_PortStatus, R::Background,
            colour(link.Port_Open ? Port_Open_Background : Port_Closed_Background), over_sheet);
        Put_Colour(
            window.Label_PortStatus, R::Text, colour(link.Port_Open ? Port_Open_Text : Port_Closed_Text), over_sheet);
        // The connected colours need both an open port and a live link. A closed port gives the
        // disconnected colours even if the link flag is still set.
        if (link.Port_Open && link.Link_Connected)
            Put_Pair(window.Label_ConnectStatus, colour(Connected_Background), colour(Connected_Text), over_sheet);
        else
            for (QWidget* w :
                std::initializer_list<QWidget*> { window.Label_ConnectStatus, window.Label_ConnectStatus_PerCent })
                Put_Pair(w, colour(Disconnected_Background), colour(Disconnected_Text), over_sheet);
    }

    for (QPushButton* button : window.Button_Gas_Fors)
        Put_Colour(button, R::Text, colour(Gas_Buttons), over_sheet);
    Put_Colour(window.Button_Gas_Fors_All, R::Text, colour(Gas_Buttons), over_sheet);

    // The work mode by the controller's state; before the first reply the label stays as it is.
    switch (context.Live.Work_State) {
    case Work_State_Petrol:
        Put_Pair(window.Label_WorkMode, colour(Petrol_Background), colour(Petrol_Background + 1), over_sheet);
        break;
    case Work_State_Automatic:
        Put_Pair(window.Label_WorkMode, colour(Automat_Background), colour(Automat_Background + 1), over_sheet);
        break;
    case Work_State_Gas:
        Put_Pair(window.Label_WorkMode, colour(Gas_Background), colour(Gas_Background + 1), over_sheet);
        break;
    default:
        break;
    }

    // Kinds count from 1. Window gives null for an indicator that is skipped here, and one item
    // colours both the digits and the unit label.
    if (window.General)
        for (int kind = 1; kind <= ICO_Kind_Count; ++kind)
            if (TForm_ICO* ico = window.General->Indicators().Window(kind)) {
                const QColor text = colour(ICO_Kind(kind)->Recolour_Item);
                Put_Colour(ico->Label_ICO_Dig, R::Text, text, over_sheet);
                Put_Colour(ico->Label_ICO_Dim, R::Text, text, over_sheet);
            }

    Rows_On(window.TabSheet_Calibration, Calibration_Rows, colour, over_sheet);
    {
        // The oscilloscope draws its traces in the coloured scheme, so its captions always wear it.
        const bool colours_on = context.Settings->Colors_ON;
        // The flag is raised for this one call and put back at once, so the rows after it are
        // looked up with the user's own setting. Moving the reset further down would change the
        // AutoCalibration colours.
        context.Settings->Colors_ON = true;
        Rows_On(window.TabSheet_Oscilloscope, Oscilloscope_Rows, colour, over_sheet);
        context.Settings->Colors_ON = colours_on;
    }
    Rows_On(window.TabSheet_AutoCalibration, AutoCalibration_Rows, colour, over_sheet);
    window.TabSheet_AutoCalibration->ACB_Recolour_Prompt();

    // Over the skin the status labels let its look through.
    for (QWidget* w : std::initializer_list<QWidget*> { window.Label_PortStatus, window.Label_ConnectStatus,
             window.Label_ConnectStatus_PerCent, window.Label_WorkMode })
        w->setAutoFillBackground(!skin_colours);

    // The remaining parts draw or colour themselves and are asked to refresh last, when the new
    // colours are in place. The chart, the window list and the colour dialog may each be absent.
    window.TabSheet_Configuration->CFG_Color_Labels();
    if (Calibration_Chart* chart = window.TabSheet_Calibration->Image_CLB)
        chart->Redraw();
    if (windows && windows->Form_Color)
        windows->Form_Color->Refresh_Color_Dialog();
}
