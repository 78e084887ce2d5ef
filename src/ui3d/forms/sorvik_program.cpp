#include "ui3d/forms/sorvik_program.h"
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "config/unsaved_settings_note.h"
#include "link/current_data_status.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "platform/forms/paint_pass_counter.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "program/forms/form_ny.h"
#include "program/forms/program_shell.h"
#include "program/program_start_up.h"
#include "program/sibling_programs.h"
#include "ui3d/clb_3d_texts.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/config_window/sorvik_restore_defaults.h"
#include "ui3d/floating_indicators.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include "ui3d/forms/form_3d_dtb.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_port.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/form_wait.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_acb_3d.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/sorvik_window_services.h"
#include "ui3d/forms/switch_panel_view_3d.h"
#include "ui3d/forms/view_turns_3d.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include "ui3d/indic_caption_3d.h"
#include "ui3d/indication_values.h"
#include "ui3d/mini_traces_3d.h"
#include "ui3d/tools_docking.h"
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace
{
const char* const Version_Text = "1.11";
const char* const Version_Date = "2014.04.28";
// The message kind that shows the text it is given, with OK.
constexpr int Message_Given_Text = 13;
}

Sorvik_Program::Sorvik_Program(Program_Context& context, const QStringList& arguments)
    : Context(context)
    , Shell(std::make_unique<Program_Shell>(context, *this, arguments, true))
{
    Look = std::make_unique<Sorvik_Look_3D>(*this);
    Queue_ = std::make_unique<Action_Queue_3D>(
        Action_Timer, [this](uint8_t action) { Run_Action(action); }, [this] { return Main_Window_Ready_3D; });
    QObject::connect(&Action_Timer.Timer(), &QTimer::timeout, [this] { Queue_->CLB_3D_Run_Queued_Action(); });

    // The main window first: the shared start-up runs in its create step.
    Form_CLB_3D = Shell->Create<TForm_CLB_3D>();
    Program_Start_Up start_up(Program_Variant::Sorvik);
    start_up.Base_Folder = QDir::currentPath();
    start_up.Settings_Text_Rule = Sorvik_Text_Rule;
    start_up.Settings_Defaults = Sorvik_Shared_Defaults();
    start_up.Settings_Keys = Settings_Table_Keys(Sorvik_Settings_Table());
    start_up.Display = Form_CLB_3D;
    start_up.Timer = Form_CLB_3D;
    Start_Up_Program(Context, start_up);
    Main_Services = std::make_unique<Main_Window_Services>(*this);
    Form_CLB_3D->Set_Services(Main_Services.get());
    Keys.Typing_Page = [this] { return CLB_3D_Is_CFG_Text_Page(); };
    Keys.Injectors_Owned = [this] { return Injectors && Injectors->Rows->Injectors_Owned(); };

    Windows_3D.push_back(Form_CLB_3D);
    Form_3D_CFG = Create_Later_Window<TForm_3D_CFG>();
    Config_Services = std::make_unique<Sorvik_Config_Services>(*this);
    Form_3D_CFG->Set_Services(Config_Services.get());
    Form_3D_Indic = Shell->Create<TForm_3D_Indic>();
    Windows_3D.push_back(Form_3D_Indic);
    Form_NY = Shell->Create<TForm_NY>(nullptr, NY_Sorvik);
    Tools_3D = std::make_unique<Sorvik_Tools_3D>(*this);
    Form_3D_Tools = Create_Later_Window<TForm_3D_Tools>();
    Placement = std::make_unique<Sorvik_Placement_3D>(*Form_CLB_3D, *Form_3D_Indic, *Form_3D_Tools);
    // The Control window's zone bar over the idle range of the configured injector type; the zones are worked out
    // again only when the type changes, a reply only moves the marker.
    Control_Zone_Bar = [this, type = QString(), bar = Zone_Bar_3D()](int rpm, int gas_time) mutable {
        if (!Context.Configuration || !Form_3D_Tools)
            return;
        if (!bar.Valid || type != Context.Configuration->Inject_Type) {
            type = Context.Configuration->Inject_Type;
            int range_min = 0;
            int range_max = 0;
            Injector_Idle_Time_Range(Option_Index(type, Injector_Type_List()), range_min, range_max);
            bar = GEN_Jets_3D_Prepare(range_min, range_max, TForm_3D_Tools::Zone_Bar_Width);
            Indic_Zone_Bar_Size(bar);
        }
        Form_3D_Tools->Show_Zone_Bar(bar, rpm, gas_time);
    };
    Form_3D_MSG = Create_Later_Window<TForm_3D_MSG>(static_cast<MSG_3D_Reactions&>(*Tools_3D));
    // A message shows over the main window, where the fitter works, not somewhere else on a large screen.
    Form_3D_MSG->Owner_Frame = [this] { return Form_CLB_3D ? Form_CLB_3D->frameGeometry() : QRect(); };
    Map_Services = std::make_unique<Map_Window_Services>(*this);
    Form_3D_MapRPM = Create_Later_Window<TForm_3D_MapRPM>(Context.Calibration.Grid_3D, *Map_Services);
    Form_3D_PSW = Create_Later_Window<TForm_3D_PSW>();
    Form_3D_Port = Create_Later_Window<TForm_3D_Port>();
    // A message stays over every window of the program; a port message without a button (kinds 18 to 20) lets the
    // windows it sends the fitter to, the configuration window's port page and the port search, come over it.
    Shell->Order().Keep_In_Front(*Form_3D_MSG, [this](const QWidget& window) {
        const MSG_3D_Kind_Row* row = MSG_3D_Find_Kind(Form_3D_MSG->MSG_3D_Kind());
        return row && row->Button_Count() == 0
            && (&window == static_cast<QWidget*>(Form_3D_CFG) || &window == static_cast<QWidget*>(Form_3D_Port));
    });
    Scope = std::make_unique<Sorvik_Scope_3D>(*this, *Create_Later_Window<TForm_3D_OSC>());
    Create_Later_Window<TForm_3D_Def>();
    Create_Later_Window<TForm_3D_IND_Option>();
    Form_LDR = Create_Later_Window<TForm_LDR>();
    Form_3D_DTB = Create_Later_Window<TForm_3D_DTB>();
    Form_Wait = Create_Later_Window<TForm_Wait>();
    Form_3D_Indic->Shown = [this] {
        Skip_Next_Activate_3D = true;
        Indic_3D_Name_Allowed = true;
        Show_Indic_3D_Caption();
    };
    // Closing the Indication window ends the program, as the main window's close does.
    Form_3D_Indic->Closed = [this] {
        if (!Finished && Form_CLB_3D)
            Form_CLB_3D->close();
    };
    Show_Indic_3D_Caption();
    Form_3D_Indic->Snap = [this](const QRect& proposed) { return Placement->Snap_Indic(proposed); };
    Form_3D_Indic->Apply_Texts([this](const QString& key) { return Context.Lang_Text(key); });
    Form_3D_Indic->Activated = [this] {
        Form_3D_Indic->Apply_Texts([this](const QString& key) { return Context.Lang_Text(key); });
        Show_Indic_3D_Caption();
        Close_Unbuilt_CFG_Window();
    };
    Form_3D_Indic->Show_Indic_3D_Values(Context.Live);
    // A right press on a reading opens the settings that act on it (0: the reading has none).
    constexpr std::array<uint8_t, Indication_Value_Count> Reading_Pages { 17, 21, 0, 20, 0, 18, 19, 5, 6 };
    for (size_t i = 0; i < Reading_Pages.size(); ++i)
        if (const uint8_t page = Reading_Pages[i])
            for (Vector_Label* label : { Form_3D_Indic->Data_Label(int(i)), Form_3D_Indic->Text_Label(int(i)) })
                QObject::connect(
                    label, &Vector_Item::Mouse_Down, Form_3D_CFG, [this, page](Qt::MouseButton button, QPointF) {
                        if (button == Qt::RightButton)
                            Form_3D_CFG->Open_3D_CFG_Page(page);
                    });
    Form_CLB_3D->setWindowTitle(Context.Paths.Program_Name + QStringLiteral("  V") + QLatin1String(Version_Text));

    // The port search shows itself in the port window.
    Shell->Start_Link(*Form_CLB_3D, Form_3D_Port);
    Link_Host = &Shell->Start_Session(std::make_unique<Sorvik_Link_Host>(Context, *this));
    Context.Link_Owner->Loop().Set_Reply_Hook([this] {
        if (Exit_On_Next_Reply_3D) {
            Exit_On_Next_Reply_3D = false;
            Form_CLB_3D->close();
            return;
        }
        if (Tools_3D_Reply_Hook && Main_Window_Ready_3D)
            Tools_3D_Reply_Hook();
    });
    Shell->Attach_Link_Control();
    Connect_Tools_3D();
    Connect_Loader_3D();
    Connect_Map_3D();
    Connect_Restore_Defaults_3D(*this);
    Connect_Password_3D();
    Connect_DTB_3D();
    Connect_Keys_3D();
}

void Sorvik_Program::Show_Indic_3D_Caption()
{
    if (!Form_3D_Indic)
        return;
    Indic_3D_Caption_Input in;
    in.Program_Name = Context.Paths.Program_Name;
    in.Version = QLatin1String(Version_Text);
    in.Date = QLatin1String(Version_Date);
    in.Check_Password = Context.Settings && Context.Settings->CheckPassword;
    in.Shown_Once = Indic_3D_Name_Allowed;
    if (Context.Link_Owner && Context.Link_Owner->Session() && Context.Settings)
        in.Installer_Name
            = Context.Settings->Program_Code_Page().Decode(Context.Link_Owner->Session()->Lock().Fields.Name).trimmed();
    Form_3D_Indic->Set_Caption(Indic_3D_Caption([this](const QString& key) { return Context.Lang_Text(key); }, in));
}

template <class Window, class... Args> Window* Sorvik_Program::Create_Later_Window(Args&... args)
{
    Window* created = Shell->Create<Window>(args...);
    // Each 3D window shows in the main window's look; its show activates the main window again for nothing.
    created->Shown = [this, created] {
        Window_3D_Copy_Look(Form_CLB_3D->HUD(), created->HUD());
        Skip_Next_Activate_3D = true;
    };
    Windows_3D.push_back(created);
    return created;
}

Sorvik_Program::~Sorvik_Program()
{
    Finish();
}

void Sorvik_Program::Start()
{
    CLB_3D_Load_Positions();
    Placement->Place_At_Start();
    Window_3D_Copy_Look(Form_CLB_3D->HUD(), Form_3D_Indic->HUD());
    Look->Colors_3D_Apply_Indic();
    Look->Frames.Color_Callout_Frames(QColor::fromRgba(Look->Colours.Value("Color_Frame")));
    Look->Frames.Show_Callout_Frames(true);
    Main_Window_Ready_3D = true;
    CLB_3D_Apply_Texts();
    if (Vector_Item* area = Form_CLB_3D->Find(QStringLiteral("Layout_CLB_3D_Diagram")))
        Diagram = std::make_unique<Sorvik_Diagram_3D>(*this, *area);
    Main_Views = std::make_unique<Sorvik_Main_Views_3D>(*this);
    Create_Injectors_3D();
    Form_CLB_3D->show();
    Form_3D_Indic->show();
    Form_3D_Tools->show();
    // The indicators reopened from the settings came up before these windows: they stay in front of them.
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind)
        if (Floating_Indicator_3D* indicator = Scope->Indicators().Window(kind); indicator && indicator->isVisible())
            indicator->raise();
    Tools_3D_Show_Link_Status();
    Tools_3D_Show_Status_Message({}, 0);
    Queue_->CLB_3D_Queue_Action(Action_Queue_3D::After_Show, 1000);
    Form_NY->Center_Over(Form_CLB_3D);
    Form_NY->Start_NY_Greeting();
    if (const QString told = Start_Up_Message(Context); !told.isEmpty())
        Show_Message(Message_Given_Text, told, 0);
}

void Sorvik_Program::CLB_3D_Load_Positions()
{
    Key_File file(Key_File_Variant::Sorvik);
    const int points = int(Form_CLB_3D->HUD().Fill().Gradient.size());
    if (!Look->Factory_Fill_3D)
        Look->Factory_Fill_3D = Form_CLB_3D->HUD().Fill();
    Placement->Positions = Sorvik_Positions();
    Look->Colours.Colors_3D_Set_Defaults();
    Settings_3D = Sorvik_Settings();
    if (file.Key_File_Load(Context.Settings->Settings_File_Path())) {
        Placement->Positions = CLB_3D_Read_Positions(file, points);
        Look->Colours.Colors_3D_Load(file);
        Sorvik_Settings_Read(file, Settings_3D);
        // The map window was open at the last exit: it opens again after the main window.
        if (Form_3D_MapRPM->Load_MapRPM_3D_Window(file))
            Queue_->CLB_3D_Queue_Action(Action_Queue_3D::Show_Map_Window, 500);
        Scope->Load_Windows(file);
    }
    Placement->Full_Screen = Context.Settings->Full_Screen;
    file.Key_File_Release();
    const QRect work = Placement->Work_Area();
    // The Control window is not docked yet: its saved position decides only the default place.
    const int left = CLB_3D_Default_Left(work, Placement->Positions.Tools_Pos, 205);
    const int top = CLB_3D_Default_Top(work, Placement->Positions.Indic_Pos, TForm_3D_Indic::Design_Client.height());
    QRect place(Placement->Positions.Gen_X.value_or(left), Placement->Positions.Gen_Y.value_or(top),
        Placement->Positions.Gen_Width, Placement->Positions.Gen_Height);
    // A place saved on a screen that is gone would leave the window where nobody sees it.
    if (!Placement->Screen_Work_Area && !QGuiApplication::screenAt(place.center()))
        place.moveTopLeft(QPoint(left, top));
    // A size saved for a larger screen (or written by hand) would reach past this one.
    Form_CLB_3D->Placement().Set_Geometry(Placement->Fit_Main(place));

    Vector_Fill fill = Form_CLB_3D->HUD().Fill();
    if (Placement->Positions.Fill_Colour)
        fill.Colour = QColor::fromRgba(*Placement->Positions.Fill_Colour);
    if (Placement->Positions.Style_Present)
        fill.Style = Placement->Positions.Gradient ? Vector_Brush_Style::Gradient : Vector_Brush_Style::Solid;
    for (int n = 0; n < Placement->Positions.Gradient_Colours.size() && n < int(fill.Gradient.size()); ++n)
        fill.Gradient[size_t(n)] = QColor::fromRgba(Placement->Positions.Gradient_Colours[n]);
    Form_CLB_3D->HUD().Set_Fill(fill);
    Placement->Indic_Dock = Placement->Positions.Indic_Pos;
}

bool Sorvik_Program::CLB_3D_Save_Positions()
{
    const QRect place = Form_CLB_3D->Placement().Geometry();
    Sorvik_Positions p = Placement->Positions;
    p.Gen_X = place.left();
    p.Gen_Y = place.top();
    p.Gen_Width = place.width();
    p.Gen_Height = place.height();
    const Vector_Fill& fill = Form_CLB_3D->HUD().Fill();
    p.Fill_Colour = fill.Colour.rgba();
    p.Style_Present = true;
    p.Gradient = fill.Style == Vector_Brush_Style::Gradient;
    p.Gradient_Colours.clear();
    for (const QColor& colour : fill.Gradient)
        p.Gradient_Colours << colour.rgba();

    const QString path = Context.Settings->Settings_File_Path();
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Open(path);
    Positions_Save_Error.clear();
    if (!file.Key_File_Held()) {
        qWarning().noquote() << "Sorvik: window places not saved:" << file.Key_File_Error;
        Positions_Save_Error = file.Key_File_Error;
        return false;
    }
    Settings_Class& shared = *Context.Settings;
    shared.Full_Screen = Placement->Full_Screen;
    Sorvik_Settings_Write(file, shared, Settings_3D, Sorvik_Settings_Comment(shared));
    CLB_3D_Write_Positions(file, p);
    Form_3D_MapRPM->Save_MapRPM_3D_Window(file);
    Scope->Save_Windows(file);
    Look->Colours.Colors_3D_Save(file);
    if (!file.Key_File_Save(path, Context.Paths.Base_Folder)) {
        qWarning().noquote() << "Sorvik: window places not saved:" << file.Key_File_Error;
        Positions_Save_Error = file.Key_File_Error;
        return false;
    }
    return true;
}

void Sorvik_Program::Finish()
{
    if (!Shell)
        return;
    Exit_3D();
    // The rows' and the diagram's items live in the windows' scenes, and the floating indicators ask the main
    // window for its place when one of them is activated: they go before the windows do.
    Injectors.reset();
    Diagram.reset();
    Scope.reset();
    // The car files outlive the map window.
    if (Context.Car_File_Hooks)
        Context.Car_File_Hooks->Grid_3D_Read = nullptr;
    Link_Host = nullptr;
    Shell.reset();
    Windows_3D.clear();
    Form_CLB_3D = nullptr;
    Form_3D_Indic = nullptr;
    Form_NY = nullptr;
    Form_3D_CFG = nullptr;
    Form_3D_Tools = nullptr;
    Form_3D_MSG = nullptr;
    Form_3D_Port = nullptr;
    Form_3D_MapRPM = nullptr;
    Form_3D_PSW = nullptr;
    Form_LDR = nullptr;
    Form_3D_Def = nullptr;
    Form_3D_DTB = nullptr;
    Form_Wait = nullptr;
}

void Sorvik_Program::Exit_3D()
{
    if (Finished)
        return;
    Finished = true;
    Main_Window_Ready_3D = false;
    Action_Timer.Stop();
    Timer_Error_ComPort.stop();
    // The windows are going: a failed write is told at the next start.
    if (Scope)
        Scope->Program_Ending();
    if (Form_CLB_3D && Context.Settings && !CLB_3D_Save_Positions())
        Leave_Unsaved_Settings_Note(Context.Settings->Settings_File_Path(), Positions_Save_Error);
    Link_Control& link = *Context.Link_Control_Ptr();
    link.Stop_Link_Timers();
    link.Close_Port();
    for (QWidget* window : std::initializer_list<QWidget*> { Form_3D_Indic, Form_3D_Tools, Form_3D_MSG })
        if (window)
            window->hide();
}

void Sorvik_Program::Listen_For_Siblings()
{
    Shell->Listen_For_Siblings(QStringLiteral("TForm_CLB_3D"), [this](std::function<void()> reply) {
        Exit_3D();
        reply();
        Form_CLB_3D->close();
    });
}

void Sorvik_Program::Show_Message(int kind, const QString& text_or_key, uint32_t)
{
    Last_Message_Kind = kind;
    Last_Message_Text = Context.Lang_Text(text_or_key);
    qInfo().noquote() << "Sorvik message" << kind << Last_Message_Text;
    if (Form_3D_MSG && !Finished)
        Form_3D_MSG->Show_MSG_3D(kind, Last_Message_Text);
}

bool Sorvik_Program::Ask_Yes_No(const QString& question)
{
    // Over the loader's window while it shows (its Load asks), else over the main window.
    QWidget* over = Form_LDR && Form_LDR->isVisible() ? static_cast<QWidget*>(Form_LDR) : Form_CLB_3D;
    return Dialog_3D_Ask_Yes_No(over, over ? over->windowTitle() : QString(), question);
}

void Sorvik_Program::Enable_Main_Window(bool enabled)
{
    if (Form_CLB_3D)
        Form_CLB_3D->setEnabled(enabled);
}

void Sorvik_Program::Window_3D_Enable_Main(bool on, bool keep_loader)
{
    const bool enabled = on && Form_CLB_3D->isEnabled();
    Windows_Locked_3D = !enabled;
    Form_CLB_3D->Layout().setEnabled(enabled);
    Form_3D_Tools->Lock_Controls(!enabled, keep_loader);
    Form_3D_Indic->Layout().setEnabled(enabled);
}

void Sorvik_Program::Run_Action(uint8_t action)
{
    switch (action) {
    case Action_Queue_3D::Dock_Windows:
        Placement->Dock_Windows();
        break;
    case Action_Queue_3D::Close_Message_Panel:
    case Action_Queue_3D::Remove_Min_Petrol_Mark:
    case Action_Queue_3D::Remove_Max_RPM_Mark:
        if (Diagram)
            Diagram->View->Run_Deferred(action);
        break;
    case Action_Queue_3D::After_Show:
        CLB_3D_After_Show();
        break;
    case Action_Queue_3D::Minimise:
        Form_CLB_3D->showMinimized();
        Form_3D_Indic->showMinimized();
        Form_3D_Tools->showMinimized();
        break;
    case Action_Queue_3D::Full_Screen:
        Placement->Toggle_Full_Screen();
        break;
    case Action_Queue_3D::Take_Injector_Buttons:
    case Action_Queue_3D::Petrol_Values_Column:
    case Action_Queue_3D::Gas_Values_Column:
        if (Injectors)
            Injectors->Run_Action(action);
        break;
    case Action_Queue_3D::Show_Map_Window:
        Form_3D_MapRPM->Open_MapRPM_3D();
        break;
    default:
        break;
    }
}

void Sorvik_Program::CLB_3D_Activate()
{
    if (Skip_Next_Activate_3D) {
        Skip_Next_Activate_3D = false;
        return;
    }
    // A configuration page opened by id closes when the user comes back to the main window.
    if (Form_3D_CFG && Form_3D_CFG->isVisible() && !Form_3D_CFG->Model().Side_Menu_Built)
        Form_3D_CFG->close();
    CLB_3D_Apply_Texts();
}

void Sorvik_Program::Close_Unbuilt_CFG_Window()
{
    // The configuration window shown without a built page has nothing to show.
    if (Form_3D_CFG && Form_3D_CFG->isVisible() && !Form_3D_CFG->Model().Page_Shown())
        Form_3D_CFG->close();
}

void Sorvik_Program::CLB_3D_Apply_Texts()
{
    const bool kr = Context.Link.KR_Model;
    Form_CLB_3D->CLB_3D_Apply_Texts(
        CLB_3D_Make_Texts([this](const QString& key) { return Context.Lang_Text(key); }, kr));
    Look->Colors_3D_Names = Colors_3D_Load_Names([this](const QString& key) { return Context.Lang_Text(key); });
}

void Sorvik_Program::CLB_3D_After_Show()
{
    // The design layout is the one without the maximised diagram.
    if (Settings_3D.CLB_View_Full_SCR)
        Main_Views->Set_Max_View(true);
    // The saved port first: only a port that is missing starts the search (a lost one later, by the supervision);
    // a busy port is not tried again.
    Configured_Port_Rules rules;
    rules.Search_First = false;
    rules.Retry_Busy = false;
    Program_Shell::Open_Configured_Port(*Context.Link_Control_Ptr(), *Context.Settings, rules);
}

void Sorvik_Program::Refresh_Live()
{
    if (Injectors)
        Injectors->Row_Averages.Take_Reply(Context.Live.Work_State == Work_State_Gas, Context.Live.Shown_Petrol_Time,
            Context.Configuration ? Context.Configuration->Inject_Num : 0);
    CLB_3D_Update_Live_Views();
    if (Injectors)
        Injectors->Live();
    // The error line follows every reply, in the adjustment mode too: an error during a run must show.
    if (Main_Window_Ready_3D && Context.Link_Owner)
        CLB_3D_Show_Errors();
    if (Form_3D_MapRPM && Main_Window_Ready_3D)
        Form_3D_MapRPM->Show_MapRPM_3D_Working_Point(Context.Live);
    // The Indication window is refreshed last, after the diagram's drawing.
    if (Form_3D_Indic && Main_Window_Ready_3D) {
        Form_3D_Indic->Show_Indic_3D_Values(Context.Live);
        // Its petrol and gas times are running averages while averaging is on: their names say over how many.
        Form_3D_Indic->Show_Average_Mark(Link_Host && Link_Host->Averaging_On() && Context.Live.Valid
                ? Context.Lang_Text(QStringLiteral("Label_3D_Indic_Average")).arg(Link_Host->Averaging_Samples())
                : QString());
    }
    if (Form_3D_CFG)
        Form_3D_CFG->Live_Reply(Context.Live, Context.Link.Rx_Length);
    Scope->Live_Reply();
}

void Sorvik_Program::Show_Live_Data_Lost_3D()
{
    if (Injectors)
        Injectors->Live_Data_Lost();
    if (Form_3D_Indic) {
        Form_3D_Indic->Show_Indic_3D_Values(Context.Live);
        Form_3D_Indic->Show_Average_Mark({});
    }
    Scope->Live_Data_Lost();
    if (Diagram)
        Diagram->Live_Data_Lost();
    if (Form_3D_Tools)
        Form_3D_Tools->Show_Zone_Bar(Zone_Bar_3D {}, 0, 0);
    if (Form_CLB_3D && Context.Link_Owner)
        CLB_3D_Show_Errors();
    // The controller's states in the status line held for the replies before; the next reply posts them again, as
    // at the start.
    if (ViretoMSG_Class* ring = Context.Status_Ring.get()) {
        for (const QString& key : Current_Data_Status_Keys())
            if (ring->Contains(Context.Lang_Text(key)))
                ring->Remove_Status_Message(Context.Lang_Text(key));
        ring->Last_Status = 0;
    }
    if (!In_Adjustment_Mode())
        Tools_3D_Show_Status_Message({}, 0);
}

void Sorvik_Program::CLB_3D_Update_Live_Views()
{
    if (!Main_Window_Ready_3D)
        return;
    if (!In_Adjustment_Mode() && Tools_Update_Injector_Views)
        Tools_Update_Injector_Views();
    if (Control_Zone_Bar)
        Control_Zone_Bar(Context.Live.Engine_Speed, Context.Live.Average_Gas_Time);
    if (Diagram)
        Diagram->Live_Reply();
}

void Sorvik_Program::Create_Injectors_3D()
{
    if (Injectors)
        return;
    auto* petrol = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_Pet_Inject"));
    auto* gas = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_Gas_Inject"));
    auto* pult = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_3D_Tools_Pult"));
    if (!petrol || !gas || !pult)
        return;
    Look->Start_Fonts();
    Injectors = std::make_unique<Sorvik_Injectors_3D>(*this, *petrol, *gas, *pult);
    // The main window's work-mode change reaches the Control window's averaging and lamps.
    Tools_Restart_Averaging = [this](bool) {
        if (Injectors)
            Injectors->Restart_Averaging();
    };
    Tools_Show_Lamps = [this](int) {
        if (Injectors)
            Injectors->Show_Mode_Lamps();
    };
    if (Injectors->Adjust) {
        // The adjustment run steps after every reply; whatever else hangs on the hook keeps running.
        Tools_3D_Reply_Hook = [this, before = std::move(Tools_3D_Reply_Hook)] {
            if (before)
                before();
            if (Injectors)
                Injectors->Adjust_Run->Tick();
        };
        In_Adjustment_Mode = [this] { return Injectors && Injectors->Adjusting(); };
        if (!ACB)
            ACB = Sorvik_ACB_3D::Create(*this);
    }

    Connect_Right_Press_Pages();

    Look->Font_3D_Queue_Update(1);
}

void Sorvik_Program::Connect_Right_Press_Pages()
{
    // A right press on these parts of the main window opens the settings that act on them: the lambda trace, the
    // MAP-point controls, the error line, the auto-calibration script box and the Flip button.
    static constexpr std::array<std::pair<const char*, uint8_t>, 7> Pages { { { "HudPanel_CLB_3D_OSC_Lambda", 10 },
        { "HudLabel_CLB_3D_Clear_MAP", 7 }, { "Button_CLB_3D_Clear_MAP_Gas", 7 },
        { "Button_CLB_3D_Clear_MAP_Petrol", 7 }, { "HudLabel_3D_Errors", 38 }, { "HudComboTextBox_3D_ACB_Script", 46 },
        { "HudButton_Flip", 51 } } };
    for (const auto& [name, page] : Pages) {
        Vector_Item* item = Form_CLB_3D->Find(QString::fromLatin1(name));
        if (!item)
            continue;
        item->Set_Hit_Test(true);
        // The trace's own items lie over its panel: a press on them counts as one on the panel.
        QList<Vector_Item*> targets;
        QList<QGraphicsItem*> below { item };
        while (!below.isEmpty()) {
            QGraphicsItem* next = below.takeFirst();
            below += next->childItems();
            if (auto* target = qobject_cast<Vector_Item*>(next->toGraphicsObject()))
                targets << target;
        }
        for (Vector_Item* target : targets)
            QObject::connect(
                target, &Vector_Item::Mouse_Down, Form_3D_CFG, [this, page = page](Qt::MouseButton button, QPointF) {
                    if (button == Qt::RightButton)
                        Form_3D_CFG->Open_3D_CFG_Page(page);
                });
    }
}

int Run_Sorvik(int argc, char** argv)
{
    // Docking needs real window places: prefer X when no platform was chosen and a display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Paint_Pass_Counter::Install_From_Environment(app);
    // A running ViretoGAS, Zendar or Sorvik goes first: only the last one found, and its port closed before ours
    // opens.
    Close_Last_Sibling(
        { QStringLiteral("TForm_ViretoGAS"), QStringLiteral("TForm_Zendar"), QStringLiteral("TForm_CLB_3D") });
    Program_Context context { Program_Variant::Sorvik };
    Sorvik_Program program(context, QCoreApplication::arguments());
    program.Listen_For_Siblings();
    program.Start();
    const int code = QApplication::exec();
    program.Finish();
    return code;
}
