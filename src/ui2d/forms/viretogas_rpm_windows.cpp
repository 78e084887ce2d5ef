/*
 * Joins the windows for the engine-speed input, the lambda corrector and the injection detection
 * to the configuration, the live values and the link. Wire_RPM_Scaler_And_Detection is the entry
 * for the wiring and runs the RPM and lambda wiring too; after that, actions in the windows change
 * the configuration and queue an exchange or send an item. Live data comes back through
 * Tick_RPM_Scaler_And_Detection, and the outcome of a detection through the small functions near
 * the end. The wiring needs the windows created and belongs in one call, as a second would connect
 * the signals twice.
 */
#include "ui2d/forms/viretogas_rpm_windows.h"

#include "calibration/calibration_car_file.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "calibration/lambda_corrector.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/request_loop.h"
#include "link/transmit_now.h"
#include "program/detection_question.h"
#include "program/forms/rpm_window_program_services.h"
#include "program/program_link.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"

#include "platform/forms/cfg_up_down.h"
#include "platform/forms/control_font.h"
#include "ui2d/forms/main_window_fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <optional>

namespace
{

constexpr uint8_t Item_RPM_Source = 69;

void Set_Scan_Flag(Program_Context& context, bool on)
{
    // A scan is noted in two places, the run flags and the link's controls; they are set together
    // here so that they agree.
    context.Run.RPM_Scaler_Run = on;
    if (context.Link_Owner)
        context.Link_Owner->Controls().RPM_Scan_Running = on;
}

int Poll_Period(const Program_Context& context)
{
    // Worked out at each call, so changed delays count from the next opening: 100 and 20 give 120.
    // Without settings the period is 160.
    return context.Settings ? context.Settings->Reply_Delay + context.Settings->Delay_Compensation : 160;
}

// The program's font setting on a control of the shared windows.
std::function<void(QWidget*, unsigned)> Font_Applier(Program_Context& context)
{
    // The settings are read when the font is applied, not when this function object is made, so a
    // later font choice is followed. The context must outlive the returned function.
    return [&context](QWidget* control, unsigned parts) {
        if (context.Settings)
            Apply_Font_To_Control(control, Configured_Control_Font(*context.Settings), parts);
    };
}

void Send_Item_Now(Program_Context& context, int item)
{
    if (context.Transmit_Now)
        context.Transmit_Now->Transmit_Item_Now_Direct(uint8_t(item));
}

namespace
{

// The RPM settings window in the 2D program: the auto filter obeys the transmit-now setting, a scan holds the
// transfer buttons of the Configuration and Calibration pages and the work-mode button.
class ViretoGAS_RPM_Window_Services : public RPM_Window_Program_Services
{
public:
    ViretoGAS_RPM_Window_Services(Program_Context& context, TForm_ViretoGAS* main)
        : RPM_Window_Program_Services(context, *main->TabSheet_Configuration)
        , Main(main)
        , Font(Font_Applier(context))
    {
    }

    void Send_Item(int item) override { Send_Item_Now(Context, item); }
    void Send_Item_By_Rule(int item) override
    {
        if (Context.Transmit_Now)
            Context.Transmit_Now->Transmit_Item_Now(uint8_t(item));
    }
    void Set_Pending(Request_Code code, Request_Cause cause) override { Context.Request_Exchange(code, cause); }
    void Enable_Main_Controls(bool on) override
    {
        // Enabling switches on all eleven buttons whatever their state was before, and none is
        // tested for null, so a button added to the list must exist on its page.
        Configuration_Page* page = &Page;
        for (QWidget* w : std::initializer_list<QWidget*> { page->Button_CFG_Receiv, page->Button_CFG_Transmitt,
                 page->Button_CFG_Save, page->Button_CFG_Load, page->Button_CFG_Default,
                 Main->TabSheet_Calibration->Button_CLB_Receiv, Main->TabSheet_Calibration->Button_CLB_Transmitt,
                 Main->TabSheet_Calibration->Button_CLB_Save, Main->TabSheet_Calibration->Button_CLB_Load,
                 Main->TabSheet_Calibration->Button_CLB_Default, Main->Button_WorkMode })
            w->setEnabled(on);
    }
    void Apply_Font(QWidget* control, unsigned parts) override { Font(control, parts); }

private:
    TForm_ViretoGAS* Main;
    std::function<void(QWidget*, unsigned)> Font;
};

} // namespace

void Wire_RPM_Window(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    Configuration_Page* page = main->TabSheet_Configuration;
    TForm_RPM* form = windows.Form_RPM;
    auto* set_button = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_set"));
    form->Set_Services(std::make_unique<ViretoGAS_RPM_Window_Services>(context, main));
    // A change on the page shows in the open window; the page's own handler has stored it by then.
    const auto mirror = [&context, form] {
        // A hidden window is skipped, because RPM_Form_Init gives it the current values when it
        // opens.
        if (!form->isVisible())
            return;
        const Configuration_Class& c = *context.Configuration;
        form->Mirror_Page(c.RPM_Sensitiv, c.RPM_Filter, c.RPM_AutoFilter, c.RPM_Source);
    };
    // Qt calls the slots of a signal in the order of connection, so the mirror sees the new value
    // only if the page connected its own handlers before this function runs.
    for (const char* name : { "UpDown_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Filter" })
        if (auto* up_down = page->Control_As<CFG_Up_Down>(QLatin1String(name)))
            QObject::connect(up_down, &CFG_Up_Down::Clicked, form, mirror);
    if (auto* box = page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_RPM_AutoFilter")))
        QObject::connect(box, &QCheckBox::toggled, form, mirror);
    if (auto* combo = page->Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_RPM_Source")))
        QObject::connect(combo, &QComboBox::textActivated, form, mirror);
    if (!set_button)
        return;
    set_button->setCheckable(true);
    QObject::connect(set_button, &QPushButton::toggled, form, [&context, form](bool down) {
        if (!down) {
            form->close();
            return;
        }
        // The car files exist once the program has started; a save during the scan keeps the saved values.
        if (context.Car_File_Hooks)
            context.Car_File_Hooks->Kept_Values = [form](Configuration_Class& config) {
                // While a scan runs, the configuration handed to this hook gets the sensitivity
                // and auto filter that the scan holds as saved: with 30 saved and 55 being tried,
                // 30 is put in. The filter and the source are left as they are, and without a scan
                // nothing is changed.
                if (!form->Scan().Running())
                    return;
                config.RPM_Sensitiv = form->Scan().Saved_Sensitivity();
                config.RPM_AutoFilter = form->Scan().Saved_Auto_Filter();
            };
        const Configuration_Class& c = *context.Configuration;
        form->RPM_Form_Init(Poll_Period(context), c.RPM_Sensitiv, c.RPM_Filter, c.RPM_AutoFilter,
            RPM_Source_List(Program_Variant::ViretoGAS), c.RPM_Source);
        form->show();
        form->raise();
    });
}

} // namespace

std::function<void(QWidget*, unsigned)> Program_Font_Applier(Program_Context& context)
{
    return Font_Applier(context);
}

void Wire_Lambda_Window(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    Configuration_Page* page = main->TabSheet_Configuration;
    TForm_Lambda* form = windows.Form_Lambda;
    form->Attach(&context.Calibration.Lambda, context.Configuration.get());
    form->Set_Text([&context](const QString& key) { return context.Lang_Text(key); });
    form->Set_Font(Font_Applier(context));
    form->Set_Service_Mode(context.Settings && context.Settings->Service_Mode);
    // The words as the dialog opened: only a choice made in it is sent at once when it closes.
    auto opened = std::make_shared<std::optional<Lambda_Words>>();
    form->Set_Closed([&context, &windows, opened] {
        const Configuration_Class& c = *context.Configuration;
        const Lambda_Words now { c.Lambda_Corr_U, c.Lambda_Corr_H, c.Lambda_Corr_L };
        // The optional is shared with the button handler, which fills it on opening. What counts
        // is the difference from the opening words: one that went from 1 to 2 and back to 1 is no
        // change. A close without a recorded opening gives false.
        const bool changed = opened->has_value() && **opened != now;
        opened->reset();
        // These conditions must hold together for the immediate send. Otherwise the choice stays
        // in the configuration, and the caption set below marks it if it is still waiting.
        if (changed && context.Transmit_Now && context.Calibration.Lambda.Waiting(c)
            && Lambda_Corrector_Available(context.Link.Firmware_Version, c))
            context.Transmit_Now->Transmit_Items_Now({ 0xA0, 0xA1, 0xA2 });
        Show_Lambda_Mode_Caption(context, windows);
    });
    auto* button = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_Lambda"));
    if (!button)
        return;
    QObject::connect(button, &QPushButton::clicked, form, [&context, form, main, page, opened] {
        const Configuration_Class& c = *context.Configuration;
        // A click while the dialog is already open must not record the words again: that would
        // hide a choice made since it opened, and closing would then send nothing.
        if (!form->isVisible())
            *opened = Lambda_Words { c.Lambda_Corr_U, c.Lambda_Corr_H, c.Lambda_Corr_L };
        form->show();
        // The panel's place is relative to its parent, so it is added to the window's place on the
        // screen: a window at (100, 80) and a panel at (10, 30) give (111, 165).
        form->move(main->geometry().topLeft() + page->Panel_CFG_Options->geometry().topLeft() + QPoint(1, 55));
        form->raise();
    });
}

void Apply_Lambda_Corrector_Button(Program_Context& context, ViretoGAS_Windows& windows)
{
    if (!windows.Form_ViretoGAS || !context.Configuration)
        return;
    auto* button
        = windows.Form_ViretoGAS->TabSheet_Configuration->Control_As<QPushButton>(QStringLiteral("Button_CFG_Lambda"));
    if (!button)
        return;
    const int version = context.Link.Firmware_Version;
    // Two tests with different reach: Available also looks at the configuration and decides the
    // button, while Capable looks at the firmware version alone. An open dialog is closed when the
    // version is not capable; if the version is capable but the corrector is not available, the
    // dialog stays open, limited to translation.
    const bool available = Lambda_Corrector_Available(version, *context.Configuration);
    button->setEnabled(available);
    TForm_Lambda* form = windows.Form_Lambda;
    if (!form || !form->isVisible())
        return;
    if (!Lambda_Corrector_Capable(version))
        form->close();
    else
        form->Lambda_Translation_Only(!available);
}

void Show_Lambda_Mode_Caption(Program_Context& context, ViretoGAS_Windows& windows)
{
    auto* button
        = windows.Form_ViretoGAS->TabSheet_Configuration->Control_As<QPushButton>(QStringLiteral("Button_CFG_Lambda"));
    if (!button || !context.Configuration)
        return;
    // Modes 2 and 3 share one caption. The mask below keeps the index inside the four keys: mode 3
    // picks Correction, and a 5 would pick Emulation.
    const char* keys[4] = { "Button_CFG_Lambda_Translation", "Button_CFG_Lambda_Emulation",
        "Button_CFG_Lambda_Correction", "Button_CFG_Lambda_Correction" };
    const int mode = int(Lambda_Mode_Of(context.Configuration->Lambda_Corr_U));
    QString caption = context.Lang_Text(QStringLiteral("Button_CFG_Lambda_Corrector")) + " : "
        + context.Lang_Text(QLatin1String(keys[mode & 3]));
    // A choice made since the last read is in the configuration only, until a Transmit writes it.
    if (context.Calibration.Lambda.Waiting(*context.Configuration))
        caption += QLatin1Char(' ') + context.Lang_Text(QStringLiteral("Button_CFG_Lambda_Waiting"));
    button->setText(caption);
}

void Wire_RPM_Scaler_And_Detection(Program_Context& context, ViretoGAS_Windows& windows)
{
    Show_Lambda_Mode_Caption(context, windows);
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    Configuration_Page* page = main->TabSheet_Configuration;
    TForm_RPM_Scaler* scaler = windows.Form_RPM_Scaler;
    TForm_Inject_Detect* detect = windows.Form_Inject_Detect;
    const auto text = [&context](const QString& key) { return context.Lang_Text(key); };

    RPM_Scaler_Window_Links scaler_links;
    scaler_links.Text = text;
    scaler_links.Petrol = [&context] { context.Request_Exchange(Request_Code::Petrol, Request_Cause::Run_Step); };
    scaler_links.Set_Prescaler = [&context, page](const QString& ratio) {
        // The send names just the item and carries no value, so the editor has to take the ratio
        // first. The threshold below keeps the same order but goes out through a queued request.
        page->Editor().Set_RPM_Source(ratio);
        if (context.Transmit_Now)
            context.Transmit_Now->Transmit_Item_Now_Direct(Item_RPM_Source);
    };
    scaler_links.Set_Threshold = [&context, page](int hundredths) {
        page->Editor().Set_RPM_Sensitiv(hundredths);
        context.Request_Exchange(Request_Code::RPM_Sensitivity, Request_Cause::Run_Step);
    };
    scaler_links.Running_Changed = [&context](bool on) { Set_Scan_Flag(context, on); };
    scaler_links.Enable_Main_Window = [&context](bool on) { context.Enable_Main_Window(on); };
    scaler_links.Apply_Font = Font_Applier(context);
    scaler_links.Skin_On = [&context] { return context.Settings && context.Settings->Skin_On; };
    scaler->Set_Links(std::move(scaler_links));

    Wire_RPM_Window(context, windows);
    Wire_Lambda_Window(context, windows);

    if (auto* button = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler"))) {
        QObject::connect(button, &QPushButton::clicked, scaler, [&context, scaler, page] {
            const int period = Poll_Period(context);
            scaler->Set_Counts(RPM_Scaler_Compute_Counts(period, 4000, 4000));
            const auto* virtual_box = page->Control_As<QAbstractButton>(QStringLiteral("CheckBox_CFG_RPM_Virtual"));
            // The threshold is included when the firmware and protocol allow writing it and the
            // virtual RPM box is not ticked; a page without that box counts as not ticked.
            const bool with_threshold
                = RPM_Scaler_Threshold_Writable(context.Link.Firmware_Version, context.Link.Protocol_Class())
                && !(virtual_box && virtual_box->isChecked());
            scaler->Prepare(context.Live.Engine_Speed, context.Configuration->RPM_Source,
                context.Configuration->RPM_Sensitiv, with_threshold);
            scaler->show();
            scaler->raise();
        });
    }

    if (auto* button = page->Control_As<QPushButton>(QStringLiteral("Button_Inject_Detect"))) {
        button->setCheckable(true);
        detect->Set_Links([&context, text, button] {
            Inject_Detect_Window_Links links;
            links.Text = text;
            links.Rpm = [&context] { return context.Live.Engine_Speed; };
            links.Start = [&context] {
                // The detection touches bit 0 alone and keeps the others, so 0x06 becomes 0x07
                // here and 0x06 again in Clear_Command. The command bit and the run flag are set
                // before the request is queued, so that the exchange finds both in place.
                context.Link.Special_Command |= 0x01;
                context.Run.Detection_Run = true;
                context.Request_Exchange(Request_Code::Inject_Detect, Request_Cause::Run_Step);
            };
            links.Clear_Command = [&context] {
                context.Link.Special_Command &= uint8_t(~0x01);
                context.Run.Detection_Run = false;
            };
            links.Apply_Font = Font_Applier(context);
            links.Skin_On = [&context] { return context.Settings && context.Settings->Skin_On; };
            return links;
        }());
        QObject::connect(button, &QPushButton::toggled, detect, [&context, detect, main, button](bool down) {
            if (!down) {
                // Opener 2 is this button and 3 the wizard, so releasing the button does not close
                // a window that the wizard opened.
                if (detect->Opener() == 2)
                    detect->close();
                return;
            }
            if (!Inject_Detect_Confirmed(context)) {
                // Blocks the signal so that raising the button after a refusal does not come back
                // into this handler as a release.
                const QSignalBlocker quiet(button);
                button->setChecked(false);
                return;
            }
            TForm_Inject_Detect::Opener_Links opener;
            opener.Opener = 2;
            opener.Centre_On = main;
            opener.Closed = [button] { button->setChecked(false); };
            detect->Open(context.Link.Firmware_Version, std::move(opener));
        });
    }
}

// A refusal calls closed at once, and otherwise it is handed to the window with the other links,
// so the wizard has one way to learn that the detection is over. copy_type is not called on a
// refusal.
void Open_Inject_Detect_From_Wizard(Program_Context& context, ViretoGAS_Windows& windows, QWidget* wizard,
    std::function<void(TForm_Inject_Detect::Injection)> copy_type, std::function<void()> closed)
{
    if (!Inject_Detect_Confirmed(context)) {
        // Refused: as a detection window closed without a run.
        if (closed)
            closed();
        return;
    }
    TForm_Inject_Detect::Opener_Links opener;
    opener.Opener = 3;
    opener.Centre_On = wizard;
    opener.Result = std::move(copy_type);
    opener.Closed = std::move(closed);
    windows.Form_Inject_Detect->Open(context.Link.Firmware_Version, std::move(opener));
}

// The order follows the need for a link. The lambda and RPM windows are updated even without one,
// and the RPM scan is told the link state; the scaler and the detection advance only while
// connected. Current_Data comes before the scan tick, so the window has the speed of this pass
// when the scan moves on.
void Tick_RPM_Scaler_And_Detection(Program_Context& context, ViretoGAS_Windows& windows)
{
    if (windows.Form_Lambda && context.Configuration)
        windows.Form_Lambda->Lambda_Update_Signals(
            context.Live.Lambda_Input, context.Live.Lambda_Corrector_Output, context.Configuration->Lambda_Scale);
    if (windows.Form_RPM && context.Configuration) {
        windows.Form_RPM->Current_Data(context.Live.Engine_Speed, context.Configuration->RPM_Sensitiv);
        windows.Form_RPM->RPM_Scan_Tick(context.Link.Link_Connected);
    }
    if (!context.Link.Link_Connected)
        return;
    if (windows.Form_RPM_Scaler && windows.Form_RPM_Scaler->Running())
        windows.Form_RPM_Scaler->RPM_Scaler_Tick(context.Live.Engine_Speed);
    if (windows.Form_Inject_Detect)
        windows.Form_Inject_Detect->Inject_Detect_Animate();
}

// The type is read from the page's radio buttons, so the page must already show the outcome of the
// run when this is called. Mono is the fallback: it is reported when neither of the two other
// buttons is found checked.
void Inject_Detection_Result(ViretoGAS_Windows& windows)
{
    Configuration_Page* page = windows.Form_ViretoGAS->TabSheet_Configuration;
    const auto checked = [page](const char* name) {
        const auto* b = page->Control_As<QRadioButton>(QLatin1String(name));
        return b && b->isChecked();
    };
    using Injection = TForm_Inject_Detect::Injection;
    const Injection type = checked("RadioButton_CFG_SequentInjection") ? Injection::Sequent
        : checked("RadioButton_CFG_NoSequentInjection")                ? Injection::No_Sequent
                                                                       : Injection::Mono;
    windows.Form_Inject_Detect->Inject_Detect_Result(type);
}

void Inject_Detection_Timed_Out(ViretoGAS_Windows& windows)
{
    if (windows.Form_Inject_Detect)
        windows.Form_Inject_Detect->Inject_Detect_Timed_Out();
}

void Link_Lost_During_Detection(Program_Context&, ViretoGAS_Windows& windows)
{
    if (windows.Form_Inject_Detect)
        windows.Form_Inject_Detect->Link_Lost();
}

void Main_Window_Activated(Program_Context& context, ViretoGAS_Windows& windows)
{
    // The reload request is asked for last: without a link the test stops earlier and the request
    // is not taken, so it can still be met at a later activation.
    if (windows.Form_Inject_Detect && context.Link.Link_Connected && windows.Form_Inject_Detect->Take_Reload_Request())
        context.Request_Exchange(Request_Code::Read_Configuration, Request_Cause::Read);
}

bool Close_Allowed_During_RPM_Adjustment(Program_Context& context, ViretoGAS_Windows& windows)
{
    const bool scanning = windows.Form_RPM && windows.Form_RPM->Scan().Running();
    const bool searching = windows.Form_RPM_Scaler && windows.Form_RPM_Scaler->Running();
    if (!scanning && !searching)
        return true;
    QMessageBox question(QMessageBox::Question, windows.Form_ViretoGAS->windowTitle(),
        context.Lang_Text(QStringLiteral("MSG_RPM_Scaler")), QMessageBox::Yes | QMessageBox::No,
        windows.Form_ViretoGAS);
    question.setObjectName(QStringLiteral("Question_Close_During_RPM_Adjustment"));
    question.setDefaultButton(QMessageBox::No);
    // exec() runs its own event loop, so timers and link events go on while the question is open.
    // Any answer but Yes keeps the program open, and No is the default, so a stray Enter does not
    // end a run.
    return question.exec() == QMessageBox::Yes;
}
