/*
 * Builds the main window and joins the pages, the bottom bar, the link and the program's services.
 * The constructor lays out the controls, connects them and then runs FormCreate, which starts the
 * program and attaches the pages through callbacks and service objects. After that the window
 * works by events: keys come from the key gate through FormKeyDown to Run_Key_Action, which mostly
 * clicks the button a mouse would, while the link calls the Show_ methods to report its state.
 * Context holds the state shared with the rest of the program. Parts such as Windows and General
 * can be null, so methods test them before use. The start panel for a new car borrows the same
 * window, so New_Car_Shown decides how sizes, keys and maximising behave.
 */
#include "ui2d/forms/form_viretogas.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "calibration/forms/form_sim.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_dialogs.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "calibration/osc_settings.h"
#include "config/cfg_page_rules.h"
#include "config/forms/car_file_class_operations.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "config/unsaved_settings_note.h"
#include "link/forms/com_setup_form.h"
#include "link/forms/form_loader.h"
#include "link/forms/form_port.h"
#include "link/forms/form_qg_error.h"
#include "link/link_health.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "platform/forms/cached_look.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/named_controls.h"
#include "platform/forms/tab_layout_filter.h"
#include "platform/forms/value_slot.h"
#include "platform/paths.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "program/forms/program_shell.h"
#include "program/forms/unsent_edits_question.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "program/program_paths.h"
#include "program/program_start_up.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/autocalibration_page_services_2d.h"
#include "ui2d/forms/calibration_page_services_2d.h"
#include "ui2d/forms/configuration_page_services_2d.h"
#include "ui2d/forms/errors_page.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/main_window_colours.h"
#include "ui2d/forms/rpm_grid_editor_services_2d.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_general.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// Declared ahead because FormCreate calls it before its definition, which sits in a later unnamed
// namespace that is the same one within this translation unit.
void Attach_Oscilloscope(TForm_ViretoGAS& window);
}

// Moves a window's top-left corner just far enough for the window to lie on the screen. With a
// screen 1920 wide starting at 0 and a window 1024 wide, the largest x is 1919 + 1 - 1024 = 896,
// so a remembered 1500 becomes 896 and a remembered -50 becomes 0.
QPoint Clamp_Window_Position(const QPoint& top_left, const QSize& size, const QRect& screen)
{
    // Without a known screen there is nothing to clamp to, so the remembered position is returned
    // as it is.
    if (!screen.isValid())
        return top_left;
    // QRect::right() is left + width - 1, hence the + 1. The outer max keeps the upper limit from
    // falling below the lower one when the window is wider than the screen: std::clamp is
    // undefined for such limits, and the window then starts at the screen's left edge.
    const int max_x = std::max(screen.left(), screen.right() + 1 - size.width());
    const int max_y = std::max(screen.top(), screen.bottom() + 1 - size.height());
    return { std::clamp(top_left.x(), screen.left(), max_x), std::clamp(top_left.y(), screen.top(), max_y) };
}

// Page numbers count from 0 and file names from 1. Page 0 with the language "English" gives
// "/F1_Eng.pdf" after the folder; the AutoCalibration page adds its inner page, also counted from
// 1, as in "-2" for inner page 1. Only the name is built; whether the file exists is not checked.
QString Help_Document_Path(const QString& help_folder, int page, int inner_page, const QString& language)
{
    QString path = help_folder + QStringLiteral("/F") + QString::number(page + 1);
    if (page == Main_Page::AutoCalibration)
        path += QLatin1Char('-') + QString::number(inner_page + 1);
    return path + QLatin1Char('_') + language.left(3) + QStringLiteral(".pdf");
}

// The order matters. The pages and the bar must exist before their signals are connected, and the
// event queue must exist before FormCreate hands this object to the start-up as its timer. General
// is made last, so whatever runs inside FormCreate finds no General yet.
TForm_ViretoGAS::TForm_ViretoGAS(Program_Context& context, QWidget* parent)
    : QMainWindow(parent)
    , ViretoGAS_Pages(context)
    , ViretoGAS_Bar(context)
    , ViretoGAS_Look(*this)
    , Context(context)
{
    setObjectName(QStringLiteral("Form_ViretoGAS"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* stack = new QStackedLayout(central);
    // StackAll keeps both layers visible together instead of showing just the current one, so the
    // start panel has to be hidden and shown explicitly.
    stack->setStackingMode(QStackedLayout::StackAll);

    Panel_ViretoGAS = Named<QWidget>(central, QStringLiteral("Panel_ViretoGAS"));
    auto* layout = new QVBoxLayout(Panel_ViretoGAS);
    layout->setContentsMargins(4, 4, 4, 4);
    Build_Pages(Panel_ViretoGAS);
    layout->addWidget(PageControl_ViretoGAS, 1);
    Build_Bottom_Bar(Panel_ViretoGAS);
    layout->addWidget(Panel_Bar);
    stack->addWidget(Panel_ViretoGAS);
    Build_New_Car_Panel(central);
    stack->addWidget(Panel_New_Car);
    stack->setCurrentWidget(Panel_ViretoGAS);
    Panel_New_Car->hide();

    // The timer is only prepared here; nothing in the constructor's own body starts it. The status
    // ring is tested at each tick because it belongs to the context and may not be there.
    Timer_Error.setObjectName(QStringLiteral("Timer_Error"));
    Timer_Error.setInterval(Status_Rotation_Ms);
    connect(&Timer_Error, &QTimer::timeout, this, [this] {
        if (Context.Status_Ring)
            Context.Status_Ring->Show_Next_Status_Message();
    });
    Timer_Resize.setObjectName(QStringLiteral("Timer_Resize"));
    Timer_Resize.setInterval(10);
    connect(&Timer_Resize, &QTimer::timeout, this, &TForm_ViretoGAS::Timer_ResizeTimer);

    // The colours are applied after the switch so that they fit the page now in front.
    connect(PageControl_ViretoGAS, &QTabWidget::currentChanged, this, [this](int index) {
        Page_Switched(index);
        Apply_Colors_Main_Window();
    });
    // The inner tabs of AutoCalibration change the hints alone; the window's page and its colours
    // stay as they are.
    connect(
        TabSheet_AutoCalibration->PageControl_ACB, &QTabWidget::currentChanged, this, [this] { Page_Changed_Hints(); });
    connect(
        TabSheet_Settings->Button_Setup_Port, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_Setup_PortClick);
    connect(TabSheet_About->Button_HEX_Loader, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_HEX_LoaderClick);
    connect(TabSheet_Configuration->Button_CFG_User_Password, &QPushButton::clicked, this,
        &TForm_ViretoGAS::Button_CFG_User_PasswordClick);
    connect(Button_IN_No_New, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_IN_No_NewClick);
    connect(TabSheet_General->Button_GEN_Inject_Set, &QPushButton::clicked, this,
        &TForm_ViretoGAS::Button_GEN_Inject_SetClick);
    connect(TabSheet_Errors->Button_ERR_Clear, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_ERR_ClearClick);
    connect(TabSheet_General->Button_GEN_Averaging_Petrol_Gas, &QPushButton::clicked, TabSheet_Settings,
        &Settings_Page::Button_GEN_Averaging_Petrol_GasClick);
    Connect_Bottom_Bar();

    // The gate hands the window every key of its controls that may be a command.
    Keys.Add_Window(this, [this](const QKeyEvent& key) { return FormKeyDown(key.key(), key.modifiers()); });
    Keys.Injectors_Owned = [this] { return Injectors_Owned(); };
    // Installed on the application, the filter sees the events of every object in the program, not
    // just this window's, so eventFilter must check whom an event belongs to. The destructor takes
    // it off again.
    qApp->installEventFilter(this);
    Use_Event_Timer(std::make_unique<QTimer_Event_Timer>());
    FormCreate();
    General = new ViretoGAS_General(*this);
}

// Connects the bar's buttons and fills the callbacks through which the bar asks about the pages.
// The callbacks read the controls when they are called, so the bar gets the present state and not
// the one at start-up.
void TForm_ViretoGAS::Connect_Bottom_Bar()
{
    connect(Button_WorkMode, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_WorkModeClick);
    connect(Button_Gas_Fors_All, &QPushButton::clicked, this, [this] { Button_Gas_Fors_AllClick(); });
    // The injector buttons share one handler and it is not told which was pressed. The lambda also
    // drops the checked flag that the clicked signal carries.
    for (QPushButton* button : Button_Gas_Fors)
        connect(button, &QPushButton::clicked, this, [this] { Button_Gas_Fors1Click(); });
    connect(Button_Select_ComPort, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_Select_ComPortClick);
    Install_Bar_Hints();
    // What the bar asks of the pages and the look.
    Simulator_On = [this] { return TabSheet_Settings->CheckBox_Sim->isChecked(); };
    Inject_Set_Down = [this] { return TabSheet_General->Button_GEN_Inject_Set->isChecked(); };
    Over_Skin = [this] { return Skin_Look_Active(); };
    Show_Hint = [this](const QString& hint) { TabSheet_Configuration->CFG_Show_Help(hint); };
}

// With a link, the controller is asked to step its mode and nothing is changed here. In the
// simulator the mode steps locally from petrol to automatic to gas and back to petrol; any other
// state is left alone.
void TForm_ViretoGAS::Button_WorkModeClick()
{
    if (Context.Link.Link_Connected)
        Set_Pending(Request_Code::Work_Mode_Step, Request_Cause::Control);
    if (!TabSheet_Settings->CheckBox_Sim->isChecked())
        return;
    // In the simulator the mode cycles here; the rebuilt packet carries its bits.
    Live_State& live = Context.Live;
    live.Shown_Work_State = 0;
    switch (live.Work_State) {
    case Work_State_Petrol:
        live.Work_State = Work_State_Automatic;
        break;
    case Work_State_Automatic:
        live.Work_State = Work_State_Gas;
        break;
    case Work_State_Gas:
        live.Work_State = Work_State_Petrol;
        break;
    default:
        break;
    }
    if (Windows && Windows->Form_Sim) {
        // QSlider::setValue with the value it already has emits nothing, so the signal is emitted
        // directly to run the slider's handlers, which rebuild the simulated packet with the new
        // mode.
        QSlider* vaporizer = Windows->Form_Sim->TrackBar_Sim_T_Vap;
        emit vaporizer->valueChanged(vaporizer->value());
    }
}

// Replaces the timer behind the delayed events. The queue is built on the timer, so the old queue
// goes before the old timer and the new one is made after the new timer. Events waiting in the old
// queue are not carried over.
void TForm_ViretoGAS::Use_Event_Timer(std::unique_ptr<Event_Timer> timer)
{
    Event_Queue.reset();
    Timer_Event = std::move(timer);
    Event_Queue = std::make_unique<Delayed_Event_Queue>(*this, *Timer_Event);
    // The Qt timer has to know the queue it serves, and that can be set only once the queue
    // exists. Another kind of Event_Timer is left for its supplier to drive.
    if (auto* qt_timer = dynamic_cast<QTimer_Event_Timer*>(Timer_Event.get()))
        qt_timer->Attach(*Event_Queue);
}

void TForm_ViretoGAS::Select_General_Page()
{
    PageControl_ViretoGAS->setCurrentWidget(TabSheet_General);
}

TForm_ViretoGAS::~TForm_ViretoGAS()
{
    // It reaches the window's pages while it goes.
    delete General;
    // Set to null so that code reached during the rest of the destruction, such as
    // Show_Disconnected_State, finds its test for General false instead of following a dangling
    // pointer.
    General = nullptr;
    // Taken off here, while the members that eventFilter reads still exist; they are destroyed as
    // soon as this body ends.
    qApp->removeEventFilter(this);
}

// Builds the start panel as a grid of one column and three rows. The picture spans all three; the
// buttons sit in the middle row and the tick box at the bottom of the last.
void TForm_ViretoGAS::Build_New_Car_Panel(QWidget* parent)
{
    Panel_New_Car = Named<QFrame>(parent, QStringLiteral("Panel_New_Car"));
    Panel_New_Car->setAutoFillBackground(true);
    Panel_New_Car->setFrameShape(QFrame::StyledPanel);
    // The picture fills the panel; the buttons and the box lie over it.
    auto* layout = new QGridLayout(Panel_New_Car);
    layout->setContentsMargins(0, 0, 0, 0);
    Image_New_Car = Named<QLabel>(Panel_New_Car, QStringLiteral("Image_New_Car"));
    Image_New_Car->setScaledContents(true);
    // With the Ignored policy the pixmap's own size does not count in the layout, so the picture
    // is scaled to the panel and does not force the window to its size.
    Image_New_Car->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(Image_New_Car, 0, 0, 3, 1);
    auto* buttons = new QHBoxLayout;
    Button_IN_New = Named<QPushButton>(Panel_New_Car, QStringLiteral("Button_IN_New"), tr("New car"));
    Button_IN_No_New = Named<QPushButton>(Panel_New_Car, QStringLiteral("Button_IN_No_New"), tr("Continue"));
    for (QPushButton* b : { Button_IN_New, Button_IN_No_New }) {
        QFont font = b->font();
        font.setPointSize(20);
        b->setFont(font);
        b->setFixedSize(350, 60);
    }
    buttons->addStretch();
    buttons->addWidget(Button_IN_New);
    buttons->addSpacing(30);
    buttons->addWidget(Button_IN_No_New);
    buttons->addStretch();
    // The outer rows get equal stretch, which keeps the row of buttons in the vertical middle at
    // whatever height the panel has.
    layout->setRowStretch(0, 1);
    layout->addLayout(buttons, 1, 0);
    layout->setRowStretch(2, 1);
    auto* tick = new QHBoxLayout;
    tick->setContentsMargins(5, 0, 0, 2);
    // The box has no text of its own because the label beside it carries the text. A click on the
    // label is passed on to the box by eventFilter.
    CheckBox_Show_New_Car = Named<QCheckBox>(Panel_New_Car, QStringLiteral("CheckBox_Show_New_Car"), QString());
    Label_IN_Panel = Named<QLabel>(Panel_New_Car, QStringLiteral("Label_IN_Panel"), tr("No more show"));
    tick->addWidget(CheckBox_Show_New_Car);
    tick->addSpacing(2);
    tick->addWidget(Label_IN_Panel);
    tick->addStretch();
    layout->addLayout(tick, 2, 0, Qt::AlignBottom);
    connect(CheckBox_Show_New_Car, &QCheckBox::clicked, this, &TForm_ViretoGAS::CheckBox_Show_New_CarClick);
    // A press on the label toggles the box.
    Label_IN_Panel->installEventFilter(this);
}

// Runs once from the constructor. It fills the start-up's callbacks, runs the start-up, then
// attaches what needs its results: car files, oscilloscope, window position and start page. The
// settings are used without a test from there on, so the start-up must have created them.
void TForm_ViretoGAS::FormCreate()
{
    resize(1024, 700);
    // Taken right after the opening size is set, so that Timer_ResizeTimer does not mistake that
    // size for a change by the user.
    Size_Remembered = size();
    Client_Size_Created = centralWidget()->size();

    Program_Start_Up start_up(Program_Variant::ViretoGAS);
    start_up.Base_Folder = QDir::currentPath();
    // Copies the window's position and page into the settings it is given. Restore_Window_Position
    // reads the position back at the next start.
    start_up.Capture_Window_State = [this](Settings_Class& s) {
        s.Position_Top = y();
        s.Position_Left = x();
        s.Page_Number = PageControl_ViretoGAS->currentIndex();
    };
    // Gives the pages their data and services once the configuration exists. It must have run
    // before Start_Up_Program returns, because the code after that call uses Configuration_View
    // and the attached Configuration page.
    start_up.Configuration_Created = [this] {
        auto services = std::make_unique<Configuration_Page_Services_2D>(*this);
        // The raw pointer is taken before the services move into the page. The page owns them, so
        // Configuration_View is valid only as long as the page keeps these services.
        Configuration_View = services.get();
        TabSheet_Configuration->Attach(*Context.Configuration, std::move(services));
        TabSheet_Calibration->Attach(Context.Calibration.Map, std::make_unique<Calibration_Page_Services_2D>(*this));
        Attach_AutoCalibration(*this);
        Grid_Editor
            = new RPM_Grid_Editor(Context.Calibration.Grid, std::make_unique<RPM_Grid_Editor_Services_2D>(*this),
                TabSheet_Configuration->Control(QStringLiteral("Panel_CFG_Depend")));
        connect(this, &TForm_ViretoGAS::RPM_Grid_Data_Changed, Grid_Editor, &RPM_Grid_Editor::RPM_Grid_Refresh);
        // The language file is opened once around the whole run of texts and must be closed again
        // afterwards.
        Context.Language->Language().Open_Language();
        TabSheet_Configuration->Apply_Language();
        Context.Language->Language().Close_Language();
        const Settings_Class& settings = *Context.Settings;
        // setChecked does not emit clicked, so restoring the saved state does not run the button's
        // click handler as a press would.
        TabSheet_General->Button_GEN_Averaging_Petrol_Gas->setChecked(settings.GEN_Averaging);
        TabSheet_Settings->Attach(*Context.Settings);
        Lambda_Plots_Reset();
    };
    start_up.Display = this;
    start_up.Timer = this;
    Start_Up_Program(Context, start_up);
    Take_Program_Title();

    TabSheet_Configuration->Show_Pult_Name(Context.Paths.Program_Name);
    // The hooks get their view before they are handed to the car-file operations on the next
    // statement, so no operation starts without one.
    Context.Car_File_Hooks->View = Configuration_View;
    TabSheet_Configuration->Attach_Car_Files(
        std::make_unique<Car_File_Class_Operations>(*Context.Car_File, *Context.Car_File_Hooks));
    TabSheet_Configuration->Editor().CFG_Show();
    Attach_Oscilloscope(*this);

    const Settings_Class& settings = *Context.Settings;
    // Brings the controls to the state without a link, since no link callback has set them yet.
    // General does not exist at this point and is skipped by the test inside.
    Show_Disconnected_State();
    // The placing comes before the start panel opens, because Show_New_Car_Panel then makes the
    // window small and centres it.
    Restore_Window_Position();
    Select_Start_Page();
    TabSheet_Errors->Label_ERR_CPU_Freq_MHz->setText(QStringLiteral("0"));
    TabSheet_Errors->Label_ERR_Quartz_Freq_Err->setVisible(false);
    // "No more show" unticked: the start panel opens.
    if (!settings.Show_New_Car)
        Show_New_Car_Panel();

    // This starting value has bit 0x80 set, the bit GEN_Inject_Set_Mode reads as a running engine.
    Context.Status_Ring->Last_Status = 0xC0;
    TabSheet_AutoCalibration->ACB_Page_Init();
    Page_Changed_Hints();
}

namespace
{

// The Oscilloscope page on the program: its settings, the dialogs, the message window and the current data.
void Attach_Oscilloscope(TForm_ViretoGAS& window)
{
    // The callbacks below keep a reference to the context and to the window, so both must outlive
    // the oscilloscope page that stores them.
    Program_Context& context = window.Context;
    Oscilloscope_Seams seams;
    // Until the language and its colour table exist, items are drawn in black.
    seams.Colour = [&context](int item) {
        return context.Language ? Colour_To_QColor(context.Language->Colors().Get_Color_Item(item)) : QColor(Qt::black);
    };
    seams.Text = [&context](const QString& key, const QString& english) {
        // A missing text can come back empty or as the key itself; both cases fall back to the
        // English text the caller supplied.
        const QString text = context.Lang_Text(key);
        return text.isEmpty() || text == key ? english : text;
    };
    // The file dialogs are added before the seams are moved into the page, which leaves the local
    // object without its contents.
    OSC_Set_File_Dialogs(seams, &window);
    // Kind 4 shows the sentence itself; kind 7 would look it up as a language key and show nothing.
    seams.Report = [&context](const QString& text) { context.Show_Message(4, text, 255); };
    seams.Lambda_Type = [&context] { return context.Configuration ? context.Configuration->Liambda_Type : QString(); };
    seams.Show_Test_Drive = [&window] {
        if (window.Windows && window.Windows->Form_QG_Drive) {
            window.Windows->Form_QG_Drive->show();
            window.Windows->Form_QG_Drive->raise();
        }
    };
    Oscilloscope_Page* page = window.TabSheet_Oscilloscope;
    page->OSC_Attach(*context.Settings, std::move(seams));
    // The two hooks are stored inside the settings object they point to, so the plain pointer
    // remains good for as long as the hooks are in place.
    Settings_Class* settings = context.Settings.get();
    settings->Hooks.OSC_Save_Settings = [settings](Key_File&) { OSC_Save_Settings(*settings); };
    settings->Hooks.Save_Font_Keys = [settings](Key_File& file) { Save_Font_Keys(*settings, file); };
    // The page is given as the connection's context object, so Qt drops the connection when the
    // page is destroyed and the lambda cannot run with a dead page.
    QObject::connect(&window, &TForm_ViretoGAS::Live_Data_Refreshed, page, [&context, page] {
        // The values are passed by position, so their order has to match the list that
        // OSC_Current_Data takes. The last argument tells the page whether the temperatures are
        // known.
        const Live_State& live = context.Live;
        page->OSC_Current_Data(
            { live.Engine_Speed, live.Average_Gas_Time_10, live.Average_Petrol_Time_10, live.Vaporizer_Temperature,
                live.Gas_Temperature, live.Pressure_Difference, live.Manifold_Pressure, live.Lambda_Input },
            live.Temperatures_Known);
    });
}

} // namespace

// The work for the first showing. Qt sends a show event at each showing, including the one
// Set_Window_Flags_Kept_Visible causes, so Shown_Once keeps the skin start and the indicator
// windows from being repeated.
void TForm_ViretoGAS::FormShow()
{
    if (Shown_Once)
        return;
    Shown_Once = true;
    Show_Main_Caption();
    // The group captions are refreshed at once only when the skin is off or no settings exist.
    if (!Context.Settings || !Context.Settings->Skin_On)
        Refresh_Group_Captions();
    Queue_Event(Delayed_Event_Queue::Skin_Start, 500);
    // The indicator windows open where they were, above the window.
    if (General)
        General->Indicators().ICO_Load_Settings_File();
}

// With access false the pages and Button_Input are disabled as a whole. Setting the tab from code
// still works on a disabled tab widget, which is how F1 can show the General page.
void TForm_ViretoGAS::Apply_PSW_Lock(bool access)
{
    PageControl_ViretoGAS->setEnabled(access);
    Button_Input->setEnabled(access);
    Show_Main_Caption();
}

// Without a link owner or a session there is no lock to ask, and the answer is false. The cast is
// there because Lock() is called from a const method; the lock is only asked for its state.
bool TForm_ViretoGAS::PSW_Locked() const
{
    if (!Context.Link_Owner)
        return false;
    const Link_Session* session = Context.Link_Owner->Session();
    return session && const_cast<Link_Session*>(session)->Lock().Locked();
}

void TForm_ViretoGAS::FormActivate()
{
    if (!Windows)
        return;
    Main_Window_Activated(Context, *Windows);
    // "Close, if another window is active": going back to the main window closes the mini window.
    if (TForm_MiniCFG* mini = Windows->Form_MiniCFG; mini && mini->MiniCFG_Shown && mini->CheckBox_MiniCFG->isChecked())
        mini->close();
}

// Called from closeEvent once the closing is certain. It undoes what a connection left behind,
// such as the simulator box that Show_Connected_State disables.
void TForm_ViretoGAS::FormClose()
{
    if (Windows && Windows->Form_MiniCFG)
        Windows->Form_MiniCFG->close();
    TabSheet_Settings->CheckBox_Sim->setEnabled(true);
    if (Context.Sound)
        Context.Sound->Link_Changed(false);
}

// The steps that end the program's work: link, oscilloscope, settings, loader. The key command
// Shut_Down_Steps runs them too, without closing the window here. The link control must exist, as
// it is used without a test.
void TForm_ViretoGAS::FormDestroy()
{
    Link_Control& link = *Context.Link_Control_Ptr();
    // The timers stop before the port is closed, so none of them fires on a port that has gone.
    link.Stop_Link_Timers();
    if (link.Port_Is_Open())
        link.Close_Port();

    TabSheet_Oscilloscope->OSC_Exit();
    // A failed write does not stop the remaining steps. The error goes to the log and, with the
    // file's path, into a note that is left behind.
    if (Context.Settings && !Context.Settings->Settings_Exit_Write()) {
        qWarning("Settings not written: %s", qUtf8Printable(Context.Settings->Settings_Error));
        Leave_Unsaved_Settings_Note(Context.Settings->Settings_File_Path(), Context.Settings->Settings_Error);
    }

    // The updater may have left a new loader while the old one ran.
    QString error;
    if (Replace_Loader_Program(Context.Paths.Install_Folder, &error) == Loader_Replace_Result::Failed)
        qWarning("Loader not replaced: %s", qUtf8Printable(error));
}

// For a maximised start only Start_Maximised is recorded and the saved position is not used. The
// maximising itself happens in Show_Placed or, when the start panel was open, in
// Hide_New_Car_Panel.
void TForm_ViretoGAS::Restore_Window_Position()
{
    const Settings_Class& settings = *Context.Settings;
    Start_Maximised = settings.Full_Screen;
    if (Start_Maximised)
        return;
    // The rectangle stays invalid without a primary screen, and Clamp_Window_Position then returns
    // the saved position unchanged.
    QRect screen;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    move(Clamp_Window_Position(QPoint(settings.Position_Left, settings.Position_Top), frameGeometry().size(), screen));
}

void TForm_ViretoGAS::Show_Placed()
{
    // The start panel keeps its small window; the maximised one follows when the panel goes.
    if (Start_Maximised && !New_Car_Shown)
        Show_Maximised();
    else
        show();
}

// Switches the controls that need a controller. The pointers in the list are used without a test,
// so every page must have been built.
void TForm_ViretoGAS::Enable_Link_Buttons(bool enable)
{
    const std::initializer_list<QWidget*> controls = {
        TabSheet_Calibration->CheckBox_CLB_Idling,
        TabSheet_Calibration->Label_CLB_Idling,
        Button_WorkMode,
        TabSheet_Configuration->Button_CFG_Receiv,
        TabSheet_Configuration->Button_CFG_Transmitt,
        TabSheet_Calibration->Button_CLB_Receiv,
        TabSheet_Calibration->Button_CLB_Transmitt,
        TabSheet_AutoCalibration->Button_ACB_StartStop,
        TabSheet_AutoCalibration->Button_ACB_Test_Transmitt,
        TabSheet_AutoCalibration->Button_ACB_Test_Receiv,
        TabSheet_Errors->Button_ERR_Clear,
    };
    for (QWidget* w : controls)
        w->setEnabled(enable);
    // The password button is only ever disabled here; a new connection alone does not enable it.
    if (!enable)
        TabSheet_Configuration->Button_CFG_User_Password->setEnabled(false);
    Enable_Injector_Buttons(enable);
}

// Applies the state of the injector-set button to the whole window: while it is down only the
// General tab can be reached and the injector buttons work. It has to run once per press, since a
// second run while down would remember Button_Input as disabled.
void TForm_ViretoGAS::GEN_Inject_Set_Mode()
{
    // The state goes into the link's controls first, so that the request
    // Button_GEN_Inject_SetClick sends afterwards carries it.
    const bool down = TabSheet_General->Button_GEN_Inject_Set->isChecked();
    if (Context.Link_Owner)
        Context.Link_Owner->Controls().Inject_Set_Down = down;
    TabSheet_General->GEN_Inject_Set_Mode(Text_Of(QStringLiteral("Panel_GEN_Inject_Set")));
    // The General tab is brought to the front before the others are disabled. Disabling the
    // current tab would make Qt choose another one by itself.
    if (down)
        PageControl_ViretoGAS->setCurrentWidget(TabSheet_General);
    for (int i = 0; i < PageControl_ViretoGAS->count(); ++i)
        if (PageControl_ViretoGAS->widget(i) != TabSheet_General)
            PageControl_ViretoGAS->setTabEnabled(i, !down);
    Button_WorkMode->setEnabled(!down && Context.Link.Link_Connected);
    if (down) {
        // Button_Input may already have been disabled for another reason. Its state is kept here
        // and put back when the mode ends, rather than being enabled blindly.
        Input_Enabled_Before_Inject_Set = Button_Input->isEnabled();
        Button_Input->setEnabled(false);
    } else {
        Button_Input->setEnabled(Input_Enabled_Before_Inject_Set);
    }
    if (down) {
        Enable_Injector_Buttons(true);
        return;
    }
    // On leaving the mode the injector buttons are released first; whether they also become
    // disabled depends on the engine bit below. Without a status ring they are disabled.
    Set_Injector_Buttons_Down(false);
    // The buttons stay usable while the controller reports the engine running.
    if (!(Context.Status_Ring && (Context.Status_Ring->Last_Status & 0x80)))
        Enable_Injector_Buttons(false);
}

void TForm_ViretoGAS::Button_GEN_Inject_SetClick()
{
    // The mode is set before the request, because the request takes the injector-set flag along.
    GEN_Inject_Set_Mode();
    if (Context.Link_Owner && Context.Link.Link_Connected)
        Context.Request_Exchange(Request_Code::Petrol, Request_Cause::Control); // with the injector-set flag
}

void TForm_ViretoGAS::Button_ERR_ClearClick()
{
    if (!Context.Link_Owner)
        return;
    // The controller is asked only when connected, but the rebuild of the error memo is requested
    // from the session in either case.
    if (Context.Link.Link_Connected)
        Context.Request_Exchange(Request_Code::Clear_Errors, Request_Cause::Control);
    if (Link_Session* session = Context.Link_Owner->Session())
        session->Reactions().Request_Memo_Rebuild();
}

void TForm_ViretoGAS::Button_Setup_PortClick()
{
    if (!Context.Link_Owner)
        return;
    // The dialog receives the current port and writes the chosen one into the same variable. When
    // it returns false, neither the field nor the link is touched.
    QString port = Context.Settings->Port();
    if (!Choose_Port_Setup(Context.Link_Owner->Com_Port(), port, this))
        return;
    TabSheet_Settings->Edit_Port_Name->setText(port);
    // The link keeps the chosen port as the setting (in the settings file too) and opens it.
    Context.Link_Control_Ptr()->Use_Port(port);
}

void TForm_ViretoGAS::Button_HEX_LoaderClick()
{
    if (Context.Link_Owner && Context.Link_Owner->Firmware())
        Context.Link_Owner->Firmware()->Loader().Button_HEX_LoaderClick();
}

void TForm_ViretoGAS::Button_Select_ComPortClick()
{
    Context.Link_Control_Ptr()->Start_Port_Search();
}

void TForm_ViretoGAS::Button_CFG_User_PasswordClick()
{
    if (Windows && Windows->Form_PSW)
        Windows->Form_PSW->Show_PSW(false);
}

// Runs after resizeEvent has started the timer. Each resize restarts its 10 ms, so during a drag
// the Full Screen tick and the remembered size follow once the movement pauses.
void TForm_ViretoGAS::Timer_ResizeTimer()
{
    if (size() == Size_Remembered)
        return;
    Timer_Resize.stop();
    TabSheet_Settings->CheckBox_Full_Screen->setChecked(isMaximized());
    Size_Remembered = size();
}

namespace
{

// The start panel's picture: an edition of another name shows its own logo from the language folder; ours is
// drawn.
QPixmap New_Car_Picture(const Program_Paths& paths)
{
    if (paths.Is_Other_Edition()) {
        QPixmap logo;
        // A file that is not found becomes an empty name and ends at the plain panel below, just
        // like a picture that fails to load.
        const QString file = Find_File_No_Case(paths.Language_Folder, paths.Program_Name + QStringLiteral("_logo.jpg"))
                                 .value_or(QString());
        if (!file.isEmpty() && logo.load(file))
            return logo;
        // Without its logo an edition shows a plain panel rather than another product's picture.
        QPixmap plain(800, 200);
        plain.fill(QColor(0xF0, 0xF0, 0xF0));
        return plain;
    }
    // A new QPixmap has undefined contents, so the gradient has to cover the whole rectangle
    // before the name is drawn. The size matches the 800 x 200 window of the start panel.
    QPixmap picture(800, 200);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0x1E, 0x5A, 0x96));
    sky.setColorAt(1, QColor(0xD8, 0xE8, 0xF4));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 6, 800, 50), Qt::AlignCenter, paths.Program_Name);
    return picture;
}

} // namespace

// Turns the main window into the small start window and opens the panel over the disabled pages.
// Hide_New_Car_Panel reverses this from the size and flags kept here.
void TForm_ViretoGAS::Show_New_Car_Panel()
{
    // Kept only on the first call. A second call while the panel is open, for example to renew its
    // text, would otherwise save the small size and the reduced flags as the ones to return to.
    if (!New_Car_Shown) {
        Size_Before_New_Car = size();
        Flags_Before_New_Car = windowFlags();
    }
    // Set before the resize further down, since resizeEvent tests it. Otherwise the timer would
    // start and take the small window for a size the user chose.
    New_Car_Shown = true;
    Label_IN_Panel->setText(Text_Of(QStringLiteral("CheckBox_New_Car")));
    // The label beside the box carries the text; the box has none of its own.
    CheckBox_Show_New_Car->setText(QString());
    // The setting's sense is reversed from its name: true means the box "No more show" is ticked
    // and the panel does not open at the start.
    CheckBox_Show_New_Car->setChecked(Context.Settings && Context.Settings->Show_New_Car);
    Image_New_Car->setPixmap(New_Car_Picture(Context.Paths));
    Timer_Resize.stop();
    Panel_New_Car->show();
    Panel_New_Car->raise();
    Panel_ViretoGAS->setEnabled(false);
    // A small window of its own, 800 x 200 in the middle of the screen, that cannot be maximised; the pages
    // underneath must not hold it at their size.
    Panel_ViretoGAS->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The maximise button's hint is left out of the list, which is what keeps the window from
    // being maximised by its title bar.
    Set_Window_Flags_Kept_Visible(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Both layouts are recalculated now, because the resize would otherwise still be held to the
    // minimum size that the pages asked for before their policy changed.
    centralWidget()->layout()->activate();
    layout()->activate();
    if (isMaximized())
        showNormal();
    resize(800, 200);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

// May be called whether or not the panel is open. If it was not, the method stops before the
// restoring part, since the saved size and flags need not hold anything useful.
void TForm_ViretoGAS::Hide_New_Car_Panel()
{
    const bool was_shown = New_Car_Shown;
    New_Car_Shown = false;
    Panel_New_Car->hide();
    Panel_ViretoGAS->setEnabled(true);
    if (!was_shown)
        return;
    Panel_ViretoGAS->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The flags come back before the size because changing them hides and shows the window again.
    // The layouts then take up the pages' minimum sizes before the old size is applied.
    Set_Window_Flags_Kept_Visible(Flags_Before_New_Car);
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(Size_Before_New_Car);
    // A hidden window is left to Show_Placed, which now finds New_Car_Shown false and maximises
    // it.
    if (Start_Maximised && isVisible())
        Show_Maximised();
}

void TForm_ViretoGAS::Show_Maximised()
{
    // Where no window manager maximises (a bare X server, a kiosk session) the window still takes the screen's
    // free area; a window manager then maximises it as usual.
    if (const QScreen* where = screen())
        setGeometry(where->availableGeometry());
    showMaximized();
}

void TForm_ViretoGAS::Set_Window_Flags_Kept_Visible(Qt::WindowFlags flags)
{
    // Equal flags return early and spare the window the hiding and showing that setWindowFlags
    // causes.
    if (windowFlags() == flags)
        return;
    // New flags hide a shown window; it comes back where it was.
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

void TForm_ViretoGAS::CheckBox_Show_New_CarClick()
{
    if (!Context.Settings)
        return;
    // Connected to clicked, so it runs for a press by the user, directly or through the label, and
    // not for the setChecked in Show_New_Car_Panel.
    Context.Settings->Show_New_Car = CheckBox_Show_New_Car->isChecked();
    // Written at once: the choice holds even when the program is closed without saving the settings.
    if (!Context.Settings->Settings_Set_Key("Show_New_Car", Context.Settings->Show_New_Car ? "True" : "False"))
        Context.Show_Message(4, Context.Settings->Settings_Error, 0x0000FF);
}

void TForm_ViretoGAS::Button_IN_No_NewClick()
{
    // Goes first because it reads Start_Maximised from the settings, and Hide_New_Car_Panel uses
    // that value to decide whether to maximise.
    Restore_Window_Position();
    Select_Start_Page();
    Hide_New_Car_Panel();
}

void TForm_ViretoGAS::Post_Start_Step()
{
    const Program_Paths& paths = Context.Paths;
    const QString icon_file = paths.Base_Folder + QLatin1Char('/') + paths.Program_Name + QStringLiteral(".ico");
    // Another edition may bring its own icon, named after the program, in the base folder. If the
    // file is absent or cannot be read as an icon, the present icon stays.
    if (paths.Is_Other_Edition() && QFile::exists(icon_file)) {
        const QIcon icon(icon_file);
        if (!icon.isNull()) {
            QApplication::setWindowIcon(icon);
            setWindowIcon(icon);
            // The open icon is also set on the dialogs that exist; the list may hold null
            // pointers, which the loop passes over.
            if (const ViretoGAS_Windows* w = Windows) {
                const std::initializer_list<QWidget*> dialogs = { w->Form_DTB, w->Form_History, w->Form_Inject_Detect,
                    w->Form_Loader, w->Form_RPM, w->Form_RPM_Scaler, w->Form_Sim, w->Form_QG_Drive, w->Form_QG_Error,
                    w->Form_QG_Input, w->Form_Port, w->Form_PSW };
                for (QWidget* dialog : dialogs)
                    if (dialog)
                        dialog->setWindowIcon(icon);
            }
        }
    }

    if (Windows && Windows->Form_Color)
        Windows->Form_Color->Selected_Color_Item = 0;
    Apply_Colors_Main_Window();

    const Settings_Class& settings = *Context.Settings;
    // A busy port (a second program holds it) is tried again every second until the first lets go.
    Program_Shell::Open_Configured_Port(*Context.Link_Control_Ptr(), settings, Configured_Port_Rules {});

    if (settings.UpDate)
        Start_Updater(Context.Install_Folder, paths.Program_Name, paths.Product_Name, *Context.Starter);
    if (Context.Sound)
        Context.Sound->Play_Welcome();
}

// Returns true when the key has been dealt with and false when it is left to others. The order of
// the tests counts: the grid's own keys first, then the lookup by page and start panel, then the
// panel's limits, then the lock.
bool TForm_ViretoGAS::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The key gate has let the key through: no field, list, dialog or editing shortcut keeps it.
    // The RPM-dependence grid keeps the keys from its first edit until it is hidden.
    if (Grid_Editor && Grid_Editor->RPM_Grid_Has_Keys())
        return false;
    // The same key can mean different things by page, by keypad and while the start panel is open,
    // so all three go into the lookup.
    Key_Situation situation;
    situation.Page = PageControl_ViretoGAS->currentIndex();
    situation.Keypad = modifiers.testFlag(Qt::KeypadModifier);
    situation.New_Car_Panel_Shown = New_Car_Shown;
    const Key_Action action = Find_Key_Command(key, situation);
    if (action.Command == Key_Command::None)
        return false;
    // The start panel hides the pages and the injector buttons: only its own keys act ("Continue" by T, and by C
    // while injector button 3 is disabled).
    if (New_Car_Shown && Panel_New_Car->isVisible() && action.Command != Key_Command::New_Car_Continue
        && !(action.Command == Key_Command::Press_Injector && action.Number == 3 && !Button_Gas_Fors[2]->isEnabled()))
        return false;
    // A locked controller keeps its pages: their keys do nothing (F1 still shows the General page).
    if (PSW_Locked()) {
        using K = Key_Command;
        // The listed page commands return true without running, so the key counts as handled
        // although nothing happens. Show_Page with number 0 breaks out and runs; number 3, for
        // instance, falls through to the return.
        switch (action.Command) {
        case K::Show_Page:
            if (action.Number == 0)
                break;
            [[fallthrough]];
        case K::Page_Default:
        case K::Page_Load:
        case K::Page_Save:
        case K::Page_Receive:
        case K::Page_Transmit:
            return true;
        default:
            break;
        }
    }
    Run_Key_Action(action);
    return true;
}

// The Calibration page reads the map keys by these values.
static_assert(int(Key_Command::CLB_Release_Point) == int(Calibration_Map_Key::Release));
static_assert(int(Key_Command::CLB_Move_Point) == int(Calibration_Map_Key::Move));
static_assert(int(Key_Command::CLB_Select_Point) == int(Calibration_Map_Key::Select));
static_assert(int(Key_Command::CLB_Select_Point_Keypad) == int(Calibration_Map_Key::Select_Keypad));
static_assert(int(Key_Command::CLB_Digit_Left_Click) == int(Calibration_Map_Key::Left_Click));
static_assert(int(Key_Command::CLB_Hold_P) == int(Calibration_Map_Key::Hold_P));

void TForm_ViretoGAS::FormKeyUp(int key)
{
    // P_Held is set by the command CLB_Hold_P, so a release of P that did not follow that command
    // sends nothing. Clearing it first also makes a second report of the same release harmless.
    if (key == Qt::Key_P && P_Held) {
        P_Held = false;
        emit TabSheet_Calibration->Map_Key(int(Key_Command::CLB_Hold_P), 1);
    }
}

// A key does no more than the mouse could: a disabled button is not pressed.
void TForm_ViretoGAS::Press_Button(QPushButton* button)
{
    if (button->isEnabled())
        button->click();
}

// Carries out a command either directly or by naming a button in target, which is pressed after
// the switch. Key_Command_Run is emitted at the end even when no button was found or the button
// was disabled; only the command None leaves without it.
void TForm_ViretoGAS::Run_Key_Action(const Key_Action& action)
{
    using K = Key_Command;
    Last_Action = action;
    const int page = PageControl_ViretoGAS->currentIndex();
    // Picks the button that a shared key means on the page in front. On any other page the result
    // is null and the key presses nothing.
    auto by_page = [&](QPushButton* cfg, QPushButton* clb, QPushButton* ini) -> QPushButton* {
        if (page == Main_Page::Configuration)
            return cfg;
        if (page == Main_Page::Calibration)
            return clb;
        if (page == Main_Page::Settings)
            return ini;
        return nullptr;
    };
    QPushButton* target = nullptr;
    switch (action.Command) {
    case K::None:
        return;
    case K::Show_Page:
        PageControl_ViretoGAS->setCurrentIndex(action.Number);
        break;
    case K::Shut_Down_Steps:
        FormDestroy();
        break;
    case K::Press_Injector_All:
        target = Button_Gas_Fors_All;
        break;
    case K::Press_Injector:
        // Key C shares this command with injector button 3. While that button is disabled, the key
        // continues from the start panel if it is open and otherwise does nothing.
        if (action.Number == 3 && !Button_Gas_Fors[2]->isEnabled()) {
            if (New_Car_Shown)
                Button_IN_No_NewClick();
            break;
        }
        // Injectors are numbered from 1 and the array from 0, so number 3 is element 2. The number
        // must come from the key table within that range, as it is not checked here.
        target = Button_Gas_Fors[action.Number - 1];
        break;
    case K::New_Car_Continue:
        Button_IN_No_NewClick();
        break;
    case K::Page_Default:
        target = by_page(TabSheet_Configuration->Button_CFG_Default, TabSheet_Calibration->Button_CLB_Default,
            TabSheet_Settings->Button_INI_Default);
        break;
    case K::Page_Load:
        target = by_page(TabSheet_Configuration->Button_CFG_Load, TabSheet_Calibration->Button_CLB_Load,
            TabSheet_Settings->Button_INI_Load);
        break;
    case K::Page_Save:
        target = by_page(TabSheet_Configuration->Button_CFG_Save, TabSheet_Calibration->Button_CLB_Save,
            TabSheet_Settings->Button_INI_Save);
        break;
    case K::Page_Receive:
        target = by_page(TabSheet_Configuration->Button_CFG_Receiv, TabSheet_Calibration->Button_CLB_Receiv, nullptr);
        break;
    case K::Page_Transmit:
        target = by_page(
            TabSheet_Configuration->Button_CFG_Transmitt, TabSheet_Calibration->Button_CLB_Transmitt, nullptr);
        break;
    case K::Page_Toggle_Start:
        target = page == Main_Page::Oscilloscope ? TabSheet_Oscilloscope->Button_OSC_StartStop
                                                 : TabSheet_AutoCalibration->Button_ACB_StartStop;
        break;
    case K::Toggle_Maximised:
        // The start panel has a fixed small window, so the key must not maximise it.
        if (!New_Car_Shown) {
            if (isMaximized())
                showNormal();
            else
                showMaximized();
        }
        break;
    case K::Open_Help:
        Open_Help_Document();
        break;
    case K::Wiring_Diagram:
        target = TabSheet_About->Button_About_Diagram;
        break;
    case K::Work_Mode:
        target = Button_WorkMode;
        break;
    case K::CFG_Options_Previous:
        TabSheet_Configuration->Select_Options_Step(-1);
        break;
    case K::CFG_Options_Next:
        TabSheet_Configuration->Select_Options_Step(1);
        break;
    case K::CLB_Hold_P:
        // The flag is noted so that FormKeyUp can report the end of the hold; then the press goes
        // out through the same signal as the other map keys.
        P_Held = true;
        [[fallthrough]];
    case K::CLB_Release_Point:
    case K::CLB_Move_Point:
    case K::CLB_Select_Point:
    case K::CLB_Select_Point_Keypad:
    case K::CLB_Digit_Left_Click:
        // The command travels as a plain integer, which works because the static_asserts above tie
        // these values to those of Calibration_Map_Key.
        emit TabSheet_Calibration->Map_Key(int(action.Command), action.Number);
        break;
    }
    if (target)
        Press_Button(target);
    emit Key_Command_Run(action);
}

// As the filter is on the application, it is called for all objects. Events it does not use must
// go on with false or through the base class, or other windows would lose them.
bool TForm_ViretoGAS::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Key presses reach the window through its key gate; the release of a held key ends what it held.
    if (type == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Only releases within this window count. A held key makes repeated release events, and
        // without the auto-repeat test the first of them would end the hold while the key is still
        // down.
        if (widget && widget->window() == this && !key->isAutoRepeat())
            FormKeyUp(key->key());
        // The control still receives the release. If it ignores it, Qt offers it to the parents
        // and this filter sees it again, which P_Held in FormKeyUp absorbs.
        return false;
    }
    // The application's filters run before the label's own, and true ends the delivery, so one
    // press toggles the box once although the filter is installed in both places.
    if (watched == Label_IN_Panel && type == QEvent::MouseButtonRelease) {
        CheckBox_Show_New_Car->click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_ViretoGAS::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TForm_ViretoGAS::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses the activation; only the
    // gain is wanted.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Three questions can refuse the closing: a running RPM adjustment, a running autocalibration and
// unsent changes. FormClose comes after all of them, so a refused close leaves the mini window,
// the simulator box and the link sound as they were.
void TForm_ViretoGAS::closeEvent(QCloseEvent* event)
{
    if (Windows && !Close_Allowed_During_RPM_Adjustment(Context, *Windows)) {
        event->ignore();
        return;
    }
    if (!Close_Allowed_During_AutoCalibration(*this)) {
        event->ignore();
        return;
    }
    // Changes the fitter made that neither the controller nor a car file holds are not lost without a word.
    if (Context.Car_File && TabSheet_Configuration) {
        Unsent_Edits_Close ask = Unsent_Edits_Close_Of(
            *TabSheet_Configuration, Context.Link.Link_Connected, QStringLiteral("the program"));
        // Tells the question when the window has to go because of Closing_For_Sibling; it must be
        // set before the question is asked.
        ask.Must_Close = Closing_For_Sibling;
        if (!Close_With_Unsent_Edits(this, *Context.Car_File, ask)) {
            event->ignore();
            return;
        }
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm_ViretoGAS::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // While the start panel is open its sizes are not the user's, so the timer that records them
    // stays off.
    if (!New_Car_Shown)
        Timer_Resize.start();
}

// ---- The link's view of the window ----

void TForm_ViretoGAS::Show_Connected_State()
{
    Enable_Link_Buttons(true);
    // A real link and the simulator exclude each other. The simulator's window is closed and its
    // box locked until Show_Disconnected_State or FormClose enables it again.
    if (Windows && Windows->Form_Sim)
        Windows->Form_Sim->close();
    TabSheet_Settings->CheckBox_Sim->setEnabled(false);
    if (Context.Sound)
        Context.Sound->Link_Changed(true);
    // The protocol panel and the port-search button take turns: one is shown with a link, the
    // other without.
    Panel_ProtokolStatus->setVisible(true);
    Button_Select_ComPort->setVisible(false);
}

// Brings the window back to the state without a link. It also runs once from FormCreate, before
// any link has existed, so it must not rely on an earlier Show_Connected_State.
void TForm_ViretoGAS::Show_Disconnected_State()
{
    if (Windows && Windows->Form_QG_Input)
        Windows->Form_QG_Input->Wizard_Link_Reset();
    // A transfer may have been cut off, so its gauge is hidden and Button_Input is shown again, as
    // after a failed transfer.
    Gauge_Transmit->setVisible(false);
    Button_Input->setVisible(true);
    TabSheet_Errors->Label_ERR_CPU_Freq_MHz->setText(QStringLiteral("0"));
    TabSheet_Errors->Label_ERR_Quartz_Freq_Err->setVisible(false);
    Enable_Link_Buttons(false);
    TabSheet_AutoCalibration->Link_Lost();
    Panel_ProtokolStatus->setVisible(false);
    Button_Select_ComPort->setVisible(true);
    if (Windows && Windows->Form_MiniCFG)
        Windows->Form_MiniCFG->close();
    if (General)
        General->Blinkers().Stop_Averaging_Blink();
    TabSheet_Settings->CheckBox_Sim->setEnabled(true);
    if (Context.Sound)
        Context.Sound->Link_Changed(false);
}

void TForm_ViretoGAS::Show_Port_Status(const QString&, int)
{
    // The port field is drawn with the rest of the status line (Show_Link_Status).
}

namespace
{
// The loader window while the loader owns the link (it then shows the link quality); else nullptr.
TForm_Loader* Loader_Owning_Link(const Program_Context& context, const ViretoGAS_Windows* windows)
{
    const bool owns
        = context.Link_Owner && context.Link_Owner->Firmware() && context.Link_Owner->Firmware()->Loader().Owns_Link();
    // A null window list gives null as well, and the callers then use the main window's own label.
    return owns && windows ? windows->Form_Loader : nullptr;
}
} // namespace

void TForm_ViretoGAS::Show_Link_Quality(int percent, int colour_item)
{
    // While the loader owns the link its window shows the quality.
    if (TForm_Loader* loader = Loader_Owning_Link(Context, Windows)) {
        loader->Show_Loader_Link_Quality(percent, colour_item);
        return;
    }
    Label_ConnectStatus_PerCent->setText(QString::number(percent) + QLatin1Char('%'));
    Colour_Label(Label_ConnectStatus_PerCent, colour_item);
}

void TForm_ViretoGAS::Stop_Link_Quality_Display()
{
    if (TForm_Loader* loader = Loader_Owning_Link(Context, Windows))
        loader->Stop_Loader_Link_Quality();
    // The label takes the colour of the link's present state, even while the loader owns the link.
    // The figure is set to 0% only when disconnected; otherwise the last one stays.
    Colour_Label(Label_ConnectStatus_PerCent, Connect_Status_Item);
    if (Connect_Status_Item == Colour_Disconnected)
        Label_ConnectStatus_PerCent->setText(QStringLiteral("0%"));
}

void TForm_ViretoGAS::Show_Link_Message(const QString& key)
{
    // A failed transfer: the message window's language-text error in red.
    if (Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(7, key, 255);
}

void TForm_ViretoGAS::Show_Write_Given_Up(const QString& key, const QString& what)
{
    // The text as it stands (type 4): the key's message with what was not written, in red.
    if (Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(
            4, Write_Given_Up_Text(key, what, [this](const QString& k) { return Context.Lang_Text(k); }), 255);
}

void TForm_ViretoGAS::Show_Transfer_Failed()
{
    // The progress gauge gives way to Button_Input first; then a running detection and the wizard
    // are told, each only if its window exists.
    Gauge_Transmit->setVisible(false);
    Button_Input->setVisible(true);
    if (Windows)
        Link_Lost_During_Detection(Context, *Windows);
    if (Windows && Windows->Form_QG_Input)
        Windows->Form_QG_Input->Wizard_Transfer_Failed();
}

void TForm_ViretoGAS::Refresh_Live_Displays()
{
    if (General)
        General->Refresh_Displays();
    if (Windows)
        Tick_RPM_Scaler_And_Detection(Context, *Windows);
}

void TForm_ViretoGAS::Show_Live_Data_State(Live_Data_State)
{
    // The connection field follows the link's state (Show_Link_Status).
}

void TForm_ViretoGAS::Close_Main_Window()
{
    // Goes through closeEvent like a close by the user, so the questions there can still refuse
    // it.
    close();
}

void TForm_ViretoGAS::Reset_Status_Messages()
{
    if (Context.Status_Ring)
        Context.Status_Ring->Reset_Status_Messages();
}

void TForm_ViretoGAS::Show_Port_Name(const QString& name)
{
    TabSheet_Settings->Edit_Port_Name->setText(name);
}

void TForm_ViretoGAS::Enable_Port_Setup(bool enabled)
{
    TabSheet_Settings->Button_Setup_Port->setEnabled(enabled);
}

void TForm_ViretoGAS::Show_Car_File_Result(const Car_File_Result& result)
{
    // Only a failure and a missing selection are reported; other results stay silent.
    if (result.Result != Car_File_Result::Failed && result.Result != Car_File_Result::Not_Selected)
        return;
    if (!Context.Windows || !Windows->Form_MSG)
        return;
    // A result without a key of its own gets the general save error. A detail, if there is one,
    // follows on a second line.
    QString text = Text_Of(result.Message_Key.isEmpty() ? QStringLiteral("Error_Not_Save_Data") : result.Message_Key);
    if (!result.Detail.isEmpty())
        text += QLatin1Char('\n') + result.Detail;
    Windows->Form_MSG->Show_MSG_Window(4, text, 255);
}

void TForm_ViretoGAS::Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected)
{
    // Exchanges are logged only while a firmware session exists; without one the call does
    // nothing.
    if (Context.Link_Owner)
        if (Firmware_Session* firmware = Context.Link_Owner->Firmware())
            firmware->Log_Exchange(event, sum, last_byte, count, expected);
}
