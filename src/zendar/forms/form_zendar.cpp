#include "zendar/forms/form_zendar.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/form_dtb.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "config/unsaved_settings_note.h"
#include "link/current_data_reactions.h"
#include "link/firmware_session.h"
#include "link/forms/form_port.h"
#include "platform/forms/key_gate.h"
#include "platform/separate_programs.h"
#include "platform/text_scale.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/message_window.h"
#include "program/forms/program_shell.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_start_up.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_switch_panel.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_display_rules.h"
#include "zendar/zendar_fonts.h"
#include "zendar/zendar_mouse_table.h"
#include "zendar/zendar_texts.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const char* const Version_Text = Zendar_Version_Text;
const char* const Version_Date = Zendar_Version_Date;
// The program's answers until it sets its own: no window follows, no installer in the caption.
class Unattached_Main_Window_Program : public Zendar_Main_Window_Program
{
public:
    void Current_Data_Windows() override { }
    void Reply_Windows() override { }
    void Map_Windows() override { }
    QString Caption_Installer() override { return {}; }
};

Zendar_Main_Window_Program& Unattached_Program()
{
    static Unattached_Main_Window_Program program;
    return program;
}

} // namespace

TForm_Zendar::TForm_Zendar(
    Program_Context& context, Zendar_Constant& constant, Zendar_Variable& variable, QWidget* parent)
    : QMainWindow(parent)
    , Context(context)
    , Constant(constant)
    , Variable(variable)
    , Program(&Unattached_Program())
{
    setObjectName(QStringLiteral("Form_Zendar"));
    Panel_Zendar = Zendar_Panel_Parts::Named<QWidget>(this, "Panel_Zendar");
    setCentralWidget(Panel_Zendar);
    QFont bold = font();
    bold.setBold(true);
    Panel_Zendar->setFont(bold);
    Design_Point_Size = bold.pointSizeF();

    auto* grid = new QGridLayout(Panel_Zendar);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    Panel_Display = new Zendar_Gauges_Panel(Panel_Zendar);
    Panel_Start = new Zendar_Check_Panel(Panel_Zendar);
    Start_Point_Size = Panel_Start->Label_Btn_Start->font().pointSizeF();
    Panel_Diagram = new Zendar_Diagram_Panel(Context, Variable, Panel_Zendar);
    Panel_Config = new Zendar_Quick_Setup_Panel(Context, Variable, Panel_Zendar);
    Panel_Button = new Zendar_Button_Panel(Context, Panel_Zendar);
    Panel_Control = new Zendar_Switch_Panel(Context, Panel_Zendar);
    Panel_Injectors = new Zendar_Injector_Panel(Context, Panel_Zendar);
    Panel_Status_Bar = new Zendar_Status_Bar(Context, Panel_Zendar);

    // Left: the dials over the injector panels; right: start, diagram and buttons, then the quick setup
    // beside the switch panel.
    auto* right_top = new QHBoxLayout;
    auto* right_left = new QVBoxLayout;
    right_left->addWidget(Panel_Diagram, 1);
    right_left->addWidget(Panel_Config, 1);
    auto* right_right = new QVBoxLayout;
    right_right->addWidget(Panel_Button, 1);
    right_right->addWidget(Panel_Control);
    right_top->addLayout(right_left, 1);
    right_top->addLayout(right_right);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel_Start);
    right->addLayout(right_top, 1);
    grid->addWidget(Panel_Display, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(Panel_Injectors, 1, 0, 1, 2);
    grid->addWidget(Panel_Status_Bar, 2, 0, 1, 2);
    grid->setColumnStretch(0, 433);
    grid->setColumnStretch(1, 347);
    // The live data takes what the window gains; the injector panels keep their height.
    grid->setRowStretch(0, 1);

    // The quick setup's injectors on the injector panels.
    connect(Panel_Config, &Zendar_Quick_Setup_Panel::Injector_Count_Changed, this, [this] { Zendar_Show_Live_Data(); });
    connect(Panel_Config, &Zendar_Quick_Setup_Panel::Injector_Type_Changed, this, [this] {
        Panel_Injectors->Zendar_Jets_Prepare();
        Panel_Injectors->Zendar_Jets_Draw();
    });
    // The gate hands the window every key of its controls that may be a command; a held key acts once.
    Keys.Add_Window(
        this, [this](const QKeyEvent& key) { return !key.isAutoRepeat() && FormKeyDown(key.key(), key.modifiers()); });
    // The check and its automatic calibration force the injectors themselves; the lock holds the main panels, and
    // forcing by key or button would go round it.
    Keys.Injectors_Owned = [this] {
        return (Check && Check->Script.Check_Script_Running) || Context.Run.ACB_Run || !Panel_Button->isEnabledTo(this);
    };
    Panel_Injectors->Injectors_Owned = Keys.Injectors_Owned;
    qApp->installEventFilter(this);
    FormCreate();
    Watch_Mouse_Table();
    // The window's keys work from the start; a press on the window's background takes the focus from a combo.
    Panel_Zendar->setFocusPolicy(Qt::ClickFocus);
    Panel_Zendar->setFocus();
}

TForm_Zendar::~TForm_Zendar()
{
    qApp->removeEventFilter(this);
}

void TForm_Zendar::FormCreate()
{
    Program_Start_Up start_up(Program_Variant::Zendar);
    start_up.Base_Folder = QDir::currentPath();
    start_up.Settings_Defaults = Zendar_Shared_Defaults();
    start_up.Capture_Window_State = [this](Settings_Class& s) {
        s.Position_Top = y();
        s.Position_Left = x();
    };
    start_up.Display = Panel_Status_Bar;
    start_up.Timer = Panel_Status_Bar;
    Start_Up_Program(Context, start_up);
    Zendar_Settings_Create(*Context.Settings, Variable.Settings_Own, Zendar_Constant::Model_Display_Names);
    Title = Context.Paths.Program_Name + QStringLiteral("  Version ") + QLatin1String(Version_Text)
        + QStringLiteral("  Date ") + QLatin1String(Version_Date);
    setWindowTitle(Title);
    QApplication::setApplicationDisplayName(
        Context.Paths.Program_Name + QStringLiteral("  V") + QLatin1String(Version_Text));
    setMinimumSize(780, 520);
    resize(780, 520);

    Panel_Control->Zendar_Init_Pult(Context.Settings->Program_Code_Page().Decode(Variable.Settings_Own.Name_Pult));
    CFG_Apply_Lambda_Type(*Context.Configuration);
    Panel_Display->Reset_Lambda_Trend(Context.Configuration->Lambda_Scale);
    Zendar_Apply_Main_Captions();
    Zendar_Enable_Main_Controls(false);
    Zendar_Show_Live_Data();
    Panel_Diagram->Show_Map_Offset_Angle();
    Panel_Start->Draw_Wait_Animation();
    Context.Status_Ring->Last_Status = 0xC0;
    Panel_Start->Show_Check_Message(Text_Of(QStringLiteral("MSG_Start")));
    Check = std::make_unique<Zendar_Check_Window_Host>(*this, Context);
    connect(Panel_Start->Label_Btn_Start, &QPushButton::clicked, this, [this] { Ask_Start_Stop_Check_Script(); });
    connect(Panel_Start->Label_Btn_Ignore, &QPushButton::clicked, this, [this] {
        Check->Script.Ignore_Check_Step();
        Check->Sync_Running();
    });
    Show_Disconnected_State();
    Start_Maximised = Context.Settings->Full_Screen;
    if (!Start_Maximised)
        move(Context.Settings->Position_Left, Context.Settings->Position_Top);
}

void TForm_Zendar::Show_Placed()
{
    if (Start_Maximised)
        showMaximized();
    else
        show();
}

void TForm_Zendar::Post_Start_Step()
{
    const Program_Paths& paths = Context.Paths;
    const QString icon_file = paths.Base_Folder + QLatin1Char('/') + paths.Program_Name + QStringLiteral(".ico");
    if (paths.Is_Other_Edition() && QFile::exists(icon_file)) {
        const QIcon icon(icon_file);
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    }
    const Settings_Class& settings = *Context.Settings;
    // A listed port goes before the search; a busy port, or one the system does not list yet (an adapter plugged
    // in later), is tried again every second.
    Configured_Port_Rules rules;
    rules.Search_First = false;
    rules.Retry_Absent = true;
    Program_Shell::Open_Configured_Port(*Context.Link_Control_Ptr(), settings, rules);
    if (settings.UpDate)
        Start_Updater(Context.Install_Folder, paths.Program_Name, paths.Product_Name, *Context.Starter);
}

void TForm_Zendar::Zendar_Exit()
{
    if (Exited)
        return;
    Exited = true;
    if (Check)
        Check->Stop_Before_Exit();
    // The samples recorded since the last block are kept.
    if (Windows && Windows->Form_OSC)
        Windows->Form_OSC->OSC_Exit();
    Link_Control& link = *Context.Link_Control_Ptr();
    link.Stop_Link_Timers();
    // Zendar writes its settings at every exit, whatever Save_by_Closed says.
    const bool written = !Context.Settings || Zendar_Settings_Exit_Write(*Context.Settings, Variable.Settings_Own);
    if (!written) {
        qWarning("Settings not written: %s", qUtf8Printable(Context.Settings->Settings_Error));
        Leave_Unsaved_Settings_Note(Context.Settings->Settings_File_Path(), Context.Settings->Settings_Error);
    }
    Panel_Status_Bar->Port_Watch.Port_Closed_On_Purpose();
    if (link.Port_Is_Open())
        link.Close_Port();
    QString error;
    if (Replace_Loader_Program(Context.Paths.Install_Folder, &error) == Loader_Replace_Result::Failed)
        qWarning("Loader not replaced: %s", qUtf8Printable(error));
}

QString TForm_Zendar::Text_Of(const QString& key) const
{
    return Context.Lang_Text(key);
}

void TForm_Zendar::Zendar_Apply_Main_Captions()
{
    const Text_Of_Key text = [this](const QString& key) { return Text_Of(key); };
    for (const Caption_Entry& entry : Zendar_Main_Captions())
        if (auto* label = findChild<QLabel*>(QLatin1String(entry.Control)))
            label->setText(Compose_Caption(entry, text));
        else if (auto* button = findChild<QPushButton*>(QLatin1String(entry.Control)))
            button->setText(Compose_Caption(entry, text));
    Panel_Start->Label_Btn_Start->setText(Start_Caption(Check_Running(), text));
    Panel_Injectors->Apply_Captions(text);
    Panel_Config->ACB_Fill_Script_List();
    Zendar_Show_Link_State();
    Zendar_Apply_Main_Hints();
}

void TForm_Zendar::Zendar_Apply_Font_To_Control(QWidget* control, bool name, bool, bool, bool, bool) const
{
    if (!control || !name || !Context.Settings)
        return;
    const Settings_Class& settings = *Context.Settings;
    const QString family = settings.Program_Code_Page().Decode(settings.Language_Font_Name);
    if (family.isEmpty())
        return;
    QFont font = control->font();
    font.setFamily(family);
    control->setFont(font);
}

void TForm_Zendar::Zendar_Apply_Font_Windows()
{
    for (const Zendar_Font_Window& entry : Zendar_Font_Windows()) {
        QWidget* window = entry.Window == std::string_view("Form_Zendar") ? this : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!window && top->objectName() == QLatin1String(entry.Window))
                window = top;
        if (!window)
            continue;
        if (entry.Window_Itself)
            Zendar_Set_Control_Font(window);
        for (const char* name : entry.Controls)
            if (auto* control = window->findChild<QWidget*>(QLatin1String(name)))
                Zendar_Set_Control_Font(control);
    }
}

void TForm_Zendar::Zendar_Set_Caption_English_Menu(QWidget* window, const QString& key) const
{
    if (!window || !Context.Language)
        return;
    if (const std::optional<QString> caption = Context.Language->Language().English_Menu_Caption(key))
        window->setWindowTitle(*caption);
}

void TForm_Zendar::Zendar_Apply_Menu_Language()
{
    if (Windows && Windows->Form_DTB && Context.Language)
        Windows->Form_DTB->setWindowTitle(Context.Language->Language().Get_Menu_Text_Once(QStringLiteral("DTB_Form")));
    Zendar_Apply_Main_Hints();
}

void TForm_Zendar::Zendar_Apply_Main_Hints()
{
    // Hints follow the "English menu" option; the captions stay in the chosen language.
    const Text_Of_Key text = [this](const QString& key) {
        return Context.Language ? Context.Language->Language().Get_Menu_Text_Once(key) : key;
    };
    const Settings_Class& settings = *Context.Settings;
    // Hints show only while the setting is on; wrapped to its line length.
    auto hint = [&](QWidget* control, const QString& hint_text) {
        control->setToolTip(settings.Show_Hint ? Wrap_Hint_Text(hint_text, settings.Hint_Length) : QString());
    };
    for (const Hint_Entry& entry : Zendar_Main_Hints())
        if (auto* control = findChild<QWidget*>(QLatin1String(entry.Control)))
            hint(control, text(QLatin1String(entry.Key)));
    Panel_Injectors->Apply_Hints(text, hint);
    for (QWidget* control : std::initializer_list<QWidget*> {
             Panel_Config->Label_GasType_CNG, Panel_Config->Image_CheckBox_GasType_CNG_Check })
        hint(control, Gas_Type_Hint(text));
}

// ---- Controls and states ----

void TForm_Zendar::Zendar_Enable_Main_Controls(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*> { Panel_Start->Label_Btn_Start,
             Panel_Diagram->Panel_D_Offset, Panel_Diagram->Label_D_Offset, Panel_Diagram->UpDown_D_Offset,
             Panel_Diagram->Panel_D_Angl, Panel_Diagram->Label_D_Angl, Panel_Diagram->UpDown_D_Angl,
             Panel_Diagram->Label_Btn_CLB_Default, Panel_Control->Label_Btn_Pult_Gas,
             Panel_Control->Label_Btn_Pult_Petrol, Panel_Button->Label_Btn_Injection })
        control->setEnabled(enabled);
    Panel_Config->Enable_Main_Controls(enabled, enabled && Quick_Setup().Virtual_RPM_Enabled);
    // The check step's data, spinner and progress belong to a running automatic calibration.
    const bool calibrating = enabled && Context.Run.ACB_Run;
    for (QWidget* control : std::initializer_list<QWidget*> {
             Panel_Start->Panel_Msg_Data, Panel_Start->Image_Wait_Time, Panel_Start->Gauge_ACB_Process })
        control->setVisible(calibrating);
    Panel_Injectors->Zendar_Enable_Gas_Injector_Buttons(enabled);
    if (Windows) {
        if (Variable.CLB_Window_Open && Windows->Form_CLB)
            Windows->Form_CLB->close();
        if (Variable.CFG_Window_Open && Windows->Form_CFG)
            Windows->Form_CFG->Close_Quietly();
    }
}

Quick_Setup_Query TForm_Zendar::Quick_Setup() const
{
    if (Link_Host)
        return Link_Host->Quick_Setup();
    const bool petrol_pass = Context.Configuration && Context.Configuration->Petrol_Pass_ON;
    return Zendar_Quick_Setup_Query(nullptr, Context.Link.Firmware_Version, petrol_pass);
}

void TForm_Zendar::Zendar_Enable_Param_Control(int code, bool enabled)
{
    Panel_Diagram->Label_Btn_CLB_Default->setEnabled(enabled);
    switch (code) {
    case Zendar_Map_Arrows::Offset_Code:
        Panel_Diagram->UpDown_D_Offset->setEnabled(enabled);
        break;
    case Zendar_Map_Arrows::Angle_Code:
        Panel_Diagram->UpDown_D_Angl->setEnabled(enabled);
        break;
    default:
        Panel_Config->Enable_Param_Control(code, enabled);
        break;
    }
}

void TForm_Zendar::Toggle_Maximized()
{
    if (windowState().testFlag(Qt::WindowMaximized))
        showNormal();
    else
        showMaximized();
}

bool TForm_Zendar::RPM_Grid_Has_Keys() const
{
    return Windows && Windows->Form_CFG && Windows->Form_CFG->Grid_Editor
        && Windows->Form_CFG->Grid_Editor->RPM_Grid_Has_Keys();
}

bool TForm_Zendar::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The key gate has let the key through: no field, list, dialog or editing shortcut keeps it.
    // The RPM-dependence grid keeps the keys from its first edit until it is hidden.
    if (RPM_Grid_Has_Keys())
        return false;
    if (key == Qt::Key_Asterisk && !modifiers.testFlag(Qt::KeypadModifier))
        return false;
    switch (key) {
    case Qt::Key_Z:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_B:
    case Qt::Key_N:
    case Qt::Key_A:
    case Qt::Key_Asterisk:
        Panel_Injectors->Zendar_Injector_Hot_Key(key);
        return true;
    case Qt::Key_F:
        Toggle_Maximized();
        return true;
    case Qt::Key_G:
        Panel_Control->Label_Btn_Pult_GasClick();
        return true;
    case Qt::Key_P:
        Panel_Control->Label_Btn_Pult_PetrolClick();
        return true;
    case Qt::Key_I:
        Panel_Button->Zendar_Show_Scheme();
        return true;
    case Qt::Key_S:
        if (Panel_Start->Label_Btn_Start->isEnabled())
            Ask_Start_Stop_Check_Script();
        return true;
    case Qt::Key_F10:
        // Unsent edits are asked about as the title-bar close asks, before the exit steps stop the link: Transmit
        // needs it up, and Cancel leaves the program polling as it was.
        if (close())
            Zendar_Exit();
        return true;
    default:
        return false;
    }
}

// ---- Displays ----

void TForm_Zendar::Zendar_Show_Live_Data()
{
    const Live_State& live = Context.Live;
    if (live.Work_State == Work_State_Gas && Panel_Control->Follows_Level() && Context.Configuration) {
        const Configuration_Class& cfg = *Context.Configuration;
        if (Level_Type_Index(cfg.Level_Type) != Software_Level_Sensor_Index) {
            const Pult_Level lit = Pult_Level_For(
                live.Level_Input, { cfg.Level1, cfg.Level2, cfg.Level3, cfg.Level4, cfg.Level5 }, cfg.Level_Invert);
            Panel_Control->Zendar_Show_Level_LEDs(lit.Red, lit.Green);
        } else if (const Level_Display pictures = Compute_Level_Display(live, cfg); pictures.Paint_LEDs) {
            // The SOFTWARE sensor: the LEDs take the configuration window's level pictures, each lit unless dark,
            // and only in the level mode that paints them.
            std::array<bool, 5> green {};
            for (size_t k = 0; k < green.size(); ++k)
                green[k] = pictures.Green_Items[k] != Colour_Level_Dark;
            Panel_Control->Zendar_Show_Level_LEDs(pictures.Red_Item != Colour_Level_Dark, green);
        }
    }
    Panel_Display->Show_Live_Data(live);
    // The injector warning: gas pulses in automatic mode without gas injection are the injectors' pre-heating.
    // The flag also keeps those gas times from being blanked at the next decoding.
    const int cylinders = Context.Configuration ? Context.Configuration->Inject_Num : 4;
    if (cylinders == 4 || cylinders == 5 || cylinders == 6 || cylinders == 8)
        Context.Live.No_Gas_Injection = Compute_No_Gas_Injection(live, cylinders);
    Panel_Injectors->Show_Live_Data(live, live.No_Gas_Injection);
}

void TForm_Zendar::Zendar_Show_Link_State()
{
    Panel_Status_Bar->Show_Link_State();
    if (!Context.Link.Link_Connected)
        Panel_Control->Off();
    Zendar_Show_Work_Mode();
}

void TForm_Zendar::Zendar_Show_Work_Mode()
{
    Panel_Status_Bar->Show_Work_Mode();
    if (!Context.Link.Link_Connected)
        return;
    const int work_state = Context.Live.Work_State;
    Panel_Control->Show_Work_State(work_state);
    if (work_state == Work_State_Petrol || work_state == Work_State_Automatic)
        Panel_Injectors->Zendar_Set_Gas_Injector_Buttons(false);
}

void TForm_Zendar::Zendar_Show_Quick_Setup()
{
    // The configuration window's editors decide the count's range and the virtual-RPM option; until it exists the
    // program answers from the capability rules. The main controls' state (link, served firmware) still rules.
    if (!Context.Configuration)
        return;
    Panel_Config->Show_Quick_Setup(Quick_Setup(), Panel_Control->Label_Btn_Pult_Petrol->isEnabled());
    Panel_Injectors->Zendar_Jets_Prepare();
}

// ---- Link unit ----

void TForm_Zendar::Zendar_Set_Connected()
{
    if (Windows && Windows->Form_Port)
        Windows->Form_Port->close();
    // The connection answers a message that the port was blocked or is free again (connect and wait).
    if (Windows && Windows->Form_MSG && Windows->Form_MSG->isVisible()
        && (Windows->Form_MSG->MSG_Type() == 13 || Windows->Form_MSG->MSG_Type() == 14))
        Windows->Form_MSG->Close_MSG_Window();
    // A controller this program does not serve is known before anything is enabled: no stop of a check that
    // ran before may give Start back to it.
    Variable.Unsupported_Firmware_Zendar = !Zendar_Serves_Firmware(Context.Link.Firmware_Version);
    // A check's result belongs to the car it ran on: a new connection may be another car.
    if (!Check_Running())
        Panel_Start->Show_Check_Message(Text_Of(QStringLiteral("MSG_Start")));
    Zendar_Enable_Main_Controls(true);
    Panel_Config->Enable_Quick_Setup(true);
    // A check that ran when the link dropped ends before the firmware test, which then has the last word.
    if (Check) {
        Check->Script.Reconnected();
        Check->Sync_Running();
    }
    Zendar_Show_Link_State();
    if (Variable.Unsupported_Firmware_Zendar) {
        Zendar_Enable_Main_Controls(false);
        Panel_Config->Enable_Quick_Setup(false);
        Context.Show_Message(2, Text_Of(QStringLiteral("MSG_OLD_Version")) + QStringLiteral(" <<ViretoGAS>>"), 255);
    }
    Panel_Status_Bar->Show_Connected(true);
}

void TForm_Zendar::Zendar_Set_Disconnected()
{
    Variable.Unsupported_Firmware_Zendar = false;
    Panel_Status_Bar->Gauge_Transmit->setVisible(false);
    if (Check)
        Check->Link_Lost();
    if (Check_Running())
        Check->Script.Show_Check_Message(
            Text_Of(QStringLiteral("MSG_Failed")) + QLatin1Char(' ') + Text_Of(QStringLiteral("MSG_ERR_Connect")), 3,
            53);
    Panel_Config->Link_Lost();
    Zendar_Enable_Main_Controls(false);
    Panel_Config->Enable_Quick_Setup(false);
    Zendar_Show_Link_State();
    Panel_Status_Bar->Show_Connected(false);
    if (Windows && Windows->Form_MiniCFG)
        Windows->Form_MiniCFG->close();
}

// ---- The link's view of the window ----

void TForm_Zendar::Show_Connected_State()
{
    Zendar_Set_Connected();
}

void TForm_Zendar::Show_Disconnected_State()
{
    // The lock belongs to the controller that is gone: Settings and the tools are the fitter's again.
    if (PSW_Locked_)
        Apply_PSW_Lock(true);
    Zendar_Set_Disconnected();
}

void TForm_Zendar::Show_Port_Status(const QString& text, int colour_item)
{
    const Zendar_Port_Watch::Event event = Panel_Status_Bar->Port_Status(text, colour_item);
    Zendar_Show_Link_State();
    if (event != Zendar_Port_Watch::Event::None && Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(event == Zendar_Port_Watch::Event::Blocked ? 13 : 14, QString(), 255);
}

void TForm_Zendar::Show_Protocol_Activity(int colour_item)
{
    Panel_Status_Bar->Show_Protocol_Activity(colour_item);
}

void TForm_Zendar::Show_Link_Quality(int percent, int colour_item)
{
    Panel_Status_Bar->Show_Link_Quality(percent, colour_item);
}

void TForm_Zendar::Stop_Link_Quality_Display()
{
    Panel_Status_Bar->Stop_Link_Quality_Display();
}

void TForm_Zendar::Show_Link_Message(const QString& key)
{
    if (Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(7, key, 255);
}

void TForm_Zendar::Show_Write_Given_Up(const QString& key, const QString& what)
{
    // The text as it stands (type 4): the key's message with what was not written, in red.
    if (Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(
            4, Write_Given_Up_Text(key, what, [this](const QString& k) { return Context.Lang_Text(k); }), 255);
}

void TForm_Zendar::Show_Transfer_Failed()
{
    Panel_Status_Bar->Gauge_Transmit->setVisible(false);
    // A detection waiting for the controller's answer ends with the link.
    if (Windows && Windows->Form_Inject_Detect)
        Windows->Form_Inject_Detect->Link_Lost();
}

void TForm_Zendar::Refresh_Live_Displays()
{
    // The live displays follow the decoded current data (the link host's page refresh), not every block.
    if (Check)
        Check->Reply();
    if (!Check_Running())
        Program->Reply_Windows();
}

// The connection panel follows the link's state (Show_Link_Status).
void TForm_Zendar::Show_Live_Data_State(Live_Data_State) { }

void TForm_Zendar::Show_No_Current_Data(const QString&) { }

void TForm_Zendar::Show_Link_Status(const Link_Status& status)
{
    Panel_Status_Bar->Show_Link_Status(status);
}

void TForm_Zendar::Ask_Start_Stop_Check_Script()
{
    // The check's first step writes the factory configuration and the default map over the controller's: a start
    // names that, and the history copy kept before it (the question's default is No). The longer text takes the
    // message window's own font size so that it fits a small screen.
    if (!Windows || !Windows->Form_MSG) {
        Start_Stop_Check_Script();
        return;
    }
    if (Check_Running()) {
        Windows->Form_MSG->Show_MSG_Window(10, QString(), 0xFF0000, 34);
        return;
    }
    QString file = QStringLiteral("Temp.cfg");
    QString history = QStringLiteral("History");
    if (Context.Car_File) {
        file = Context.Car_File->History_Copy_File_Name();
        history
            = QDir::toNativeSeparators(QDir(Context.Car_File->Car_Folder())
                                           .filePath(QStringLiteral("History/") + QFileInfo(file).completeBaseName()));
    }
    Windows->Form_MSG->Show_MSG_Window(
        10, Context.Lang_Text(QStringLiteral("MSG_Zendar_Check_Start")).arg(file, history), 0xFF0000, 0);
}

bool TForm_Zendar::Check_Running() const
{
    return Check ? Check->Script.Check_Script_Running : Variable.Check_Script_Running;
}

void TForm_Zendar::Start_Stop_Check_Script()
{
    if (!Check)
        return;
    // A check starts only on a served controller (key S and a late Yes come here with Start disabled).
    if (!Check->Script.Check_Script_Running && !Check->Connected())
        return;
    if (!Check->Script.Check_Script_Running && !Keep_Configuration_Before_Check())
        return;
    Check->Script.Start_Stop_Check_Script();
    Check->Sync_Running();
}

bool TForm_Zendar::Keep_Configuration_Before_Check()
{
    // The check's first step replaces the controller's configuration and map with the factory ones at once: what the
    // program holds of them goes into the car file's history first, and without that copy the check does not start.
    if (!Context.Car_File)
        return false;
    const Car_File_Result kept = Context.Car_File->CFG_Keep_History_Copy(QStringLiteral("before_check"));
    if (!kept.Ok()) {
        Context.Show_Message(4,
            QStringLiteral("The installation check did not start: the configuration could not be kept in the "
                           "history first (%1). Check that the car folder can be written, then press Start again.")
                .arg(kept.Detail),
            0x0000FF);
        return false;
    }
    return true;
}

void TForm_Zendar::Close_Main_Window()
{
    close();
}

void TForm_Zendar::Reset_Status_Messages()
{
    if (Context.Status_Ring)
        Context.Status_Ring->Reset_Status_Messages();
}

void TForm_Zendar::Show_No_Port()
{
    Panel_Status_Bar->Show_No_Port();
}

void TForm_Zendar::Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected)
{
    if (Context.Link_Owner)
        if (Firmware_Session* firmware = Context.Link_Owner->Firmware())
            firmware->Log_Exchange(event, sum, last_byte, count, expected);
}

bool TForm_Zendar::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse table: a left press opens a value's indicator window, a right press the mini configuration.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QString name = watched->objectName();
        if (press->button() == Qt::LeftButton && Zendar_Indicator_Kind(name) > 0) {
            Show_Indicator(Zendar_Indicator_Kind(name));
            // A button still gets its own press.
            if (!qobject_cast<QPushButton*>(watched))
                return true;
        } else if (press->button() == Qt::RightButton) {
            Zendar_MiniCFG_State state;
            const bool shown = Windows && Windows->Form_MiniCFG && Windows->Form_MiniCFG->isVisible();
            state.Open_Group = shown ? MiniCFG_Group : 0;
            state.RPM_Grid = Context.Link.Firmware_Version > 0 && Link_Host && Link_Host->Set_Up().RPM_Grid;
            state.Work_State = Context.Live.Work_State;
            if (const int group = Zendar_MiniCFG_Group(name, state); group > 0) {
                Show_MiniCFG(group, false);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Zendar::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm_Zendar::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Every text of the window follows the font of its central panel; the Start button has its own, larger one.
    const int tenths = Text_Scale_Tenths(Panel_Zendar->width(), Panel_Zendar->height());
    if (tenths == Text_Tenths)
        return;
    Text_Tenths = tenths;
    const double size = Text_Scaled_Points(Design_Point_Size, tenths);
    QFont font = Panel_Zendar->font();
    font.setPointSizeF(size);
    Panel_Zendar->setFont(font);
    // A panel with a style sheet of its own, and its controls, take no font from their parents: each is given the
    // size itself.
    for (QWidget* styled : Panel_Zendar->findChildren<QWidget*>())
        if (!styled->styleSheet().isEmpty()) {
            QList<QWidget*> controls = styled->findChildren<QWidget*>();
            controls.prepend(styled);
            for (QWidget* control : controls) {
                QFont own = control->font();
                own.setPointSizeF(size);
                control->setFont(own);
            }
        }
    QFont start = Panel_Start->Label_Btn_Start->font();
    start.setPointSizeF(Text_Scaled_Points(Start_Point_Size, tenths));
    Panel_Start->Label_Btn_Start->setFont(start);
}

void TForm_Zendar::FormActivate()
{
    Variable.Controls_Settled_Zendar = true;
    // "Close, if another window is active": coming back to the main window closes the mini configuration.
    if (!Windows)
        return;
    if (TForm_MiniCFG* mini = Windows->Form_MiniCFG; mini && mini->MiniCFG_Shown && mini->CheckBox_MiniCFG->isChecked())
        mini->close();
}

void TForm_Zendar::closeEvent(QCloseEvent* event)
{
    // Changes the fitter made that neither the controller nor a car file holds are not lost without a word.
    if (Context.Car_File && Windows && Windows->Form_CFG) {
        Unsent_Edits_Close ask = Unsent_Edits_Close_Of(
            *Windows->Form_CFG->Page, Context.Link.Link_Connected, QStringLiteral("the program"));
        ask.Must_Close = Closing_For_Sibling;
        if (!Close_With_Unsent_Edits(this, *Context.Car_File, ask)) {
            event->ignore();
            return;
        }
    }
    if (Windows && Windows->Form_MiniCFG && Windows->Form_MiniCFG->isVisible())
        Windows->Form_MiniCFG->close();
    QMainWindow::closeEvent(event);
}
