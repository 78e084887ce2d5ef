// The configuration window's tool buttons joined to their windows: the RPM settings, the RPM scaler, the lambda
// corrector, the injection-type detection and the client database; and the per-reply steps of those windows.
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/car_file.h"
#include "config/client_search.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "link/current_data_reactions.h"
#include "link/firmware_version.h"
#include "link/request_loop.h"
#include "link/transmit_now.h"
#include "platform/forms/cfg_up_down.h"
#include "program/detection_question.h"
#include "program/forms/cfg_live_values.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/rpm_window_program_services.h"
#include "program/program_link.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_switch_panel.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{

constexpr uint8_t Item_RPM_Source = 69;
// The scaler's stage in Zendar (the window and the check alike).
constexpr int Scaler_Stage_Ms = 5000;

// Requests go to a connected controller only.
void Set_Pending(Program_Context& context, Request_Code code, Request_Cause cause)
{
    if (context.Link_Owner && context.Link.Link_Connected)
        context.Request_Exchange(code, cause);
}

void Set_Scan_Flag(Program_Context& context, bool on)
{
    context.Run.RPM_Scaler_Run = on;
    if (context.Link_Owner)
        context.Link_Owner->Controls().RPM_Scan_Running = on;
}

int Poll_Period(const Program_Context& context)
{
    return context.Settings ? context.Settings->Reply_Delay + context.Settings->Delay_Compensation : 160;
}

void Send_Item_Now(Program_Context& context, int item)
{
    if (context.Transmit_Now && context.Link.Link_Connected)
        context.Transmit_Now->Transmit_Item_Now_Direct(uint8_t(item));
}

// The RPM settings window in Zendar: items go at once and requests only to a connected controller; while the
// scan runs nothing else may write to the controller.
class Zendar_RPM_Window_Services : public RPM_Window_Program_Services
{
public:
    Zendar_RPM_Window_Services(Program_Context& context, TForm_Zendar& main, Configuration_Page& page)
        : RPM_Window_Program_Services(context, page)
        , Main(main)
    {
    }

    void Send_Item(int item) override { Send_Item_Now(Context, item); }
    void Send_Item_By_Rule(int item) override { Send_Item_Now(Context, item); }
    void Set_Pending(Request_Code code, Request_Cause cause) override { ::Set_Pending(Context, code, cause); }
    void Enable_Main_Controls(bool on) override
    {
        for (QWidget* w : std::initializer_list<QWidget*> { Page.Button_CFG_Receiv, Page.Button_CFG_Transmitt,
                 Page.Button_CFG_Save, Page.Button_CFG_Load, Page.Button_CFG_Default, Main.Panel_Diagram,
                 Main.Panel_Config, Main.Panel_Control->Label_Btn_Pult_Gas, Main.Panel_Control->Label_Btn_Pult_Petrol,
                 Main.Panel_Start->Label_Btn_Start })
            w->setEnabled(on);
    }
    // The language's font on the shared windows, as on Zendar's own.
    void Apply_Font(QWidget* control, unsigned) override { Main.Zendar_Set_Control_Font(control); }

private:
    TForm_Zendar& Main;
};

} // namespace

void Zendar_Program::Connect_Configuration_Tools()
{
    Program_Context& context = Context;
    TForm_Zendar* main = Windows.Form_Zendar;
    Configuration_Page* page = Windows.Form_CFG->Page;
    const auto text = [&context](const QString& key) { return context.Lang_Text(key); };
    // The language's font on the shared windows, as on Zendar's own.
    const auto font = [main](QWidget* control, unsigned) { main->Zendar_Set_Control_Font(control); };

    // RPM settings window.
    TForm_RPM* rpm = Windows.Form_RPM;
    auto* set_button = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_set"));
    rpm->Set_Services(std::make_unique<Zendar_RPM_Window_Services>(context, *main, *page));
    // A change on the page shows in the open window.
    const auto mirror = [&context, rpm] {
        if (!rpm->isVisible())
            return;
        const Configuration_Class& c = *context.Configuration;
        rpm->Mirror_Page(c.RPM_Sensitiv, c.RPM_Filter, c.RPM_AutoFilter, c.RPM_Source);
    };
    for (const char* name : { "UpDown_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Filter" })
        if (auto* up_down = page->Control_As<CFG_Up_Down>(QLatin1String(name)))
            QObject::connect(up_down, &CFG_Up_Down::Clicked, rpm, mirror);
    if (auto* box = page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_RPM_AutoFilter")))
        QObject::connect(box, &QCheckBox::toggled, rpm, mirror);
    if (auto* combo = page->Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_RPM_Source")))
        QObject::connect(combo, &QComboBox::textActivated, rpm, mirror);
    if (set_button) {
        set_button->setCheckable(true);
        QObject::connect(set_button, &QPushButton::toggled, rpm, [&context, rpm](bool down) {
            if (!down) {
                rpm->close();
                return;
            }
            const Configuration_Class& c = *context.Configuration;
            rpm->RPM_Form_Init(Poll_Period(context), c.RPM_Sensitiv, c.RPM_Filter, c.RPM_AutoFilter,
                RPM_Source_List(Program_Variant::Zendar), c.RPM_Source);
            rpm->show();
            rpm->raise();
        });
    }

    // RPM scaler in its own window.
    TForm_RPM_Scaler* scaler = Windows.Form_RPM_Scaler;
    scaler->Set_Options(RPM_Scaler_Options { 6, Scaler_Stage_Ms, false });
    RPM_Scaler_Window_Links scaler_links;
    scaler_links.Text = text;
    scaler_links.Petrol = [&context] { Set_Pending(context, Request_Code::Petrol, Request_Cause::Run_Step); };
    scaler_links.Set_Prescaler = [&context, page](const QString& ratio) {
        page->Editor().Set_RPM_Source(ratio);
        Send_Item_Now(context, Item_RPM_Source);
    };
    scaler_links.Set_Threshold = [&context, page](int hundredths) {
        page->Editor().Set_RPM_Sensitiv(hundredths);
        Set_Pending(context, Request_Code::RPM_Sensitivity, Request_Cause::Run_Step);
    };
    scaler_links.Running_Changed = [&context](bool on) { Set_Scan_Flag(context, on); };
    scaler_links.Enable_Main_Window = [main](bool on) { main->setEnabled(on); };
    scaler_links.Apply_Font = font;
    scaler_links.Skin_On = [] { return false; };
    scaler->Set_Links(std::move(scaler_links));
    if (auto* button = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler"))) {
        QObject::connect(button, &QPushButton::clicked, scaler, [&context, scaler, page] {
            if (!context.Link.Link_Connected)
                return;
            scaler->Set_Counts(RPM_Scaler_Compute_Counts(Poll_Period(context), Scaler_Stage_Ms, Scaler_Stage_Ms));
            const auto* virtual_box = page->Control_As<QAbstractButton>(QStringLiteral("CheckBox_CFG_RPM_Virtual"));
            const bool with_threshold
                = RPM_Scaler_Threshold_Writable(context.Link.Firmware_Version, context.Link.Protocol_Class())
                && !(virtual_box && virtual_box->isChecked());
            scaler->Prepare(context.Live.Engine_Speed, context.Configuration->RPM_Source,
                context.Configuration->RPM_Sensitiv, with_threshold);
            scaler->show();
            scaler->raise();
        });
    }

    // Lambda corrector.
    TForm_Lambda* lambda = Windows.Form_Lambda;
    lambda->Attach(&Context.Calibration.Lambda, Context.Configuration.get());
    lambda->Set_Text(text);
    lambda->Set_Font(font);
    lambda->Set_Service_Mode(false);
    if (auto* button = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_Lambda")))
        QObject::connect(button, &QPushButton::clicked, lambda, [lambda, page] {
            lambda->show();
            lambda->move(page->window()->geometry().topLeft() + QPoint(20, 60));
            lambda->raise();
        });

    // Injection-type detection: the configuration window's button (opener 2); the injection view's opens it as 1.
    TForm_Inject_Detect* detect = Windows.Form_Inject_Detect;
    Inject_Detect_Window_Links detect_links;
    detect_links.Text = text;
    detect_links.Rpm = [&context] { return context.Live.Engine_Speed; };
    detect_links.Start = [&context] {
        context.Link.Special_Command |= 0x01;
        context.Run.Detection_Run = true;
        Set_Pending(context, Request_Code::Inject_Detect, Request_Cause::Run_Step);
    };
    detect_links.Clear_Command = [&context] {
        context.Link.Special_Command &= uint8_t(~0x01);
        context.Run.Detection_Run = false;
    };
    detect_links.Apply_Font = font;
    detect_links.Skin_On = [] { return false; };
    detect->Set_Links(std::move(detect_links));
    if (auto* button = page->Control_As<QPushButton>(QStringLiteral("Button_Inject_Detect"))) {
        button->setCheckable(true);
        QObject::connect(button, &QPushButton::toggled, detect, [this, &context, detect, page, button](bool down) {
            if (!down) {
                if (detect->Opener() == 2)
                    detect->close();
                return;
            }
            if (!Detection_Confirmed()) {
                const QSignalBlocker quiet(button);
                button->setChecked(false);
                return;
            }
            TForm_Inject_Detect::Opener_Links opener;
            opener.Opener = 2;
            opener.Centre_On = page->window();
            opener.Closed = [button] { button->setChecked(false); };
            detect->Open(context.Link.Firmware_Version, std::move(opener));
        });
    }

    // Client database.
    DTB_Links dtb_links;
    dtb_links.Text = text;
    dtb_links.Folder = [&context] { return context.Car_File->Car_Folder(); };
    dtb_links.Read_Table = [&context](const QString& folder) { return Read_Client_Table(folder, *context.Settings); };
    dtb_links.Load_File = [&context, page](const QString& folder, const QString& file_name) {
        context.Car_File->CFG_Take_File_Path(folder, file_name);
        // While connected the file is loaded after the next reply; else at once.
        if (context.Link.Link_Connected && context.Link_Owner) {
            context.Request_Exchange(Request_Code::Load_Car_File, Request_Cause::Read);
            return;
        }
        page->Client().CFG_Load_File();
    };
    dtb_links.Main_Window = [page]() -> QWidget* { return page->window(); };
    Windows.Form_DTB->Set_Links(std::move(dtb_links));
    if (auto* view = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_User_View")))
        QObject::connect(view, &QPushButton::clicked, Windows.Form_DTB, [this] {
            Windows.Form_DTB->show();
            Windows.Form_DTB->raise();
        });
}

// After every current-data reply the open configuration window shows the live values beside its editors.
void Zendar_Program::Configuration_Window_Live_Values()
{
    Configuration_Page* page = Windows.Form_CFG->Page;
    // The mini configuration shows the page's controls on its own: their live values follow as well.
    const bool mini = Windows.Form_MiniCFG && Windows.Form_MiniCFG->MiniCFG_Shown;
    if ((!Windows.Form_CFG->isVisible() && !mini) || !Context.Configuration)
        return;
    Show_CFG_Live_Values(*page, Context.Live, *Context.Configuration);
}

// After every reply outside the check: the windows' own steps.
void Zendar_Program::Reply_Windows()
{
    const Live_State& live = Context.Live;
    if (Windows.Form_Lambda->isVisible() && Context.Configuration)
        Windows.Form_Lambda->Lambda_Update_Signals(
            live.Lambda_Input, live.Lambda_Corrector_Output, Context.Configuration->Lambda_Scale);
    if (Context.Configuration) {
        Windows.Form_RPM->Current_Data(live.Engine_Speed, Context.Configuration->RPM_Sensitiv);
        Windows.Form_RPM->RPM_Scan_Tick(Context.Link.Link_Connected);
    }
    // The open window shows the speed between scans too.
    if (Windows.Form_RPM->isVisible() && !Windows.Form_RPM->Scan().Running())
        if (auto* current = Windows.Form_RPM->findChild<QLineEdit*>(QStringLiteral("Edit_RPM_Current")))
            current->setText(QString::number(live.Engine_Speed));
    // The operating point in the grid of the configuration window's dependence entry, while it is in view.
    if (RPM_Grid_Editor* grid = Windows.Form_CFG->Grid_Editor; grid && grid->RPM_Grid_Shown() && grid->isVisible())
        grid->RPM_Grid_Mark_Point();
    if (!Context.Link.Link_Connected)
        return;
    if (Windows.Form_RPM_Scaler->Running())
        Windows.Form_RPM_Scaler->RPM_Scaler_Tick(live.Engine_Speed);
    Windows.Form_Inject_Detect->Inject_Detect_Animate();
}

// The controller's detection program writes the configuration as this program holds it before it detects: a file
// loaded and not sent would replace the controller's without a word. Both openers of the detection ask here.
bool Zendar_Program::Detection_Confirmed()
{
    return Inject_Detect_Confirmed(Context);
}
