/*
 * Answers the Configuration page's questions and carries out its requests by forwarding them to
 * the main window, its pages and the Program_Context behind them. The object keeps nothing except
 * the window reference, so link state, settings and live values are read at the moment of the
 * call. A changed item goes out through Send_Now, and Keep_Unless_Sent marks the car file when
 * nothing was sent. In the other direction, the car file calls push a count, a firmware version or
 * a finished load into the pages. Settings, language and several windows may be absent, and those
 * paths fall back or do nothing.
 */
#include "ui2d/forms/configuration_page_services_2d.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "calibration/influence_table.h"
#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "link/firmware_version.h"
#include "link/influence_limits.h"
#include "link/link_session.h"
#include "link/page_capabilities.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "link/transmit_now.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/message_window.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

QString Configuration_Page_Services_2D::Text(const QString& key)
{
    // Without a language layer the answer is an empty text, not the key; Add_Status_Message and
    // the preheating caption would then receive that empty text.
    if (!Window.Context.Language)
        return QString();
    // Inside the page's text pass the language is loaded; a question asked later opens its own bracket, or it
    // would be answered from the built-in English texts whatever the language.
    Language_Layer& language = Window.Context.Language->Language();
    return language.Language_Loaded() ? language.Get_Lang_Text(key) : language.Get_Lang_Text_Once(key);
}

QColor Configuration_Page_Services_2D::Color_Item(int item)
{
    // Before there is a language layer the base class supplies the colour, so the page can be
    // drawn with its defaults.
    if (!Window.Context.Language)
        return Configuration_Page_Services::Default_Colour(item);
    return Colour_To_QColor(Window.Context.Language->Colors().Get_Color_Item(item), Window.palette());
}

QColor Configuration_Page_Services_2D::Window_Color()
{
    return Window.palette().color(QPalette::Base);
}

QColor Configuration_Page_Services_2D::Button_Face_Color()
{
    return Window.palette().color(QPalette::Button);
}

bool Configuration_Page_Services_2D::Skin_On() const
{
    // The look is drawn by the program's style sheet: the marks stay visible with it.
    return false;
}

QString Configuration_Page_Services_2D::Program_Folder() const
{
    return Window.Context.Paths.Base_Folder;
}

bool Configuration_Page_Services_2D::MiniCFG_Shown() const
{
    // Both pointers are tested before the flag is read. Set_MiniCFG_Help relies on this: once the
    // answer is true it uses Form_MiniCFG without a test of its own.
    return Window.Windows && Window.Windows->Form_MiniCFG && Window.Windows->Form_MiniCFG->MiniCFG_Shown;
}

void Configuration_Page_Services_2D::Set_MiniCFG_Help(const QString& text)
{
    if (MiniCFG_Shown())
        Window.Windows->Form_MiniCFG->Label_MiniCFG_Help->setText(text);
}

bool Configuration_Page_Services_2D::Connected() const
{
    return Window.Context.Link.Link_Connected;
}

int Configuration_Page_Services_2D::Firmware_Version() const
{
    return Window.Context.Link.Firmware_Version;
}

bool Configuration_Page_Services_2D::KR_Model() const
{
    return Window.Context.Link.KR_Model;
}

Default_Conditions Configuration_Page_Services_2D::Defaults() const
{
    // Default_Conditions_For is given the version, the connection and the variant, but not
    // Full_Set_Up, which the power input also depends on. Power_Input is therefore filled in
    // afterwards; set any earlier, it would be lost when the whole structure is assigned.
    Default_Conditions conditions = Default_Conditions_For(Firmware_Version(), Connected(), Program_Variant::ViretoGAS);
    conditions.Power_Input = Power_Input();
    return conditions;
}

bool Configuration_Page_Services_2D::Service_Mode() const
{
    // No settings means no service mode.
    return Window.Context.Settings && Window.Context.Settings->Service_Mode;
}

bool Configuration_Page_Services_2D::Main_Window_Shown() const
{
    return Window.isVisible();
}

void Configuration_Page_Services_2D::Transmit_Item_Now(int code)
{
    // Stays false unless one of the two routes below takes the item, so a refused item ends up
    // marked as an unsent edit.
    bool sent = false;
    // The range test comes before the cast because uint8_t would wrap: 257 would go out as item 1.
    // Codes outside 1 to 255 count as not sent. When Transmit_Now exists it alone decides, and the
    // fallback below is not tried after a refusal.
    if (Window.Context.Transmit_Now)
        sent = code > 0 && code <= 255 && Window.Context.Transmit_Now->Transmit_Item_Now(uint8_t(code));
    // A change goes out at once only with the transmit-now setting and a controller that answers.
    else if (Window.Context.Settings && Window.Context.Settings->Transmit_Now && Window.isEnabled())
        sent = Send_Now(code);
    Keep_Unless_Sent(sent);
}

void Configuration_Page_Services_2D::Transmit_Item_Now_Direct(int code)
{
    // Unlike Transmit_Item_Now, this does not consult the transmit-now setting here; the item is
    // offered for sending whatever the user chose.
    Keep_Unless_Sent(Send_Now(code));
}

bool Configuration_Page_Services_2D::Send_Now(int code)
{
    // The same range rule as in Transmit_Item_Now: 0, negative codes and those above 255 are
    // refused before the cast can change them.
    if (Window.Context.Transmit_Now)
        return code > 0 && code <= 255 && Window.Context.Transmit_Now->Transmit_Item_Now_Direct(uint8_t(code));
    // The fallback route needs a connected controller. Returning false here lets both callers mark
    // the edit as unsent.
    if (!Connected())
        return false;
    Set_Pending_Request(Parameter_Request(code), Request_Cause::Value_Step);
    // True means that the request was handed to Request_Exchange, not that the controller has
    // confirmed the value.
    return true;
}

void Configuration_Page_Services_2D::Keep_Unless_Sent(bool sent)
{
    // Changes made while the editor reports Program_Changing() are not marked, so values that the
    // program itself puts into the controls do not count as the user's unsent work. If the
    // Configuration page does not exist yet, the edit is marked.
    if (!sent && Window.Context.Car_File
        && !(Window.TabSheet_Configuration && Window.TabSheet_Configuration->Editor().Program_Changing()))
        Window.Context.Car_File->Mark_Unsent_Edit();
}

void Configuration_Page_Services_2D::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    Window.Context.Request_Exchange(code, cause);
}

int Configuration_Page_Services_2D::Protocol_Class() const
{
    return Window.Context.Link.Protocol_Class();
}

void Configuration_Page_Services_2D::Show_Message(int kind, const QString& key, unsigned colour)
{
    Window.Context.Show_Message(kind, key, colour);
}

bool Configuration_Page_Services_2D::Show_Dialogs() const
{
    // Missing settings mean that dialogs are shown, whereas Service_Mode and Save_Load_Data answer
    // false in that case.
    return !Window.Context.Settings || Window.Context.Settings->Show_Dialogs;
}

bool Configuration_Page_Services_2D::Save_Load_Data() const
{
    return Window.Context.Settings && Window.Context.Settings->Save_Load_Data;
}

QString Configuration_Page_Services_2D::Save_File_Dialog(const QString& folder, const QString& file_name)
{
    // The dialog opens with the proposed name already joined to the folder; filePath leaves an
    // absolute file_name as it is. A cancelled dialog returns an empty string, which the caller
    // has to test for.
    return QFileDialog::getSaveFileName(
        &Window, QString(), QDir(folder).filePath(file_name), QStringLiteral("configuration files (*.cfg)"));
}

QString Configuration_Page_Services_2D::Open_File_Dialog(const QString& folder, const QString& proposal)
{
    // As with saving, an empty string means that the user chose no file.
    return QFileDialog::getOpenFileName(
        &Window, QString(), QDir(folder).filePath(proposal), QStringLiteral("configuration files (*.cfg)"));
}

void Configuration_Page_Services_2D::Cylinder_Count_Applied(int count, bool mono)
{
    // The window learns the count first, then the panels, the injector buttons and the
    // autocalibration page follow. The General and AutoCalibration pages are used without a test,
    // so they must exist before a count is applied.
    Window.Set_Cylinders(count);
    // The panels are rebuilt only for a different number: with 4 built, a count of 4 keeps them
    // and a count of 6 creates them anew.
    if (count != Window.TabSheet_General->Injector_Panels_Built())
        Window.TabSheet_General->GEN_Create_Injector_Panels(count, Text(QStringLiteral("Label_GEN_Preheating")));
    Window.Cylinder_Count_Injector_Buttons(mono);
    Window.TabSheet_AutoCalibration->Cylinder_Count_Applied(mono);
}

void Configuration_Page_Services_2D::Inject_Mode_Applied(bool mono)
{
    Window.TabSheet_AutoCalibration->ACB_Panel_Show(mono);
}

void Configuration_Page_Services_2D::Petrol_Pass_Applied(bool pass)
{
    Window.TabSheet_Settings->Petrol_Pass_Applied(pass);
}

Car_File_Page Configuration_Page_Services_2D::Active_Page() const
{
    // The cases are tab positions, not names, so inserting or moving a tab ahead of these two
    // changes which page is reported.
    switch (Window.PageControl_ViretoGAS->currentIndex()) {
    case 1:
        return Car_File_Page::Configuration;
    case 2:
        return Car_File_Page::Calibration;
    default:
        return Car_File_Page::Other;
    }
}

// Does not store the version in the link state. Identity_Defaulted writes it there itself before
// calling this.
void Configuration_Page_Services_2D::Firmware_Applied(int version)
{
    // Only a car file read offline names the firmware; a controller's own set-up comes with its identification.
    if (Window.Link_Host && !Connected())
        Window.Link_Host->Apply_File_Capabilities(version);
}

void Configuration_Page_Services_2D::Work_Hours_Visible(bool visible)
{
    Window.TabSheet_About->Show_Work_Hours(visible);
}

void Configuration_Page_Services_2D::Show_Identity()
{
    const Configuration_Class* cfg = Window.Context.Configuration.get();
    // Without a configuration the About page keeps what it showed before.
    if (!cfg)
        return;
    About_Page& about = *Window.TabSheet_About;
    about.Edit_About_Ver->setText(cfg->Program_Version);
    about.Edit_About_Date->setText(cfg->Program_Date);
    // Dividing by 60.0 instead of 60 keeps the fraction: a stored 90 is shown as 1.50.
    about.Edit_About_Work_Gas->setText(QString::number(cfg->Work_Gas / 60.0, 'f', 2));
    about.Edit_About_Work_Petrol->setText(QString::number(cfg->Work_Petrol / 60.0, 'f', 2));
    // One counter above zero is enough to show the hours; they are hidden when both are zero.
    about.Show_Work_Hours(cfg->Work_Gas != 0 || cfg->Work_Petrol != 0);
    const QString caption = Window.Context.Lang_Text(QStringLiteral("GroupBox_About_Program"));
    about.Show_About_Program_Caption(caption, Window.Context.Link.Controller_Name);
}

bool Configuration_Page_Services_2D::Ask_Yes_No(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, Window.windowTitle(), text, QMessageBox::Yes | QMessageBox::No, &Window);
    const bool full_screen = Window.Context.Settings && Window.Context.Settings->Full_Screen;
    // The box is placed relative to the window's corner: with the window at (100, 50) and no full
    // screen it opens at (300, 270). Missing settings count as not full screen.
    box.move(Window.pos() + (full_screen ? QPoint(400, 420) : QPoint(200, 220)));
    // exec() blocks until the user answers. Closing the box or pressing Escape does not give Yes,
    // so it counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

bool Configuration_Page_Services_2D::Request_Transmission(Request_Code transmission, Request_Cause cause)
{
    return Window.Context.Request_Transmission(transmission, cause);
}

void Configuration_Page_Services_2D::Default_Calibration_Map()
{
    // As the Calibration page's Default: no selection, the default map of the configuration just set, drawn.
    if (Window.TabSheet_Calibration)
        Window.TabSheet_Calibration->CLB_Restore_Default_Map();
}

void Configuration_Page_Services_2D::Lambda_Type_Applied()
{
    // The plots follow the lambda type in any case; the corrector button is updated only once the
    // other windows exist.
    Window.Lambda_Plots_Follow_Type();
    if (Window.Windows)
        Apply_Lambda_Corrector_Button(Window.Context, *Window.Windows);
}

void Configuration_Page_Services_2D::Default_Lambda_Corrector()
{
    Program_Context& context = Window.Context;
    // The tests run from left to right, so the hook is asked only when it exists. Where the
    // corrector is not available, its values stay as they are.
    if (context.Configuration && context.Car_File_Hooks && context.Car_File_Hooks->Lambda_Corrector_Available())
        context.Calibration.Lambda.Lambda_Set_Mode_Defaults(*context.Configuration);
}

bool Configuration_Page_Services_2D::Capability(const QString& name) const
{
    const Link_State& link = Window.Context.Link;
    // The result has three states: a known name gives true or false, an unknown one gives no
    // value. The unknown name is logged and answered with false, so a misspelt name looks to the
    // page like a feature the controller lacks.
    if (const std::optional<bool> has
        = Page_Capability(name, link.Firmware_Version, link.Full_Set_Up, link.KR_Model, Program_Variant::ViretoGAS))
        return *has;
    qWarning("Configuration page: no capability named %s", qPrintable(name));
    return false;
}

void Configuration_Page_Services_2D::Identity_Defaulted()
{
    Program_Context& context = Window.Context;
    if (!context.Configuration)
        return;
    // The version must reach the link state before the next call, because Firmware_Version(), and
    // with it the defaults, limits and grid size, reads it from there.
    context.Link.Firmware_Version = Parse_Version_Text(context.Configuration->Program_Version);
    Firmware_Applied(context.Link.Firmware_Version);
    Work_Hours_Visible(false);
}

void Configuration_Page_Services_2D::Cylinders_Changed(int count)
{
    // The counterpart of Cylinder_Count_Applied: here a count from outside is put into the editor,
    // there the editor's count is spread to the other pages.
    Window.TabSheet_Configuration->Editor().CFG_Set_Cylinder_Count(count);
}

void Configuration_Page_Services_2D::Default_Map_Used()
{
    Window.Context.Show_Message(7, QStringLiteral("Error_CLB_data_bad"), 0x0000FF);
}

void Configuration_Page_Services_2D::Map_Drawn()
{
    Window.TabSheet_Calibration->Map_Changed();
}

void Configuration_Page_Services_2D::Configuration_Shown()
{
    Window.TabSheet_Configuration->Editor().CFG_Show();
    // A car file also carries the grid.
    if (Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Refresh();
}

void Configuration_Page_Services_2D::Client_Data_Shown()
{
    Window.TabSheet_Configuration->Client().CFG_Show_Client_Data();
}

bool Configuration_Page_Services_2D::RPM_Grid_In_Use() const
{
    return Window.Context.Calibration.Grid.RPM_Grid_In_Use;
}

int Configuration_Page_Services_2D::Level_Input() const
{
    return Window.Context.Live.Level_Input;
}

int Configuration_Page_Services_2D::Work_State() const
{
    return Window.Context.Live.Work_State;
}

int Configuration_Page_Services_2D::Level_Mode() const
{
    return Window.Context.Live.Level_Sensor_Mode;
}

// Sends nothing itself; it only clears the session's memory of the last mode. Without a link owner
// or a session there is nothing to clear.
void Configuration_Page_Services_2D::Refresh_Level_Mode()
{
    // No mode is 255: the next reply differs from it and shows its mode.
    if (Window.Context.Link_Owner)
        if (Link_Session* session = Window.Context.Link_Owner->Session())
            session->Reactions().Last_Level_Mode = 255;
}

bool Configuration_Page_Services_2D::Power_Input() const
{
    return Set_Up_Has_Capability(
        Capability::Power_Input, Firmware_Version(), Window.Context.Link.Full_Set_Up, Program_Variant::ViretoGAS);
}

std::optional<Influence_Limit> Configuration_Page_Services_2D::Limit_Basic_Influence(
    Configuration_Class& cfg, Basic_Influence factor)
{
    // The version comes from the link state, so after Identity_Defaulted the limits are those for
    // the default configuration's version.
    return Limit_Basic_Influence_Factor(cfg, factor, Firmware_Version());
}

std::optional<Influence_Limit> Configuration_Page_Services_2D::Limit_Influence(
    Configuration_Class& cfg, Influence_Group group)
{
    return Limit_Influence_Group(cfg, group, Firmware_Version());
}

std::vector<int> Configuration_Page_Services_2D::Influence_Button_Pressed(
    Configuration_Class& cfg, Influence_Button button, int options_entry, int value)
{
    RPM_Grid_Class& grid = Window.Context.Calibration.Grid;
    // The state is gathered before the button acts, because Clear and Default work on the grid as
    // well as on cfg and take these conditions into account.
    Influence_Button_Context context;
    context.Options_Entry = options_entry;
    context.Grid_In_Use = grid.RPM_Grid_In_Use;
    context.Small_Grid = RPM_Grid_Small(Firmware_Version(), Program_Variant::ViretoGAS);
    context.Power_Input = Power_Input();
    const TForm_MiniCFG* mini = Window.Windows ? Window.Windows->Form_MiniCFG : nullptr;
    // True only while the small configuration window is open on the RPM table group. This later
    // decides whether a changed grid is sent straight away.
    context.MiniCFG_Grid_Shown = mini && mini->MiniCFG_Shown && mini->MiniCFG_Group == MiniCFG_Group_RPM_Table;
    Influence_Button_Result result;
    switch (button) {
    case Influence_Button::Clear:
        result = Button_CFG_Infl_Clear(cfg, grid, context);
        break;
    case Influence_Button::Default:
        result = Button_CFG_Infl_Default(cfg, grid, context);
        break;
    case Influence_Button::Set_All:
        // Set_All works with the value and the configuration; it receives neither the grid nor the
        // context.
        result = Button_CFG_Infl_CollPress_Set(cfg, value);
        break;
    }
    // A changed grid is always passed to the window, but the request to write it goes out only if
    // the small window is showing it.
    if (result.Grid_Changed) {
        Window.RPM_Grid_Changed();
        if (context.MiniCFG_Grid_Shown)
            Set_Pending_Request(Request_Code::Write_Grid, Request_Cause::Control);
    }
    // The codes are handed back to the caller; none of them is transmitted here.
    return result.Codes;
}

void Configuration_Page_Services_2D::Add_Status_Message(int colour_item, const QString& key)
{
    if (Window.Context.Status_Ring)
        Window.Context.Status_Ring->Add_Status_Message(colour_item, Text(key));
}

void Configuration_Page_Services_2D::Car_File_Saved(const QString& path)
{
    Window.Context.Tell_Car_File_Saved(path);
}

void Configuration_Page_Services_2D::Remove_Status_Message(const QString& key)
{
    // The ring is searched by text, not by key, so a message is found only if its key still gives
    // the same text as when it was added.
    if (Window.Context.Status_Ring)
        Window.Context.Status_Ring->Remove_Status_Message(Text(key));
}

void Configuration_Page_Services_2D::Set_Special_Command_Bit(int bit)
{
    // Special_Command takes bits 0 to 7; other numbers are ignored. The bit is added with OR, so
    // commands already waiting there remain: bit 3 adds 0x08 to whatever is set.
    if (bit >= 0 && bit < 8)
        Window.Context.Link.Special_Command |= uint8_t(1u << bit);
}

void Configuration_Page_Services_2D::RPM_Grid_Show(bool on)
{
    // Without a grid editor the request is dropped and not remembered.
    if (Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Show(on);
}

void Configuration_Page_Services_2D::RPM_Grid_Default()
{
    // The firmware version decides between the small and the full grid, so it has to be current in
    // the link state before this call. The window is told afterwards, when the new values are in
    // place.
    Window.Context.Calibration.Grid.RPM_Grid_Default(RPM_Grid_Small(Firmware_Version(), Program_Variant::ViretoGAS));
    Window.RPM_Grid_Changed();
}
