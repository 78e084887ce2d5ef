/*
 * Carries what the link's protocol handlers report to the widgets of the main window and its
 * pages, and answers their questions about that window's state. Most methods forward to a page, to
 * the window itself or to a free function that takes the window, and little is kept here beyond
 * the last work mode key and the last error keys. Pages are mostly dereferenced directly, while
 * the grid editor, the General object and the bundle of other windows are tested first, so those
 * parts do nothing while their target is absent. Where an override extends the base class, the
 * base step runs first and the display follows.
 */
#include "ui2d/forms/viretogas_link_host.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/forms/configuration_page.h"
#include "config/text_utilities.h"
#include "link/forms/capability_apply.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/gauges.h"
#include "program/forms/car_file_save_question.h"
#include "program/forms/cfg_live_values.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "ui2d/forms/errors_page.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_colours.h"
#include "ui2d/forms/main_window_texts.h"
#include "ui2d/forms/viretogas_general.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

ViretoGAS_Link_Host::ViretoGAS_Link_Host(Program_Context& context, TForm_ViretoGAS& window)
    : Program_Link_Host(context, Program_Variant::ViretoGAS)
    , Window(window)
{
}

// The conditions are built from the control states the configuration editor holds, so the command
// list follows what that page has enabled at the moment of the call.
Command_List_Conditions ViretoGAS_Link_Host::Command_Conditions() const
{
    return Page_Command_Conditions(Window.TabSheet_Configuration->Editor().Control_States().Enabled);
}

bool ViretoGAS_Link_Host::Map_View_Down() const
{
    return Window.TabSheet_Calibration->Button_CLB_Mapa->isChecked();
}

// Controls that were not found are joined into one warning and the rest of the set-up still goes
// ahead. The named controls are set first, then the page routines run, then the list and the
// button that depend on the set-up are brought up to date.
void ViretoGAS_Link_Host::Show_Capabilities(const Capability_Set_Up& set_up)
{
    // A control the set-up names that no window has is a fault of the program's windows, not of the fitter's.
    if (const QStringList missing = Apply_Capability_Set_Up(Window, set_up); !missing.isEmpty())
        qWarning("Capability set-up: no control named %s", qPrintable(missing.join(QStringLiteral(", "))));
    // The page routines the steps name.
    Configuration_Page& page = *Window.TabSheet_Configuration;
    // Steps run in list order and each routine gets its step's own on or off value. A routine
    // named by two steps therefore runs twice, with the later step's value last.
    for (const Capability_Step& step : set_up.Steps)
        for (const QString& routine : step.Routines)
            page.Editor().CFG_Run_Enable_Routine(routine, step.On);
    page.CFG_Fill_Yellow_Wire_List(set_up.Yellow_Wire_Modes);
    // The corrector button also follows the lambda type.
    if (Window.Windows)
        Apply_Lambda_Corrector_Button(Context, *Window.Windows);
    // The version comes from the link state and not from the set-up, so it has to be stored there
    // before this method is called.
    Window.TabSheet_Calibration->Firmware_Changed(Context.Link.Firmware_Version);
}

void ViretoGAS_Link_Host::Show_Capability_Configuration(const Capability_Set_Up& set_up)
{
    Configuration_Page& page = *Window.TabSheet_Configuration;
    // The edit is looked up by name and tested, so a page without it is passed over. The clearing
    // comes before CFG_Show, which then runs whether or not anything was cleared.
    if (set_up.Clear_Gas_Accident_Current)
        if (auto* edit = page.Control_As<QLineEdit>(QStringLiteral("Edit_CFG_GAS_Accident_Current")))
            edit->clear();
    page.Editor().CFG_Show();
}

void ViretoGAS_Link_Host::Show_RPM_Grid(bool in_use)
{
    // The grid editor may be absent, and then neither the refresh nor the release has anything to
    // act on.
    if (!Window.Grid_Editor)
        return;
    if (in_use)
        Window.Grid_Editor->RPM_Grid_Refresh();
    else
        Window.Grid_Editor->RPM_Grid_Free();
}

void ViretoGAS_Link_Host::Show_Controller_Name(const QString& name)
{
    Window.Set_Controller_Name(name);
    Apply_Transfer_Hints(Window.Context, &Window, name);
}

void ViretoGAS_Link_Host::Show_Configuration()
{
    // The editors show the configuration in memory, not what they held before it was read.
    Window.TabSheet_Configuration->Editor().CFG_Show();
    // Unlike Show_RPM_Grid, this refreshes the grid without asking whether it is in use.
    if (Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Refresh();
    Window.Configuration_Shown();
    if (Window.Windows)
        Show_Lambda_Mode_Caption(Context, *Window.Windows);
}

// Without a Configuration page the answer is true; otherwise the editor's own flag decides. The
// pointer test has to stay first, because the second half dereferences it.
bool ViretoGAS_Link_Host::CFG_Changes_Enabled() const
{
    return !Window.TabSheet_Configuration || Window.TabSheet_Configuration->Editor().CFG_Changes_Enabled;
}

// Both the window and its panel must be enabled: an enabled window whose panel is disabled still
// gives false.
bool ViretoGAS_Link_Host::Main_Window_Enabled() const
{
    return Window.isEnabled() && Window.Panel_ViretoGAS->isEnabled();
}

// The leading :: picks the free function. Without it the name would resolve to this member, which
// hides the free one and takes other arguments. The same holds for the next two methods.
void ViretoGAS_Link_Host::Enable_One_Param_Controls(int code, bool on, bool others)
{
    ::Enable_One_Param_Controls(Window, Set_Up(), code, on, others);
}

void ViretoGAS_Link_Host::Enable_Param_Controls(int code, bool on)
{
    ::Enable_Param_Controls(Window, Set_Up(), code, on);
}

void ViretoGAS_Link_Host::Enable_All_Param_Controls(bool on)
{
    ::Enable_All_Param_Controls(Window, Set_Up(), on);
}

void ViretoGAS_Link_Host::Load_Car_File()
{
    // The page loads the taken file and shows it, or says what failed.
    Window.TabSheet_Configuration->Client().CFG_Load_File();
}

void ViretoGAS_Link_Host::Save_Car_File()
{
    Window.TabSheet_Configuration->Client().CFG_Save_File();
}

// The page is handed over for a question that is put later, so the answer is not known when this
// returns.
void ViretoGAS_Link_Host::Ask_Car_File_Save()
{
    Ask_Car_File_Save_Later(Context, Window.TabSheet_Configuration);
}

void ViretoGAS_Link_Host::Ask_About_Edits_Over_Read(const Edits_Over_Read& read)
{
    // Asked after the reply handling has returned: the changes stay on the page while the link polls on.
    QPointer<Configuration_Page> page = Window.TabSheet_Configuration;
    // The page is the timer's context object, so Qt drops the call if the page is destroyed first.
    // The read details are captured by value because the caller's reference may be gone by then.
    // The host is captured as a plain pointer and must still exist when the timer fires.
    QTimer::singleShot(0, page, [this, page, read] {
        // Tested when the timer fires and not when it is set, since the car file may have been
        // released in between.
        if (!page || !Context.Car_File)
            return;
        // The connection state is read at the moment of asking, so the offered actions match the
        // link as it is now and not as it was when the reply came.
        const Unsent_Edits_Close actions = Unsent_Edits_Close_Of(*page, Context.Link.Link_Connected, {});
        ::Ask_About_Edits_Over_Read(page, *Context.Car_File, actions, read.Controller, read.Other_Controller);
    });
}

// The gauge and Button_Input take turns: each progress report hides the button and shows the
// gauge, and Hide_Transmit_Gauge swaps them back. Repeated reports only move the gauge.
void ViretoGAS_Link_Host::Show_Transmit_Progress(int progress, int maximum)
{
    Window.Button_Input->setVisible(false);
    Window.Gauge_Transmit->setVisible(true);
    Show_Gauge_Progress(*Window.Gauge_Transmit, progress, maximum);
}

// The base class finishes its own part before the pages are told, so the injection mode display
// and the autocalibration page act on the state it leaves.
void ViretoGAS_Link_Host::Transmission_Ended()
{
    Program_Link_Host::Transmission_Ended();
    Inject_Mode_Transmitted(Window.TabSheet_Configuration->Editor());
    Window.TabSheet_AutoCalibration->Transmission_Completed();
}

void ViretoGAS_Link_Host::Parameters_Written(const Block_List& codes)
{
    Program_Link_Host::Parameters_Written(codes);
    // The corrector button stops saying that its choice waits once the controller took it.
    if (Window.Windows)
        Show_Lambda_Mode_Caption(Context, *Window.Windows);
}

void ViretoGAS_Link_Host::Injector_Factors_Received(const Injector_Factor_Values& values)
{
    Program_Link_Host::Injector_Factors_Received(values);
    // The adjustment columns show the factors just read, not those of before the Receive.
    Window.TabSheet_AutoCalibration->ADJ_Show_Values();
}

void ViretoGAS_Link_Host::Engine_Started()
{
    Window.TabSheet_AutoCalibration->Engine_Running(true, Link_Connected());
}

void ViretoGAS_Link_Host::Engine_Stopped()
{
    Window.TabSheet_AutoCalibration->Engine_Running(false, Link_Connected());
}

bool ViretoGAS_Link_Host::ACB_Running() const
{
    return Window.TabSheet_AutoCalibration->Button_ACB_StartStop->isChecked();
}

// The key is kept, not the translated text, so Work_Mode_Key gives the same value in any language.
void ViretoGAS_Link_Host::Show_Work_Mode(const QString& key, int background_item, int text_item)
{
    Work_Mode = key;
    Window.Label_WorkMode->setText(Lang_Text(key));
    // The colour items belong to the language services. Without them the label still gets its text
    // and keeps the colours it had.
    if (!Context.Language)
        return;
    const Color_Items& colours = Context.Language->Colors();
    // Taken once, before the label is recoloured, so both conversions work from the same palette.
    const QPalette palette = Window.Label_WorkMode->palette();
    Put_Status_Colours(Window.Label_WorkMode, Colour_To_QColor(colours.Get_Color_Item(background_item), palette),
        Colour_To_QColor(colours.Get_Color_Item(text_item), palette), Window.Skin_Look_Active());
}

void ViretoGAS_Link_Host::Set_Automat_Blink(bool on)
{
    if (Window.General)
        Window.General->Blinkers().Set_Automat_Blink(on);
}

void ViretoGAS_Link_Host::Restart_Averaging()
{
    // The labels blink until the new averages are full.
    if (Window.General && Averaging_On())
        Window.General->Blinkers().Start_Averaging_Blink();
}

// The flags are passed by position: red, the five greens from index 0 to 4, then yellow. A change
// of order here would light the wrong lamp.
void ViretoGAS_Link_Host::Set_Level_LEDs(const Level_LEDs& lit)
{
    Window.TabSheet_Configuration->CFG_Set_Level_LEDs(
        { lit.Red, lit.Green[0], lit.Green[1], lit.Green[2], lit.Green[3], lit.Green[4], lit.Yellow });
}

// An empty key blanks the text or the hint without a language lookup. The level sensor is shown
// again even when the label is not found.
void ViretoGAS_Link_Host::Show_Level_Mode(const QString& key, const QString& hint_key)
{
    if (auto* label = Window.findChild<QLabel*>(QStringLiteral("Label_CFG_Level_Mode"))) {
        label->setText(key.isEmpty() ? QString() : Lang_Text(key));
        label->setToolTip(hint_key.isEmpty() ? QString() : Lang_Text(hint_key));
    }
    Window.TabSheet_Configuration->Editor().CFG_Show_Level_Sensor();
}

// The list is rebuilt from nothing each time: an empty key list leaves the memo empty, and a key
// given twice appears twice.
void ViretoGAS_Link_Host::Show_Error_Memo(const QStringList& keys)
{
    Errors = keys;
    QListWidget* memo = Window.TabSheet_Errors->Memo_ERR;
    memo->clear();
    for (const QString& key : keys)
        memo->addItem(Lang_Text(key));
}

void ViretoGAS_Link_Host::Enable_Injector_Buttons(bool on)
{
    Window.Enable_Injector_Buttons(on);
}

void ViretoGAS_Link_Host::Hide_Transmit_Gauge()
{
    Window.Gauge_Transmit->setVisible(false);
    Window.Button_Input->setVisible(true);
}

void ViretoGAS_Link_Host::Refresh_Page()
{
    Configuration_Page& page = *Window.TabSheet_Configuration;
    // Live values go to a page only while it is the current one, which spares work on hidden
    // pages. The configuration is tested first because the call dereferences it.
    if (Context.Configuration && Window.PageControl_ViretoGAS->currentWidget() == &page) {
        Show_CFG_Live_Values(page, Context.Live, *Context.Configuration);
    }
    if (Window.Grid_Editor && Window.Grid_Editor->RPM_Grid_Shown())
        Window.Grid_Editor->RPM_Grid_Mark_Point();
    Calibration_Page& calibration = *Window.TabSheet_Calibration;
    if (Window.PageControl_ViretoGAS->currentWidget() == &calibration) {
        const Live_State& live = Context.Live;
        calibration.Show_Live_Point(live.Average_Petrol_Time, live.Average_Gas_Time, live.Manifold_Pressure);
        // The pointer test comes before the member access, so a missing configuration counts as no
        // lambda sensor.
        calibration.Show_Live_Values(live, Context.Configuration && Context.Configuration->Liambda_Sensor);
        // The sample is added before the plot is drawn, so the drawing includes it. While another
        // page is in front, this method adds no samples.
        calibration.Lambda_Plot_CLB_Add(live.Lambda_Input);
        calibration.Lambda_Plot_CLB_Draw();
    }
    // Runs whichever page is in front, so the window hears of each refresh.
    Window.Live_Data_Changed();
}

// Three cases: a found table gives no message, a missing one without a refusal gives message 3
// with the file name, and one with a refusal gives message 4 with that text.
void ViretoGAS_Link_Host::Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal)
{
    if (!found && refusal.isEmpty())
        Context.Show_Message(3, file_name);
    else if (!found)
        Context.Show_Message(4, refusal);
    // The vaporizer-temperature editors work only through the table; the temperature panels show nothing without it
    // (and are the reduced model's to hide while it is on).
    for (const char* name : { "Label_CFG_PG_Temper", "Edit_CFG_PG_Temper", "UpDown_CFG_PG_Temper" })
        if (QWidget* w = Window.findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(found);
    // Both conditions count: with the table found and KR_Model set, the result is false and the
    // panels stay hidden.
    for (const char* name : { "Panel_GEN_Temp_Panel", "Panel_CLB_TempGas_Panel" })
        if (QWidget* w = Window.findChild<QWidget*>(QLatin1String(name)))
            w->setVisible(found && !Context.Link.KR_Model);
}

// Removes values that would otherwise stay on screen as if they were current. Edits are cleared,
// the live point goes to zero, and each page blanks its own readings.
void ViretoGAS_Link_Host::Show_Live_Data_Lost()
{
    Configuration_Page& page = *Window.TabSheet_Configuration;
    for (const char* name :
        { "Edit_CFG_PressureVap", "Edit_CFG_PressureCol", "Edit_CFG_RPM_Source", "Edit_CFG_GP_RPM_Current" })
        if (auto* edit = page.Control_As<QLineEdit>(QLatin1String(name)))
            edit->clear();
    Calibration_Page& calibration = *Window.TabSheet_Calibration;
    calibration.Show_Live_Point(0, 0, 0);
    calibration.Show_Live_Values(Context.Live, false);
    Window.TabSheet_Oscilloscope->OSC_Blank_Live_Values();
    Window.TabSheet_AutoCalibration->Blank_Live_Values();
    if (Window.General)
        Window.General->Show_Live_Data_Lost();
    // The controller's mode and the lambda trends were its replies' too.
    Work_Mode.clear();
    Window.Label_WorkMode->setText(QStringLiteral(" "));
    // A default palette drops the colours set on the label through its palette, so it inherits its
    // parent's again.
    Window.Label_WorkMode->setPalette(QPalette());
    Window.Lambda_Plots_Reset();
}

void ViretoGAS_Link_Host::Show_Calibration_Map()
{
    Calibration_Page& calibration = *Window.TabSheet_Calibration;
    // The box is only ever ticked here: with an idle point of 0 it stays as it was.
    if (Context.Calibration.Map.CLB_Idle_Point > 0)
        calibration.CheckBox_CLB_Idling->setChecked(true);
    calibration.Map_Changed();
}

bool ViretoGAS_Link_Host::Main_Window_Disabled() const
{
    return !Window.Panel_ViretoGAS->isEnabled();
}

// The event reaches the wizard only while its form is visible. The tests run from the bundle to
// the form to its visibility, as each depends on the one before.
void ViretoGAS_Link_Host::Wizard_Engine(bool running)
{
    if (Window.Windows && Window.Windows->Form_QG_Input && Window.Windows->Form_QG_Input->isVisible())
        Window.Windows->Form_QG_Input->Wizard_Engine(running);
}

void ViretoGAS_Link_Host::Wizard_Saved()
{
    if (Window.Windows && Window.Windows->Form_QG_Input && Window.Windows->Form_QG_Input->isVisible())
        Window.Windows->Form_QG_Input->Wizard_Saved();
}

void ViretoGAS_Link_Host::Set_Injector_Buttons_Down(bool down)
{
    Window.Set_Injector_Buttons_Down(down);
}

void ViretoGAS_Link_Host::Show_CPU_Frequency(int mhz, bool quartz_error)
{
    Window.TabSheet_Errors->Label_ERR_CPU_Freq_MHz->setText(QString::number(mhz));
    Window.TabSheet_Errors->Label_ERR_Quartz_Freq_Err->setVisible(quartz_error);
}

void ViretoGAS_Link_Host::Enter_Inject_Set_Mode()
{
    // setChecked emits toggled but not clicked, so the mode is entered by the explicit call that
    // follows, with the button already down.
    Window.TabSheet_General->Button_GEN_Inject_Set->setChecked(true);
    Window.GEN_Inject_Set_Mode();
}

void ViretoGAS_Link_Host::Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count)
{
    Window.Set_Forcing_Buttons(down, count);
}

bool ViretoGAS_Link_Host::Any_Injector_Forced()
{
    return Window.Any_Injector_Forced();
}

void ViretoGAS_Link_Host::Service_Timer_Received()
{
    Window.TabSheet_Configuration->Editor().CFG_Show_Service_Timer();
}

void ViretoGAS_Link_Host::Drive_Update(int rpm)
{
    // Only the form's existence is tested, so a hidden drive form is updated too, unlike the
    // wizard.
    if (Window.Windows && Window.Windows->Form_QG_Drive)
        Window.Windows->Form_QG_Drive->Drive_Update(rpm);
}

void ViretoGAS_Link_Host::Injection_Detection_Timed_Out()
{
    if (Window.Windows)
        Inject_Detection_Timed_Out(*Window.Windows);
}

void ViretoGAS_Link_Host::Start_Injection_Detection()
{
    // The request program has read the configuration back: the page shows the detected type.
    if (Window.Windows)
        Inject_Detection_Result(*Window.Windows);
}
