// The injection view, the oscilloscope and the calibration-map window joined to the program: their links, the
// per-reply feed and the main window's buttons that open them.
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/oscilloscope_dialogs.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "link/firmware_version.h"
#include "link/request_loop.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/zendar_display_rules.h"
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace
{

// The oscilloscope's texts and dialogs (the window's own answers stand in for the file dialogs when set).
Oscilloscope_Seams Oscilloscope_Dialogs(TForm_OSC* window, Program_Context& context)
{
    Oscilloscope_Seams seams;
    // A key the language lacks may come back empty or unchanged; in both cases the English text is
    // used.
    seams.Text = [&context](const QString& key, const QString& english) {
        const QString text = context.Lang_Text(key);
        return text.isEmpty() || text == key ? english : text;
    };
    // The window's hook is looked up at each call, so it can be set after Attach. An empty name
    // from a set hook still counts as an answer; only an unset hook gives nullopt.
    OSC_Set_File_Dialogs(seams, window, [window](bool save, const QString& folder, const QString& name) {
        const auto& chosen = save ? window->Choose_Record_File : window->Choose_Playback_File;
        return chosen ? std::optional<QString>(chosen(folder, name)) : std::nullopt;
    });
    seams.Report = [&context](const QString& text) { context.Show_Message(4, text, 255); };
    seams.Lambda_Type = [&context] { return context.Configuration ? context.Configuration->Liambda_Type : QString(); };
    return seams;
}

// A window grows to what its layout asks for whenever it is shown (a larger font, a longer text), within the
// screen's work area, so no button sits below a scroll or past the screen's edge; the first time it is moved over
// the centre of another window, and it is kept inside the work area.
class Centre_On_First_Show : public QObject
{
public:
    // The window is the filter's parent, so the filter is deleted with it. Over is only borrowed
    // and has to outlive the window's last show.
    Centre_On_First_Show(QWidget* over, QWidget* window)
        : QObject(window)
        , Over(over)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends this event just before a hidden window appears, so the new size and place are
        // set before the user sees it. Window-system show events, such as a restore after
        // minimising, come through here too.
        if (event->type() != QEvent::Show)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        // The main window's screen is preferred to the window's own, so on several monitors the
        // tool window is fitted to the one the main window is on.
        const QScreen* screen = Over->screen() ? Over->screen() : window->screen();
        Tool_Window_Place_Input in;
        // With no screen known, a work area of 1366 x 768 at the origin is assumed.
        in.Area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
        in.Client = window->size();
        in.Wanted = window->sizeHint();
        // What the title bar and borders add to the client size: a frame of 816 x 639 around a
        // client area of 800 x 600 gives 16 x 39.
        in.Frame = window->frameGeometry().size() - window->size();
        in.Position = window->pos();
        in.Over = Over->frameGeometry();
        // True for the first show only, so a later opening starts from where the user left the
        // window instead of centring it again.
        in.First = !Done;
        Done = true;
        const QRect place = Tool_Window_Place(in);
        if (place.size() != window->size())
            window->resize(place.size());
        if (place.topLeft() != window->pos())
            window->move(place.topLeft());
        // The event is only watched, never taken, so the window still handles its own show.
        return false;
    }

private:
    QWidget* Over;
    bool Done = false;
};

// The hint setting, and a hint wrapped to its length.
bool Hints_On(const Program_Context& context)
{
    return context.Settings && context.Settings->Show_Hint;
}

// Without settings the length falls back to 30, although Hints_On already reports the hints as off
// in that case.
QString Wrapped_Hint(const Program_Context& context, const QString& text)
{
    return Wrap_Hint_Text(text, context.Settings ? context.Settings->Hint_Length : 30);
}

// The oscilloscope window's view of Zendar: the language, the hint setting, the firmware's RPM grid and the main
// window's indicator and mini configuration windows.
class Zendar_OSC_Window_Services : public OSC_Window_Services
{
public:
    // The oscilloscope window takes ownership of this object in Connect_Diagnostic_Windows; the
    // context and the main window are only borrowed and must outlive it.
    Zendar_OSC_Window_Services(
        Program_Context& context, TForm_Zendar& main, std::function<void(QWidget*)> fonts_and_caption)
        : Context(context)
        , Main(main)
        , Fonts_And_Caption(std::move(fonts_and_caption))
    {
    }

    QString Text(const QString& key) override { return Context.Lang_Text(key); }
    int MiniCFG_Group() override { return Main.MiniCFG_Group; }
    // Worked out from the link's firmware version at each call, so the answer follows a change of
    // controller.
    bool RPM_Grid() override { return Check_RPM_Grid_By_Version(Context.Link.Firmware_Version); }
    void Show_MiniCFG(int group) override { Main.Show_MiniCFG(group, false); }
    void Show_Indicator(int kind) override { Main.Show_Indicator(kind); }
    void Apply_Fonts_And_Caption(QWidget* window) override { Fonts_And_Caption(window); }
    bool Show_Hint() override { return Hints_On(Context); }
    QString Wrap_Hint(const QString& text) override { return Wrapped_Hint(Context, text); }

private:
    Program_Context& Context;
    TForm_Zendar& Main;
    std::function<void(QWidget*)> Fonts_And_Caption;
};

// The map window's view of Zendar: the context's link, configuration, settings and language, the link host's map
// transmission, the configuration window's car-file buttons and the main window's diagram.
class Zendar_Map_Window_Services : public CLB_Services
{
public:
    // The map window owns this object, while the program, the main window and the map window
    // itself are held as borrowed pointers or references.
    Zendar_Map_Window_Services(
        Zendar_Program& program, TForm_Zendar* main, TForm_CLB* clb, std::function<void(QWidget*)> fonts_and_caption)
        : Program(program)
        , Context(program.Context)
        , Main(main)
        , Clb(clb)
        , Fonts_And_Caption(std::move(fonts_and_caption))
    {
    }

    QString Text(const QString& key) override { return Context.Lang_Text(key); }
    bool Connected() override { return Context.Link.Link_Connected; }
    int Firmware() override { return Context.Link.Firmware_Version; }
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override
    {
        // Without a link loop the request is dropped, not kept for later.
        if (Context.Link_Owner)
            Context.Request_Exchange(code, cause);
    }
    void CLB_Transmit() override
    {
        // Host() is null once the shell is gone, and then nothing is sent.
        if (Zendar_Link_Host* host = Program.Host())
            host->CLB_Transmit();
    }
    void Save_Car_File() override
    {
        // Goes through the configuration page's own click handler, so saving from the map window
        // runs the same steps as that window's button. Load_Car_File does the same.
        if (Program.Windows.Form_CFG)
            Program.Windows.Form_CFG->Page->Client().Button_CFG_SaveClick();
    }
    void Load_Car_File() override
    {
        if (Program.Windows.Form_CFG)
            Program.Windows.Form_CFG->Page->Client().Button_CFG_LoadClick();
    }
    Default_Map_Conditions Default_Conditions() override
    {
        return Context.Configuration ? Default_Map_Conditions_Of(*Context.Configuration, Program_Variant::Zendar)
                                     : Default_Map_Conditions {};
    }
    // Without a configuration the range is 32 and the injector count 4. Connect_Diagnostic_Windows
    // and Current_Data_Windows use the same 4, so a change here has to be made there as well.
    int Inject_Range_Ms() override { return Context.Configuration ? Context.Configuration->Inject_Range : 32; }
    int Inject_Num() override { return Context.Configuration ? Context.Configuration->Inject_Num : 4; }
    bool Gas_Mode() override { return Context.Live.Work_State == Work_State_Gas; }
    void Set_Trace(bool on, int injector) override
    {
        // The trace flags live in the link owner's controls, so without an owner the wish is lost,
        // and the window has to ask again later.
        if (!Context.Link_Owner)
            return;
        Link_Controls& controls = Context.Link_Owner->Controls();
        controls.CLB_Trace_Down = on;
        controls.CLB_Trace_Cylinder = injector;
    }
    void Show_MiniCFG(int group) override { Main->Show_MiniCFG(group, false); }
    void Warning(const QString& key) override { QMessageBox::warning(Clb, Clb->windowTitle(), Context.Lang_Text(key)); }
    bool Ask(const QString& key) override
    {
        // A question put together by the window (Default's) is no key of the language: it stands for itself.
        const QString text = Context.Lang_Text(key);
        // No is the default button and also what Esc gives, so only a deliberate Yes returns true.
        return QMessageBox::question(Clb, Clb->windowTitle(), text.isEmpty() ? key : text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
    // Carries a change from the map window to the main window's diagram;
    // Zendar_Program::Map_Changed goes the other way and redraws the map window.
    void Map_Changed() override { Main->Panel_Diagram->Show_Map_Offset_Angle(); }
    void Closed() override
    {
        // Lowering the flag stops Current_Data_Windows and Zendar_Program::Map_Changed from
        // drawing into the closed window. The trace is switched off as well, so it doesn't stay on
        // with no window to show it.
        Program.Variable.CLB_Window_Open = false;
        if (Context.Link_Owner)
            Context.Link_Owner->Controls().CLB_Trace_Down = false;
    }
    void Apply_Fonts_And_Caption(QWidget* window) override { Fonts_And_Caption(window); }
    uint32_t Colour_Item(int item) override
    {
        return Context.Language ? Context.Language->Colors().Get_Color_Item(item) : 0u;
    }
    bool Show_Hint() override { return Hints_On(Context); }
    QString Wrap_Hint(const QString& text) override { return Wrapped_Hint(Context, text); }
    QString Controller_Name() override { return Context.Link.Controller_Name; }
    bool View_Grid() override { return Context.Settings && Context.Settings->CLB_View_Grid; }
    void Set_View_Grid(bool on) override
    {
        // Changes the settings held in memory; without settings the choice is dropped.
        if (Context.Settings)
            Context.Settings->CLB_View_Grid = on;
    }

private:
    Zendar_Program& Program;
    Program_Context& Context;
    TForm_Zendar* Main;
    TForm_CLB* Clb;
    std::function<void(QWidget*)> Fonts_And_Caption;
};

} // namespace

// The values are matched to the fields of OSC_Values by position, so the order here must follow
// that struct: gas time stands before petrol time, and swapping two numbers may well compile
// unnoticed. The times are the _10 averages, not the plain ones that Current_Data_Windows gives
// the map chart.
OSC_Values Zendar_OSC_Live_Values(const Live_State& live)
{
    return { live.Engine_Speed, live.Average_Gas_Time_10, live.Average_Petrol_Time_10, live.Vaporizer_Temperature,
        live.Gas_Temperature, live.Pressure_Difference, live.Manifold_Pressure, live.Lambda_Input };
}

void Zendar_Program::Connect_Diagnostic_Windows()
{
    // The lambdas below are stored in the windows and run long after this method has returned.
    // Capturing these local references binds to the members they name, and the window pointers are
    // captured by value, so no lambda depends on a local that is gone.
    Program_Context& context = Context;
    Zendar_Variable& variable = Variable;
    TForm_Zendar* main = Windows.Form_Zendar;
    const auto text = [&context](const QString& key) { return context.Lang_Text(key); };
    const auto inject_num = [&context] { return context.Configuration ? context.Configuration->Inject_Num : 4; };
    const auto gas_mode = [&context] { return context.Live.Work_State == Work_State_Gas; };
    const auto show_hint = [&context] { return Hints_On(context); };
    // Each window opens centred on the main window the first time, whole on the screen.
    for (QWidget* window : std::initializer_list<QWidget*> { Windows.Form_Inject, Windows.Form_OSC, Windows.Form_CLB })
        window->installEventFilter(new Centre_On_First_Show(main, window));

    // Injection view.
    TForm_Inject* inject = Windows.Form_Inject;
    TForm_Inject::Links inject_links;
    inject_links.Text = text;
    inject_links.Inject_Num = inject_num;
    inject_links.Gas_Mode = gas_mode;
    // Written straight into the shared settings, from where Label_Btn_InjectionClick restores both
    // lines at the next opening.
    inject_links.Line_Changed = [&variable](bool gas, bool on) {
        (gas ? variable.Settings_Own.Inject_Gas_Line : variable.Settings_Own.Inject_Petrol_Line) = on;
    };
    // One link serves both directions: false closes the detection window, true opens it once the
    // fitter has agreed.
    inject_links.Detect = [this, inject](bool open) {
        TForm_Inject_Detect* detect = Windows.Form_Inject_Detect;
        if (!detect)
            return;
        if (!open) {
            detect->close();
            return;
        }
        if (!Detection_Confirmed()) {
            // After a refusal the injection window gets the same call as after a real close, so it
            // doesn't go on as if the detection were open.
            inject->Detect_Closed();
            return;
        }
        TForm_Inject_Detect::Opener_Links opener;
        opener.Opener = 1;
        opener.Centre_On = inject;
        opener.Closed = [inject] { inject->Detect_Closed(); };
        detect->Open(Context.Link.Firmware_Version, std::move(opener));
    };
    inject_links.Closed = [this] { Injection_Window_Closed(); };
    inject_links.Apply_Fonts_And_Caption = Fonts_And_Caption("Form_Inject_Caption");
    inject->Set_Links(std::move(inject_links));
    // Called directly, without waiting for the window to be shown, and after Set_Links so that the
    // links are in place when it runs.
    inject->FormActivate();

    // Oscilloscope.
    TForm_OSC* osc = Windows.Form_OSC;
    // The seams are completed with the test-drive window before Attach takes them over by move; a
    // seam set after that call would not reach the oscilloscope.
    Oscilloscope_Seams seams = Oscilloscope_Dialogs(osc, context);
    Windows.Form_QG_Drive->Set_Text(text, show_hint);
    seams.Show_Test_Drive = [this] {
        if (Windows.Form_QG_Drive) {
            Windows.Form_QG_Drive->show();
            Windows.Form_QG_Drive->raise();
        }
    };
    osc->Attach(Context.Settings.get(), std::move(seams),
        std::make_unique<Zendar_OSC_Window_Services>(Context, *main, Fonts_And_Caption("Form_OSC")));

    // Calibration map.
    TForm_CLB* clb = Windows.Form_CLB;
    // Its keys come through the program's gate (Esc, which would close the dialog, releases the point there).
    main->Keys.Add_Window(clb, [clb](const QKeyEvent& key) { return clb->Key_Down(key.key()); });
    // The services need the map window's own pointer for their message boxes, so they are made
    // after the window and then handed to it.
    clb->Set_Services(std::make_unique<Zendar_Map_Window_Services>(*this, main, clb, Fonts_And_Caption("Form_CLB")));
}

// After every current-data reply: the open windows follow it, the configuration window last.
void Zendar_Program::Current_Data_Windows()
{
    const Live_State& live = Context.Live;
    if (Variable.Inject_Window_Open) {
        const int cylinders = Context.Configuration ? Context.Configuration->Inject_Num : 4;
        // Decodes the raw reply in Rx_Buffer straight into the window's Values, so it must run
        // before another reply replaces that buffer. Inject_Diag_Update comes second because it
        // works on the values just filled in.
        Zendar_Decode_Inject_Diag(Context.Link.Rx_Buffer.data(), Context.Link.Rx_Length, Context.Link.Firmware_Version,
            cylinders, Windows.Form_Inject->Values);
        Windows.Form_Inject->Inject_Diag_Update();
    }
    if (Variable.OSC_Window_Open)
        Windows.Form_OSC->OSC_Current_Data(Zendar_OSC_Live_Values(live), live.Temperatures_Known);
    // Open_Map_Window raises the flag before it shows the window, so visibility is tested too and
    // the live point is drawn only on a chart that is on screen.
    if (Variable.CLB_Window_Open && Windows.Form_CLB->isVisible()) {
        Chart_View_State& view = Windows.Form_CLB->Image_CLB->View;
        view.Live_Petrol = live.Average_Petrol_Time;
        view.Live_Gas = live.Average_Gas_Time;
        view.Live_Pressure = live.Manifold_Pressure;
        // The three live values must be in the view before this call, or the chart would draw the
        // point of the reply before.
        Windows.Form_CLB->CLB_Draw_Live();
    }
    Configuration_Window_Live_Values();
}

// ---- the main window's buttons and its diagram

void Zendar_Program::Label_Btn_InjectionClick()
{
    TForm_Inject* inject = Windows.Form_Inject;
    if (!inject)
        return;
    QPushButton* button = Windows.Form_Zendar->Panel_Button->Label_Btn_Injection;
    // The button is a toggle on Inject_Window_Open. The flag falls before close(); if the window
    // then reports through its Closed link, Injection_Window_Closed only repeats the same two
    // settings.
    if (Variable.Inject_Window_Open) {
        Variable.Inject_Window_Open = false;
        inject->close();
        button->setChecked(false);
        return;
    }
    Variable.Inject_Window_Open = true;
    inject->show();
    inject->raise();
    // Asked at each opening, since another controller may have been connected after the last one.
    const bool detect = Enable_Inject_Detect_By_Version(Context.Link.Firmware_Version);
    inject->Button_Inject_Detect->setEnabled(detect);
    // While the flag is down Transmit_Item sends nothing, so filling in the lines can't pass for
    // an edit by the fitter. The old value is put back instead of true: if an outer fill had
    // already lowered it, opening this window must not end that fill early.
    const bool settled = Variable.Controls_Settled_Zendar;
    Variable.Controls_Settled_Zendar = false;
    inject->Set_Lines(Variable.Settings_Own.Inject_Gas_Line, Variable.Settings_Own.Inject_Petrol_Line);
    Variable.Controls_Settled_Zendar = settled;
    button->setChecked(true);
}

void Zendar_Program::Injection_Window_Closed()
{
    // For a close that didn't come from the button. Without it the button would stay down and the
    // next press would only close a window that is already closed.
    Variable.Inject_Window_Open = false;
    Windows.Form_Zendar->Panel_Button->Label_Btn_Injection->setChecked(false);
}

void Zendar_Program::Label_Btn_OSCClick()
{
    if (!Windows.Form_OSC)
        return;
    // Unlike the injection button this one is no toggle: a press while the window is open only
    // brings it to the front.
    Variable.OSC_Window_Open = true;
    Windows.Form_OSC->show();
    Windows.Form_OSC->raise();
}

void Zendar_Program::Open_Map_Window()
{
    // The map window reads the controller's configuration and map over the one in memory: a loaded car file or
    // edits not yet transmitted are not replaced without the fitter's word.
    const bool connected = Context.Link.Link_Connected;
    // Decides whether a Read_Map goes out. Without a link it is false and the map in memory is
    // shown with no question. With a link and nothing untransmitted it is true. With untransmitted
    // data the answer decides: Transmit makes it false, Discard leaves it true, Cancel opens
    // nothing.
    bool read = connected;
    if (connected && Context.Car_File && Context.Car_File->Untransmitted) {
        switch (Ask_Untransmitted()) {
        case QMessageBox::Apply:
            // The controller takes the configuration in memory; the window shows the map in memory.
            if (Windows.Form_CFG && Windows.Form_CFG->Page)
                Windows.Form_CFG->Page->CFG_Transmit();
            // The transmission has only just been asked for; a read now could bring the
            // controller's map over the one in memory.
            read = false;
            break;
        case QMessageBox::Discard:
            // The fitter gave the configuration in memory up for the controller's.
            Context.Car_File->Untransmitted = false;
            break;
        // Also reached when the box is closed with Esc. It returns before the open flag is raised,
        // so nothing has changed.
        default:
            return;
        }
    }
    // Raised before the request, so that a map arriving in reply finds the flag set and
    // Map_Changed redraws the window.
    Variable.CLB_Window_Open = true;
    if (read)
        Zendar_Panel_Parts::Set_Pending_Request(Context, Request_Code::Read_Map, Request_Cause::Read);
    Zendar_Panel_Parts::Show_Raised(Windows.Form_CLB);
}

int Zendar_Program::Ask_Untransmitted()
{
    // The name is put in brackets only when there is one: a file called a.car gives "in memory
    // (a.car) is not", no file gives "in memory is not".
    const QString file = Context.Car_File ? Context.Car_File->Car_File_Name() : QString();
    QMessageBox box(QMessageBox::Question, Windows.Form_Zendar ? Windows.Form_Zendar->windowTitle() : QString(),
        QStringLiteral("The configuration in memory%1 is not in the controller. Opening the map window reads the "
                       "controller's configuration and map over it.\n\n"
                       "Transmit: write the configuration in memory into the controller; the map window shows the map "
                       "in memory.\nDiscard: read the controller's configuration and map instead.\n"
                       "Cancel: keep the configuration in memory and leave the map window closed.")
            .arg(file.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(file)),
        QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, Windows.Form_Zendar);
    // Only the caption changes; exec() still returns QMessageBox::Apply, which Open_Map_Window
    // tests for.
    box.button(QMessageBox::Apply)->setText(QStringLiteral("Transmit"));
    // Enter therefore keeps the configuration in memory; giving it up or sending it takes a
    // deliberate choice.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec();
}

void Zendar_Program::Map_Changed()
{
    // Does nothing while the map window is closed. Open_Map_Window raises the flag and the
    // window's Closed service lowers it.
    if (Variable.CLB_Window_Open)
        Windows.Form_CLB->CLB_Draw_Map();
}
