/*
 * Puts the shared configuration page into a scrolling dialog and answers what that page asks of
 * the program: texts, colours, link state, firmware limits, file dialogs and the RPM grid. The
 * dialog looks after its own life cycle of showing, activating, asking about unsent edits and
 * hiding. Zendar_CFG_Services reads the program context afresh at each call and passes the page's
 * results on to the main window, the grid editor or the request exchange. Neither class owns the
 * context or the windows it refers to, so these must outlive it.
 */
#include "zendar/forms/form_cfg.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "calibration/influence_table.h"
#include "calibration/rpm_grid.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "link/current_data_reactions.h"
#include "link/firmware_version.h"
#include "link/influence_limits.h"
#include "link/link_session.h"
#include "link/page_capabilities.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "link/transmit_now.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/unsent_edits_question.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_quick_setup.h"
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

// Grid_Editor and Apply_Fonts_And_Caption are still empty after construction and are set from
// outside, which is why the methods below test them before use.
TForm_CFG::TForm_CFG(Program_Context& context, Zendar_Variable& variable, QWidget* parent)
    : QDialog(parent)
    , Context(context)
    , Variable(variable)
{
    setObjectName(QStringLiteral("Form_CFG"));
    setWindowTitle(QStringLiteral("Configuration"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is drawn for a large window; on a small screen it scrolls rather than clips.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Scroll_CFG"));
    // Resizable lets the page grow with the window; the scroll bars come in only when the window
    // is smaller than the page's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Page = new Configuration_Page(Program_Variant::Zendar, scroll);
    scroll->setWidget(Page);
    layout->addWidget(scroll);
    resize(1000, 680);
}

// Runs at each showing and each activation, so it has to leave the fitter's place in the options
// list as it was.
void TForm_CFG::FormActivate()
{
    if (!Apply_Fonts_And_Caption)
        return;
    // The texts rebuild the options list, which starts at its first entry: the fitter's entry (the grid among
    // them) stays chosen.
    const int chosen = Page->Options_List().Current();
    Apply_Fonts_And_Caption(this);
    const auto& order = Page->Options_List().Order();
    // The old entry is chosen again only if the rebuilt list still holds it; otherwise the list's
    // own choice stands.
    if (chosen != Page->Options_List().Current() && std::find(order.begin(), order.end(), chosen) != order.end())
        Page->CFG_Select_Option(chosen);
}

// Hides the grid as well as showing it: unless the window is visible, the grid is in use and
// options entry 14 is current, the editor is told false.
void TForm_CFG::Show_RPM_Grid()
{
    if (Grid_Editor)
        Grid_Editor->RPM_Grid_Show(
            isVisible() && Context.Calibration.Grid.RPM_Grid_In_Use && Page->Options_List().Current() == 14);
}

// close() runs through reject() before it returns, so the flag needs to stand only for the length
// of this call; left on, it would silence the question at the fitter's next close.
void TForm_CFG::Close_Quietly()
{
    Closing_Quietly = true;
    close();
    Closing_Quietly = false;
}

// Without a car file, or while closing quietly, the question is skipped and the dialog is simply
// rejected.
void TForm_CFG::reject()
{
    if (!Closing_Quietly && Context.Car_File) {
        Unsent_Edits_Close ask
            = Unsent_Edits_Close_Of(*Page, Context.Link.Link_Connected, QStringLiteral("the configuration window"));
        // The link carries the transmission on without the window.
        ask.Close_After_Transmit = true;
        // Returning without QDialog::reject() leaves the window visible, and Qt then ignores the
        // close event that led here.
        if (!Close_With_Unsent_Edits(this, *Context.Car_File, ask))
            return;
    }
    QDialog::reject();
}

// The order matters: FormActivate can rebuild the options list and change its current entry, and
// Show_RPM_Grid reads that entry. The window already counts as visible while its show event is
// handled.
void TForm_CFG::showEvent(QShowEvent* event)
{
    Variable.CFG_Window_Open = true;
    QDialog::showEvent(event);
    FormActivate();
    Show_RPM_Grid();
}

// ActivationChange also arrives when the window loses activation; the second test lets only the
// gain refresh the texts.
void TForm_CFG::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm_CFG::hideEvent(QHideEvent* event)
{
    // Closed, the window hides its grid and gives the keys back (unless the mini configuration holds the grid).
    if (Grid_Editor)
        Grid_Editor->RPM_Grid_Show(false);
    // Pairs with showEvent, so the flag goes back on any way of hiding, be it Escape, the title
    // bar or Close_Quietly.
    Variable.CFG_Window_Open = false;
    QDialog::hideEvent(event);
}

Zendar_CFG_Services::Zendar_CFG_Services(Program_Context& context, TForm_Zendar& main_window, TForm_CFG& window)
    : Context(context)
    , Main_Window(main_window)
    , Window(window)
{
}

// Without a language layer the text is empty, not the key.
QString Zendar_CFG_Services::Text(const QString& key)
{
    return Context.Language ? Context.Language->Language().Get_Lang_Text(key) : QString();
}

// Falls back to the page's default colours until a language layer exists; after that the colour is
// resolved against this window's palette.
QColor Zendar_CFG_Services::Color_Item(int item)
{
    if (!Context.Language)
        return Configuration_Page_Services::Default_Colour(item);
    return Colour_To_QColor(Context.Language->Colors().Get_Color_Item(item), Window.palette());
}

QColor Zendar_CFG_Services::Window_Color()
{
    return Window.palette().color(QPalette::Base);
}

QColor Zendar_CFG_Services::Button_Face_Color()
{
    return Window.palette().color(QPalette::Button);
}

QString Zendar_CFG_Services::Program_Folder() const
{
    return Context.Paths.Base_Folder;
}

bool Zendar_CFG_Services::Connected() const
{
    return Context.Link.Link_Connected;
}

int Zendar_CFG_Services::Firmware_Version() const
{
    return Context.Link.Firmware_Version;
}

bool Zendar_CFG_Services::KR_Model() const
{
    return Context.Link.KR_Model;
}

// Missing settings count as service mode off.
bool Zendar_CFG_Services::Service_Mode() const
{
    return Context.Settings && Context.Settings->Service_Mode;
}

bool Zendar_CFG_Services::Power_Input() const
{
    return Set_Up_Has_Capability(
        Capability::Power_Input, Context.Link.Firmware_Version, Context.Link.Full_Set_Up, Program_Variant::Zendar);
}

// Default_Conditions_For gets only the version, the connection and the variant. The power input
// also depends on Full_Set_Up, so it is filled in afterwards.
Default_Conditions Zendar_CFG_Services::Defaults() const
{
    Default_Conditions conditions = Default_Conditions_For(Firmware_Version(), Connected(), Program_Variant::Zendar);
    conditions.Power_Input = Power_Input();
    return conditions;
}

// A name for which Page_Capability gives no value counts as a capability that is absent.
bool Zendar_CFG_Services::Capability(const QString& name) const
{
    return Page_Capability(
        name, Context.Link.Firmware_Version, Context.Link.Full_Set_Up, Context.Link.KR_Model, Program_Variant::Zendar)
        .value_or(false);
}

bool Zendar_CFG_Services::Main_Window_Shown() const
{
    return Main_Window.isVisible();
}

// False as long as no MiniCFG_Open function has been set, so changes then wait for Transmit.
bool Zendar_CFG_Services::MiniCFG_Shown() const
{
    return MiniCFG_Open && MiniCFG_Open();
}

// Decides what becomes of one changed item. With the mini configuration open and this window
// enabled it goes out directly; otherwise it is only marked as unsent, and also as untransmitted
// if this window is visible.
void Zendar_CFG_Services::Transmit_Item_Now(int code)
{
    // Zendar has no transmit-now setting: the configuration window's changes wait for its Transmit button,
    // except those made in the mini configuration.
    if (MiniCFG_Shown() && Window.isEnabled()) {
        Transmit_Item_Now_Direct(code);
        return;
    }
    // Values the program itself writes into the controls are not edits, so they must not leave the
    // car file marked as changed.
    if (!Context.Car_File || Window.Page->Editor().Program_Changing())
        return;
    Context.Car_File->Mark_Unsent_Edit();
    if (Window.isVisible())
        // An edit of the fitter's in the window waits for its Transmit.
        Context.Car_File->Untransmitted = true;
}

// Tries to send one item and falls back to marking it unsent. Codes 1 to 255 are accepted: 0,
// negative codes and 256 skip the sending and end at the mark.
void Zendar_CFG_Services::Transmit_Item_Now_Direct(int code)
{
    bool sent = false;
    if (code > 0 && code <= 255) {
        if (Context.Transmit_Now) {
            // The range test above keeps this cast exact; without it 256 would turn into 0. The
            // sender's own answer decides whether the item counts as sent.
            sent = Context.Transmit_Now->Transmit_Item_Now_Direct(uint8_t(code));
        } else if (Connected()) {
            // Without a Transmit_Now object the request is handed to the exchange, and that
            // already counts as sent.
            Set_Pending_Request(Parameter_Request(code), Request_Cause::Value_Step);
            sent = true;
        }
    }
    // A change that did not go out waits for a Transmit or a save.
    if (!sent && Context.Car_File && !Window.Page->Editor().Program_Changing())
        Context.Car_File->Mark_Unsent_Edit();
}

void Zendar_CFG_Services::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    Context.Request_Exchange(code, cause);
}

int Zendar_CFG_Services::Protocol_Class() const
{
    return Context.Link.Protocol_Class();
}

bool Zendar_CFG_Services::Request_Transmission(Request_Code transmission, Request_Cause cause)
{
    return Context.Request_Transmission(transmission, cause);
}

void Zendar_CFG_Services::Show_Message(int kind, const QString& key, unsigned colour)
{
    Context.Show_Message(kind, key, colour);
}

// Only the Yes button gives true; closing the box counts as No. exec() runs its own event loop, so
// timers and link events can still be handled while the question is open.
bool Zendar_CFG_Services::Ask_Yes_No(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, Window.windowTitle(), text, QMessageBox::Yes | QMessageBox::No, &Window);
    return box.exec() == QMessageBox::Yes;
}

// A set Save_Dialog replaces the system dialog entirely. An empty result means that no file was
// chosen.
QString Zendar_CFG_Services::Save_File_Dialog(const QString& folder, const QString& file_name)
{
    if (Save_Dialog)
        return Save_Dialog(folder, file_name);
    return QFileDialog::getSaveFileName(
        &Window, QString(), QDir(folder).filePath(file_name), QStringLiteral("configuration files (*.cfg)"));
}

// Works like Save_File_Dialog, with the proposal joined to the folder as the preselected file.
QString Zendar_CFG_Services::Open_File_Dialog(const QString& folder, const QString& proposal)
{
    if (Open_Dialog)
        return Open_Dialog(folder, proposal);
    return QFileDialog::getOpenFileName(
        &Window, QString(), QDir(folder).filePath(proposal), QStringLiteral("configuration files (*.cfg)"));
}

void Zendar_CFG_Services::Cylinder_Count_Applied(int, bool)
{
    // The main window's injector panels and quick setup follow the count.
    Main_Window.Zendar_Show_Quick_Setup();
    Main_Window.Zendar_Show_Live_Data();
}

void Zendar_CFG_Services::Injector_Type_Applied()
{
    Main_Window.Zendar_Show_Quick_Setup();
}

// The pressure windows are replaced before the quick setup is shown again, so anything drawn from
// them there sees the new gas.
void Zendar_CFG_Services::Gas_Type_Applied(bool lpg)
{
    // In place of sound thresholds: the check script's expected pressures for the gas.
    Main_Window.Variable.Pressure_Windows = Set_Check_Pressure_Windows(lpg);
    Main_Window.Zendar_Show_Quick_Setup();
}

int Zendar_CFG_Services::Level_Input() const
{
    return Context.Live.Level_Input;
}

int Zendar_CFG_Services::Work_State() const
{
    return Context.Live.Work_State;
}

int Zendar_CFG_Services::Level_Mode() const
{
    return Context.Live.Level_Sensor_Mode;
}

// The ring is given the translated text and not the key.
void Zendar_CFG_Services::Add_Status_Message(int colour_item, const QString& key)
{
    if (Context.Status_Ring)
        Context.Status_Ring->Add_Status_Message(colour_item, Text(key));
}

void Zendar_CFG_Services::Car_File_Saved(const QString& path)
{
    Context.Tell_Car_File_Saved(path);
}

// Looks the text up just as Add_Status_Message does, so a message must be removed with the same
// key it was added with.
void Zendar_CFG_Services::Remove_Status_Message(const QString& key)
{
    if (Context.Status_Ring)
        Context.Status_Ring->Remove_Status_Message(Text(key));
}

// Without a link owner or an open session there is no remembered mode to reset, and nothing
// happens.
void Zendar_CFG_Services::Refresh_Level_Mode()
{
    // No mode is 255: the next reply differs from it and shows its mode.
    if (Context.Link_Owner)
        if (Link_Session* session = Context.Link_Owner->Session())
            session->Reactions().Last_Level_Mode = 255;
}

// The firmware version is read at the call, so the limit follows the version the link holds now.
// The configuration is passed on as a changeable reference.
std::optional<Influence_Limit> Zendar_CFG_Services::Limit_Basic_Influence(
    Configuration_Class& cfg, Basic_Influence factor)
{
    return Limit_Basic_Influence_Factor(cfg, factor, Firmware_Version());
}

std::optional<Influence_Limit> Zendar_CFG_Services::Limit_Influence(Configuration_Class& cfg, Influence_Group group)
{
    return Limit_Influence_Group(cfg, group, Firmware_Version());
}

// Clear and Default work on the configuration and the grid and use the options entry through the
// context; Set_All works on the configuration alone and is the only one to use the value. The
// returned codes are those the chosen action reported.
std::vector<int> Zendar_CFG_Services::Influence_Button_Pressed(
    Configuration_Class& cfg, Influence_Button button, int options_entry, int value)
{
    RPM_Grid_Class& grid = Context.Calibration.Grid;
    Influence_Button_Context context;
    context.Options_Entry = options_entry;
    context.Grid_In_Use = grid.RPM_Grid_In_Use;
    context.Small_Grid = RPM_Grid_Small(Firmware_Version(), Program_Variant::Zendar);
    context.Power_Input = Power_Input();
    Influence_Button_Result result;
    switch (button) {
    case Influence_Button::Clear:
        result = Button_CFG_Infl_Clear(cfg, grid, context);
        break;
    case Influence_Button::Default:
        result = Button_CFG_Infl_Default(cfg, grid, context);
        break;
    case Influence_Button::Set_All:
        result = Button_CFG_Infl_CollPress_Set(cfg, value);
        break;
    }
    // The grid's editor is refreshed only when the action really changed the grid; Set_All is not
    // even given the grid.
    if (result.Grid_Changed && Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Refresh();
    return result.Codes;
}

// Adds one bit and keeps those already set: bit 3 on a command of 0x01 gives 0x09. Bits outside 0
// to 7 are ignored, as the command takes eight bits here.
void Zendar_CFG_Services::Set_Special_Command_Bit(int bit)
{
    if (bit >= 0 && bit < 8)
        Context.Link.Special_Command |= uint8_t(1u << bit);
}

// Takes the firmware version from the configuration's version text into the link state. From then
// on Firmware_Version() and all limits and capabilities based on it follow the defaulted identity.
void Zendar_CFG_Services::Identity_Defaulted()
{
    if (!Context.Configuration)
        return;
    Context.Link.Firmware_Version = Parse_Version_Text(Context.Configuration->Program_Version);
    Main_Window.Zendar_Show_Link_State();
}

// The tests run from left to right, so the hooks are asked about the corrector only once both
// pointers are known to be set.
void Zendar_CFG_Services::Default_Lambda_Corrector()
{
    if (Context.Configuration && Context.Car_File_Hooks && Context.Car_File_Hooks->Lambda_Corrector_Available())
        Context.Calibration.Lambda.Lambda_Set_Mode_Defaults(*Context.Configuration);
}

bool Zendar_CFG_Services::RPM_Grid_In_Use() const
{
    return Context.Calibration.Grid.RPM_Grid_In_Use;
}

void Zendar_CFG_Services::RPM_Grid_Show(bool on)
{
    // The page's entry choice; the closed window shows no grid.
    if (Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Show(on && Window.isVisible());
}

void Zendar_CFG_Services::RPM_Grid_Default()
{
    // The grid takes its defaults in memory and goes with the next transmission; its editor shows them.
    Context.Calibration.Grid.RPM_Grid_Default(RPM_Grid_Small(Firmware_Version(), Program_Variant::Zendar));
    if (Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Refresh();
}

void Zendar_CFG_Services::Show_Identity()
{
    Main_Window.Zendar_Show_Link_State();
}

void Zendar_CFG_Services::Switch_Over_Temperatures_Shown()
{
    if (Main_Window.Link_Host)
        Main_Window.Link_Host->Show_Preheating_Texts();
}

// A hidden configuration window counts as another page, whatever else is open.
Car_File_Page Zendar_CFG_Services::Active_Page() const
{
    return Window.isVisible() ? Car_File_Page::Configuration : Car_File_Page::Other;
}

// Called for a configuration that came from elsewhere than the page's own controls, so each view
// of it is drawn anew: the editor, the grid and the main window's quick setup.
void Zendar_CFG_Services::Configuration_Shown()
{
    Window.Page->Editor().CFG_Show();
    // A car file also carries the grid.
    if (Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Refresh();
    Main_Window.Zendar_Show_Quick_Setup();
}

void Zendar_CFG_Services::Map_Drawn()
{
    // The diagram and its offset and angle show the file's map, and so do the open map windows.
    Main_Window.Panel_Diagram->Show_Map_Offset_Angle();
    Main_Window.Main_Program().Map_Windows();
}

void Zendar_CFG_Services::Client_Data_Shown()
{
    Window.Page->Client().CFG_Show_Client_Data();
}

// The mini configuration is looked up each time the function is called, not once here, because the
// main window's Windows may still be null now. The function keeps a reference to the main window.
RPM_Grid_Editor_Services_Zendar::RPM_Grid_Editor_Services_Zendar(
    Program_Context& context, TForm_Zendar& main_window, Zendar_CFG_Services& page_services)
    : RPM_Grid_Editor_Program_Services(context, Program_Variant::Zendar, main_window,
        [&main_window]() -> const TForm_MiniCFG* {
            return main_window.Windows ? main_window.Windows->Form_MiniCFG : nullptr;
        })
    , Main_Window(main_window)
    , Page(page_services)
{
}

void RPM_Grid_Editor_Services_Zendar::Toggle_Maximized()
{
    Main_Window.Toggle_Maximized();
}
