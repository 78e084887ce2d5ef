/*
 * Connects the script of the installation check to the main window, the controller link and the
 * configuration. Replies with current data enter through Reply and drive the script, which calls
 * back here to show messages, start waits, queue requests and run the injection detection, the RPM
 * scaler or the calibration. These longer steps hand their result back to the script; Detecting
 * and Scaler_Active tell which of them a dropped request belongs to. When detection or scaler
 * brings no result, a dialog takes over while the main window is disabled. Sync_Running copies the
 * script's running flag to the window's state.
 */
#include "zendar/forms/zendar_check_host.h"
#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "link/transmit_now.h"
#include "program/calibration_run_link.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_calibration.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_check_dialog_rules.h"
#include "zendar/zendar_state.h"
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace
{

// The lowest byte is red and the third is blue, the reverse of Qt's usual order: 0x0000FF gives
// pure red.
QColor From_BGR(uint32_t colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// The four message backgrounds: start and skip, in progress, failure and stop, success.
QColor Icon_Background(int icon)
{
    switch (icon) {
    case 1:
        return QColor(0x2B, 0x4F, 0x9E);
    case 2:
        return QColor(0xFF, 0xE8, 0x7A);
    case 3:
        return QColor(0xB0, 0x1E, 0x1E);
    case 4:
        return QColor(0x9C, 0xE6, 0x9C);
    default:
        return QColor(0xDD, 0xEE, 0xFF);
    }
}

} // namespace

Zendar_Check_Window_Host::Zendar_Check_Window_Host(TForm_Zendar& window, Program_Context& context)
    : Window(window)
    , Context(context)
    , Scaler(*this, RPM_Scaler_Options { 6, 5000, true })
{
    // One shot per wait; Start_Wait replaces this interval with its own.
    Timer_SCR.setSingleShot(true);
    Timer_SCR.setInterval(1000);
    Timer_Demo.setSingleShot(true);
    Timer_Demo.setInterval(3000);
    QObject::connect(&Timer_Demo, &QTimer::timeout, &Window, [this] {
        // Without a controller that can be served the demonstration starts no check, but it may
        // still stop one that is running.
        if (!Script.Check_Script_Running && !Connected())
            return;
        Script.Start_Stop_Check_Script();
        Sync_Running();
    });
    Calibration = std::make_unique<Zendar_Check_Calibration>(window, context, *this,
        [this](bool success, const QString& error) { Script.Auto_Calibration_Finished(success, error); });
    // The function holds this host, so the destructor has to take it back.
    Context.Run.Check_Running = [this] { return Script.Check_Script_Running; };
}

Zendar_Check_Window_Host::~Zendar_Check_Window_Host()
{
    // The context may live on after this host; a function left there would read a destroyed
    // script.
    Context.Run.Check_Running = nullptr;
}

void Zendar_Check_Window_Host::Reply()
{
    if (Exiting) {
        // Only a calibration's stop program still runs: it gives the controller its map and values back.
        Calibration->Step();
        return;
    }
    // A reply from before the write ended still tells of the old data.
    if (Context.Live.Config_Saved && !Write_Under_Way())
        Script.Data_Saved();
    // The window is disabled while one of the hand-setting dialogs is open, so this flag tells the
    // script whether the fitter is still choosing.
    Script.Receive_Reply(Window.isEnabled());
    Sync_Running();
}

void Zendar_Check_Window_Host::Sync_Running()
{
    Window.Variable.Check_Script_Running = Script.Check_Script_Running;
}

// Ends the check in stages while the port is still open: first the calibration's stop program,
// then the script's own stop, then the return to petrol. Each wait has a time limit, so a silent
// controller can delay the exit but not block it.
void Zendar_Check_Window_Host::Stop_Before_Exit()
{
    Timer_Demo.stop();
    if (!Script.Check_Script_Running)
        return;
    // While Wait_For runs its event loop, replies keep arriving; this flag makes Reply pass them
    // to the calibration alone, so the script does not move on.
    Exiting = true;
    const QString stopped = Text(QStringLiteral("MSG_Stopped"));
    if (Auto_Calibration_Running() && Connected()) {
        Calibration->Stop(stopped);
        Wait_For([this] { return !Auto_Calibration_Running() || !Connected(); }, Exit_Calibration_Wait_Ms);
    }
    // Does nothing if the calibration has ended by now. It catches the run that lost its link or
    // used up its time.
    Calibration->Abandon(stopped);
    Scaler_Active = false;
    // The check's stop step asks for petrol while the check is still on, and ends it.
    Script.Stop_Check_Script();
    Sync_Running();
    // The stop asked for petrol when the engine ran on gas; the port stays open until the controller says so.
    const Live_State& live = Context.Live;
    // The wait applies only to a running engine still in work state 4; in other cases the exit
    // goes on at once.
    if (Connected() && live.Engine_Running && live.Work_State == 4)
        Wait_For([this] { return !Connected() || Context.Live.Work_State != 4; }, Exit_Petrol_Wait_Ms);
    Exiting = false;
}

// Waits without blocking: the local event loop keeps serving the link and the timers, which is
// what lets the condition come true. Other events are handled meanwhile too, so callers must
// expect their state to change during the call.
bool Zendar_Check_Window_Host::Wait_For(const std::function<bool()>& done, int timeout_ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeout_ms);
    loop.exec();
    // Asked once more, so a condition met just at the deadline still counts as reached.
    return done();
}

void Zendar_Check_Window_Host::Transmission_Ended()
{
    Calibration->Transmission_Completed();
}

// Only a running calibration is affected; without one, Abandon returns at once.
void Zendar_Check_Window_Host::Link_Lost()
{
    Calibration->Abandon(Text(QStringLiteral("MSG_ERR_Connect")));
}

void Zendar_Check_Window_Host::Set_Cut_Off_Interval(int ms)
{
    Link_Cut_Off_Interval(Context, ms);
}

// False as long as the settings window does not exist.
bool Zendar_Check_Window_Host::Demonstration() const
{
    const Zendar_Windows* windows = Window.Windows;
    return windows && windows->Form_SET && windows->Form_SET->CheckBox_Demonstration->isChecked();
}

// Copies the values the script needs, so it works on a snapshot and not on the link's own state.
Check_Live_Values Zendar_Check_Window_Host::Live() const
{
    const Live_State& live = Context.Live;
    Check_Live_Values values;
    values.Vaporizer_Temperature = live.Vaporizer_Temperature;
    values.Gas_Temperature = live.Gas_Temperature;
    values.Vaporizer_Pressure = live.Vaporizer_Pressure;
    values.Collector_Pressure = live.Manifold_Pressure;
    // The size of the script's array sets the count, so the live array must hold at least as many
    // cylinders.
    for (size_t i = 0; i < values.Petrol_Time.size(); ++i)
        values.Petrol_Time[i] = live.Petrol_Time[i];
    values.Work_State = live.Work_State;
    values.Engine_Running = live.Engine_Running;
    values.KR_Model = Window.Constant.KR_Model_Zendar;
    return values;
}

// Needs a loaded configuration. The settings may be absent, in which case the reply delay is taken
// as 60.
Check_Setup Zendar_Check_Window_Host::Setup() const
{
    Check_Setup setup;
    const Configuration_Class& cfg = *Context.Configuration;
    const int version = Context.Link.Firmware_Version;
    setup.Inject_Num = cfg.Inject_Num;
    setup.RPM_Virtual = cfg.RPM_Virtual;
    setup.RPM_Sensitiv_Supported = Threshold_Writable();
    setup.Inject_Detect_Supported = Enable_Inject_Detect_By_Version(version);
    setup.RPM_Source = cfg.RPM_Source;
    setup.RPM_Sensitiv = cfg.RPM_Sensitiv;
    setup.Reply_Delay = Context.Settings ? Context.Settings->Reply_Delay : 60;
    setup.Windows = Window.Variable.Pressure_Windows;
    return setup;
}

// Stricter than the calibration's own test, which asks only whether the link is up.
bool Zendar_Check_Window_Host::Connected() const
{
    // A controller this program does not serve counts as none: the check neither starts nor writes there.
    return Context.Link.Link_Connected && Zendar_Serves_Firmware(Context.Link.Firmware_Version);
}

QString Zendar_Check_Window_Host::Text(const QString& key) const
{
    return Context.Lang_Text(key);
}

QChar Zendar_Check_Window_Host::Decimal_Point() const
{
    const QString point = QLocale().decimalPoint();
    // Falls back to a point if the locale gives no sign, and uses the first character of a longer
    // one.
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

void Zendar_Check_Window_Host::Set_Message_Caption(const QString& text)
{
    Window.Panel_Start->Label_MSG->setText(text);
}

QString Zendar_Check_Window_Host::Message_Caption() const
{
    return Window.Panel_Start->Label_MSG->text();
}

void Zendar_Check_Window_Host::Show_Message_Icon(int icon)
{
    // Starts from the label's present palette, so the text colour set by Set_Message_Colour
    // survives a change of background, and the other way round.
    QPalette palette = Window.Panel_Start->Label_MSG->palette();
    palette.setColor(QPalette::Window, Icon_Background(icon));
    Window.Panel_Start->Label_MSG->setPalette(palette);
    // A label does not paint its palette background unless this is on.
    Window.Panel_Start->Label_MSG->setAutoFillBackground(true);
    Window.Panel_Start->Label_MSG->setProperty("Message_Icon", icon);
}

void Zendar_Check_Window_Host::Set_Message_Colour(uint32_t colour)
{
    QPalette palette = Window.Panel_Start->Label_MSG->palette();
    palette.setColor(QPalette::WindowText, From_BGR(colour));
    Window.Panel_Start->Label_MSG->setPalette(palette);
}

void Zendar_Check_Window_Host::Show_Script_Error(const QString& text)
{
    Context.Show_Message(4, text, 0x0000FF);
}

void Zendar_Check_Window_Host::Start_Wait(int ms)
{
    Timer_SCR.start(ms);
}

// The wait is over only when the timer has run out and no write is left, so a slow write lengthens
// the step and is not overtaken by the next one.
bool Zendar_Check_Window_Host::Wait_Running() const
{
    return Timer_SCR.isActive() || Write_Under_Way();
}

bool Zendar_Check_Window_Host::Write_Under_Way() const
{
    const uint8_t pending = Context.Link.Pending_Request;
    // These pending codes count as a write before anything is sent. Without them the moment
    // between request and transfer would look idle, and Reply could take an old reply for the
    // saved data.
    if (pending == 2 || pending == 4 || pending == 17)
        return true;
    Link_Session* session = Context.Link_Owner ? Context.Link_Owner->Session() : nullptr;
    return session && session->Transfer().Transmitting;
}

void Zendar_Check_Window_Host::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    // Without a link owner the request is dropped and not kept.
    if (Context.Link_Owner)
        Context.Request_Exchange(code, cause);
}

// The box must be 1 or 2: it chooses the label and, less one, the index of the stored caption and
// value.
void Zendar_Check_Window_Host::Show_Data(int box)
{
    QLabel* panel = box == 1 ? Window.Panel_Start->Panel_Msg_Data1 : Window.Panel_Start->Panel_Msg_Data2;
    const size_t i = size_t(box - 1);
    panel->setText(Data_Caption[i] + QStringLiteral("\n") + Data_Value[i]);
}

void Zendar_Check_Window_Host::Show_Data_Panel(bool shown)
{
    Window.Panel_Start->Panel_Msg_Data->setVisible(shown);
}

void Zendar_Check_Window_Host::Set_Data_Value(
    int box, const QString& caption, const QString& value, uint32_t background)
{
    QLabel* panel = box == 1 ? Window.Panel_Start->Panel_Msg_Data1 : Window.Panel_Start->Panel_Msg_Data2;
    const size_t i = size_t(box - 1);
    // Caption and value are stored apart, so Set_Data_Value_Text can later replace the value and
    // keep the caption.
    Data_Caption[i] = caption;
    Data_Value[i] = value;
    QPalette palette = panel->palette();
    // A background of 0 stands for the window's button colour, so black cannot be asked for.
    palette.setColor(
        QPalette::Window, background == 0 ? Window.palette().color(QPalette::Button) : From_BGR(background));
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    panel->setVisible(true);
    Show_Data(box);
}

void Zendar_Check_Window_Host::Set_Data_Value_Text(int box, const QString& value)
{
    Data_Value[size_t(box - 1)] = value;
    Show_Data(box);
}

bool Zendar_Check_Window_Host::Data_Value_Visible(int box) const
{
    // Asks for the box's own hidden state. isVisible() would also be false while the surrounding
    // panel is hidden.
    return !(box == 1 ? Window.Panel_Start->Panel_Msg_Data1 : Window.Panel_Start->Panel_Msg_Data2)->isHidden();
}

void Zendar_Check_Window_Host::Show_Ignore_Button(bool shown)
{
    Window.Panel_Start->Panel_Btn_Ignore->setVisible(shown);
}

void Zendar_Check_Window_Host::Set_Start_Caption(const QString& text)
{
    Window.Panel_Start->Label_Btn_Start->setText(text);
}

void Zendar_Check_Window_Host::Enable_Start(bool enabled)
{
    // Unsupported firmware keeps the button disabled, whatever the script asks for.
    Window.Panel_Start->Label_Btn_Start->setEnabled(enabled && !Window.Variable.Unsupported_Firmware_Zendar);
}

void Zendar_Check_Window_Host::Show_Start_Pressed(bool pressed)
{
    // Changes only the look of the button; no click is sent.
    Window.Panel_Start->Label_Btn_Start->setDown(pressed);
}

void Zendar_Check_Window_Host::Show_Spinner(bool shown, bool restart)
{
    Window.Panel_Start->Image_Wait_Time->setVisible(shown);
    if (restart)
        Window.Panel_Start->Restart_Wait_Animation();
}

void Zendar_Check_Window_Host::Next_Spinner_Frame()
{
    Window.Panel_Start->Draw_Wait_Animation();
}

void Zendar_Check_Window_Host::Write_Factory_Configuration()
{
    // The factory values of the connected firmware for Zendar: the gas kind, the packed save-map period and the
    // controller's identity stay as the controller has them.
    CFG_Set_Defaults(*Context.Configuration,
        Default_Conditions_For(Context.Link.Firmware_Version, Context.Link.Link_Connected, Program_Variant::Zendar));
    // The quick setup is refreshed from the new values before they are sent. Without a connection
    // the defaults still stand in the program's configuration.
    Window.Zendar_Show_Quick_Setup();
    Zendar_Check_Calibration::Transmit_Configuration(Window, Context);
}

void Zendar_Check_Window_Host::Write_Factory_Map()
{
    // The map is worked out from the configuration as it is now, so a factory configuration has to
    // be in place before this call for the two to agree.
    Context.Calibration.Map.CLB_Set_Default_Map(
        Default_Map_Conditions_Of(*Context.Configuration, Program_Variant::Zendar));
    Window.Panel_Diagram->Show_Map_Offset_Angle();
    // The map is replaced and drawn in any case; only the write needs a controller that is served.
    if (Connected() && Window.Link_Host)
        Window.Link_Host->CLB_Transmit();
}

void Zendar_Check_Window_Host::Press_First_Gas_Injector()
{
    // Checking the button in code still emits its toggled signal, so whatever is connected to that
    // signal reacts as it would to a press.
    Window.Panel_Injectors->Button_Gas_Inject[0]->setChecked(true);
}

void Zendar_Check_Window_Host::Start_Inject_Detect()
{
    // Sets only the lowest bit and leaves the other special commands alone. The flags come before
    // the request, so an answer or a refusal finds the detection marked as running.
    Context.Link.Special_Command |= 0x01;
    Detecting = true;
    Context.Run.Detection_Run = true;
    Set_Pending_Request(Request_Code::Inject_Detect, Request_Cause::Run_Step);
}

void Zendar_Check_Window_Host::Stop_Inject_Detect()
{
    // The bit is cleared only if this host set it; a call without a detection of its own leaves it
    // as it is.
    if (Detecting)
        Context.Link.Special_Command &= uint8_t(~0x01);
    Detecting = false;
    Context.Run.Detection_Run = false;
}

QString Zendar_Check_Window_Host::Injection_Type_Text() const
{
    // The configuration page's names of the types: the short ones of the narrow labels ("Sequen") read as cut in
    // the check's message.
    const Configuration_Class& cfg = *Context.Configuration;
    // Mono injection takes precedence; the sequential flag is looked at only for other cars.
    if (cfg.MonoInject)
        return Text(QStringLiteral("Label_CFG_MonoInjection"));
    return Text(cfg.NoSequentInject ? QStringLiteral("Label_CFG_NoSequentInjection")
                                    : QStringLiteral("Label_CFG_SequentInjection"));
}

void Zendar_Check_Window_Host::Injection_Detected()
{
    // A result that this check did not ask for must not move the script on.
    if (!Detecting)
        return;
    // The detection is closed before the script continues, since its next step may send requests
    // of its own.
    Stop_Inject_Detect();
    Script.Inject_Detect_Finished(Injection_Type_Text());
}

void Zendar_Check_Window_Host::Injection_Detection_Timed_Out()
{
    if (!Detecting)
        return;
    Stop_Inject_Detect();
    // A time-out does not fail the check at once: the fitter may enter the type by hand.
    Open_Injection_Dialog();
}

void Zendar_Check_Window_Host::Request_Dropped(int code)
{
    // The sensitivity then goes as its configuration item.
    if (code == 20 && Scaler_Active) {
        Transmit_Direct(128);
        return;
    }
    // A refused detection request is handled like a time-out, but only while this check is waiting
    // for it.
    if (code != 24 || !Detecting)
        return;
    Stop_Inject_Detect();
    Open_Injection_Dialog();
}

void Zendar_Check_Window_Host::Transmit_Direct(int code)
{
    // Without a transmitter or a served controller the item is not sent, and it is not queued for
    // later either.
    if (Context.Transmit_Now && Connected())
        Context.Transmit_Now->Transmit_Item_Now_Direct(uint8_t(code));
}

void Zendar_Check_Window_Host::Open_Injection_Dialog()
{
    // With no dialog to ask in, the step fails; otherwise the script would wait for an answer that
    // cannot come.
    if (!Injection_Dialog) {
        Script.Fail_Check_Script();
        return;
    }
    TForm_Injection_Set::Links links;
    links.Text = [this](const QString& key) { return Text(key); };
    // The choice goes into the configuration before the item is sent, and the script then gets the
    // type's name just as after an automatic detection.
    links.Continue = [this](bool sequential) {
        Window.setEnabled(true);
        Apply_Injection_Choice(*Context.Configuration, sequential);
        Window.Zendar_Show_Quick_Setup();
        Transmit_Direct(92);
        Script.Inject_Detect_Finished(Injection_Type_Text());
    };
    links.Cancel = [this] {
        Window.setEnabled(true);
        Script.Fail_Check_Script();
        Sync_Running();
    };
    Injection_Dialog->Set_Links(std::move(links));
    // Stands in for a modal dialog: show() returns at once and the link keeps running, while the
    // main window takes no input. Both links therefore have to enable the window again.
    Window.setEnabled(false);
    Injection_Dialog->Activate(Context.Configuration->NoSequentInject);
    // Font and caption come before the placing, which measures the dialog.
    Dress_Dialog(*Injection_Dialog, QStringLiteral("Form_Injection_Set"));
    Place_Under_Message_Area(*Injection_Dialog, *Window.Panel_Start, *Window.Panel_Start->Label_MSG);
    Injection_Dialog->show();
}

void Zendar_Check_Window_Host::Dress_Dialog(QWidget& dialog, const QString& caption_key)
{
    Window.Zendar_Set_Control_Font(&dialog);
    Window.Zendar_Set_Caption_English_Menu(&dialog, caption_key);
}

bool Zendar_Check_Window_Host::Threshold_Writable() const
{
    return RPM_Scaler_Threshold_Writable(Context.Link.Firmware_Version, Context.Link.Protocol_Class());
}

bool Zendar_Check_Window_Host::With_Threshold() const
{
    // A virtual RPM signal leaves the threshold out even where the firmware could write it.
    return Threshold_Writable() && !Context.Configuration->RPM_Virtual;
}

void Zendar_Check_Window_Host::Open_RPM_Dialog()
{
    if (!RPM_Dialog) {
        Script.Fail_Check_Script();
        return;
    }
    TForm_RPM_set::Links links;
    links.Text = [this](const QString& key) { return Text(key); };
    // Ratio and sensitivity are stored and sent as soon as the fitter changes them, so Continue
    // has nothing left to write.
    links.Source_Changed = [this](const QString& ratio) {
        if (CFG_Page_Editor* editor = Page_Editor())
            editor->Set_RPM_Source(ratio);
        Transmit_Direct(69);
    };
    links.Sensitiv_Changed = [this](int hundredths) {
        if (CFG_Page_Editor* editor = Page_Editor())
            editor->Set_RPM_Sensitiv(hundredths);
        Transmit_Direct(128);
    };
    links.Continue = [this] {
        Window.setEnabled(true);
        Script.RPM_Dialog_Continue();
        Sync_Running();
    };
    links.Cancel = [this] {
        Window.setEnabled(true);
        // After a cancel the check can be started again.
        Enable_Start(true);
        Script.Fail_Check_Script();
        Sync_Running();
    };
    RPM_Dialog->Set_Links(std::move(links));
    Window.setEnabled(false);
    const Configuration_Class& cfg = *Context.Configuration;
    // Support and visibility go in separately: with a virtual RPM signal the dialog still takes
    // over the stored sensitivity but does not show it.
    RPM_Dialog->Activate(cfg.RPM_Source, cfg.RPM_Sensitiv, Threshold_Writable(), With_Threshold());
    Dress_Dialog(*RPM_Dialog, QStringLiteral("Form_RPM_Set"));
    Place_Under_Message_Area(*RPM_Dialog, *Window.Panel_Start, *Window.Panel_Start->Label_MSG);
    RPM_Dialog->show();
}

void Zendar_Check_Window_Host::Start_RPM_Scaler()
{
    const bool threshold = With_Threshold();
    // A stage lasts by the poll period (reply delay and compensation); only the wait after the factory prescaler
    // goes back counts by the reply delay alone.
    const int delay = Context.Settings ? Context.Settings->Reply_Delay : 60;
    // Without settings the period is 160, which matches a reply delay of 60 with a compensation of
    // 100.
    const int period = Context.Settings ? Context.Settings->Reply_Delay + Context.Settings->Delay_Compensation : 160;
    Scaler.Set_Counts(RPM_Scaler_Compute_Counts(period, 5000, 5000, delay));
    // The boxes first show the values in force; while the scaler tries others, only the value text
    // is replaced.
    Set_Data_Value(1, Text(QStringLiteral("Scaler")), Context.Configuration->RPM_Source, 0);
    if (threshold)
        Set_Data_Value(2,
            Text(QStringLiteral("Threshold")) + QStringLiteral(" (") + Text(QStringLiteral("Dim_Volt_Short"))
                + QLatin1Char(')'),
            Script.Bar_Text(Context.Configuration->RPM_Sensitiv), 0);
    else
        Window.Panel_Start->Panel_Msg_Data2->hide();
    Show_Data_Panel(true);
    // Set before the start, so that a sensitivity request refused early on is already recognised
    // as the scaler's.
    Scaler_Active = true;
    Scaler.Start(threshold);
}

void Zendar_Check_Window_Host::Stop_RPM_Scaler()
{
    Show_Data_Panel(false);
    Script.Show_Check_Message(Text(QStringLiteral("MSG_Stopped")), 3, 53);
    // Only tells the scaler to stop. The result text and the dialog follow in RPM_Scaler_Step,
    // once the scaler no longer runs.
    Scaler.Stop();
}

void Zendar_Check_Window_Host::RPM_Scaler_Step()
{
    // One tick per call with the latest engine speed; the outcome is read only after the scaler
    // has ended.
    Scaler.Tick(Context.Live.Engine_Speed);
    if (Scaler.Running())
        return;
    Scaler_Active = false;
    const Configuration_Class& cfg = *Context.Configuration;
    // The found values are read from the configuration and added to the result: a ratio of 1:2
    // appends "<<1:2>>", and a threshold follows in its own brackets with the unit.
    if (Scaler.Found()) {
        Script.Check_Result_Text += QStringLiteral("<<") + cfg.RPM_Source + QStringLiteral(">>");
        if (Scaler.With_Threshold())
            Script.Check_Result_Text += QStringLiteral("  <<") + Script.Bar_Text(cfg.RPM_Sensitiv)
                + Text(QStringLiteral("Dim_Volt_Short")) + QStringLiteral(">>");
        return;
    }
    if (Scaler.Stopped())
        Script.Check_Result_Text = Text(QStringLiteral("MSG_Stopped"));
    else
        Script.Check_Result_Text = Text(
            Scaler.With_Threshold() ? QStringLiteral("MSG_ERR_RPM_Scaler") : QStringLiteral("MSG_ERR_RPM_Scaler_Only"));
    Show_Data_Panel(false);
    // The step is marked as failed first, and then the dialog offers a way on: its Continue goes
    // back to the script through RPM_Dialog_Continue.
    Script.Fail_Check_Script();
    Open_RPM_Dialog();
}

// Null until the configuration window exists, so each caller tests it.
CFG_Page_Editor* Zendar_Check_Window_Host::Page_Editor() const
{
    const Zendar_Windows* windows = Window.Windows;
    return windows && windows->Form_CFG ? &windows->Form_CFG->Page->Editor() : nullptr;
}

void Zendar_Check_Window_Host::Scaler_Set_Prescaler(const QString& ratio)
{
    if (CFG_Page_Editor* editor = Page_Editor())
        editor->Set_RPM_Source(ratio);
    Transmit_Direct(69);
    Set_Data_Value_Text(1, ratio);
}

void Zendar_Check_Window_Host::Scaler_Set_Threshold(int hundredths)
{
    if (CFG_Page_Editor* editor = Page_Editor())
        editor->Set_RPM_Sensitiv(hundredths);
    // Goes through the request queue, unlike the prescaler. If the request is dropped while the
    // scaler is active, Request_Dropped sends the item directly.
    Set_Pending_Request(Request_Code::RPM_Sensitivity, Request_Cause::Run_Step);
    Set_Data_Value_Text(2, Script.Bar_Text(hundredths));
}

void Zendar_Check_Window_Host::Start_Auto_Calibration()
{
    // No run for this car (a cylinder count without an order): the step fails and says so.
    if (!Calibration->Start())
        Script.Auto_Calibration_Finished(false, Text(QStringLiteral("MSG_ERR_AutoCalibr")));
}

bool Zendar_Check_Window_Host::Auto_Calibration_Running() const
{
    return Calibration->Running();
}

void Zendar_Check_Window_Host::Stop_Auto_Calibration()
{
    if (!Calibration->Running())
        return;
    const bool engine = Context.Live.Engine_Running;
    const QString error = Text(QStringLiteral("MSG_ERR_AutoCalibr"));
    // With the engine running the general error stands alone, with icon 3. With the engine off,
    // the text that says so is put in front of it and icon 2 is used.
    const QString text = engine ? error : Text(QStringLiteral("MSG_Engine_OFF")) + QLatin1Char(' ') + error;
    Script.Show_Check_Message(text, engine ? 3 : 2, engine ? 53 : 52);
    // The result is stored before the calibration is told to stop, because its end may report back
    // to the script. Stop gets the same text, so that report agrees with the message shown here.
    Script.ACB_Check_Success = false;
    Script.Check_Result_Text = text;
    Calibration->Stop(text);
}

void Zendar_Check_Window_Host::Auto_Calibration_Step()
{
    // A stalled engine ends the run; its stop program still gives the controller its map back.
    const Autocal_Engine* run = Calibration->Engine();
    // The engine object is missing until the first run. The button test keeps the stop from being
    // repeated with every reply while the stop program is working.
    if (!Context.Live.Engine_Running && run && run->Button_Down())
        Stop_Auto_Calibration();
    // Also called after a stop, because the stop program advances by these steps.
    Calibration->Step();
}
