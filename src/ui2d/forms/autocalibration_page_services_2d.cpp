/*
 * Ties the AutoCalibration page to the main window of the 2D program. Attach_AutoCalibration gives
 * the page its services object, adds its settings to the saving hook and passes it the live data
 * at each refresh. From then on the page reaches the window through the services, many of which
 * forward to the Calibration page's services in Shared. Run_State brackets a run: its start locks
 * the controls that could interfere, its end releases them. Close_Allowed_During_AutoCalibration
 * handles a window that is closed in the middle of a run.
 */
#include "ui2d/forms/autocalibration_page_services_2d.h"

#include "calibration/calibration_car_file.h"
#include "calibration/forms/calibration_page.h"
#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "config/injector_types.h"
#include "config/settings.h"
#include "link/link_controls.h"
#include "link/link_session.h"
#include "link/link_warnings.h"
#include "program/calibration_run_link.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "ui2d/forms/form_viretogas.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{

// Positions of the two pages in PageControl_ViretoGAS. They must follow the order of its tabs,
// since Run_State locks and releases the tabs by these numbers.
constexpr int Main_Page_Configuration = 1;
constexpr int Main_Page_Calibration = 2;

} // namespace

namespace
{

// True when saving would replace a file that is already on disk under a changed car name. Without
// a car file object, or with no file at the path, there is nothing to ask about.
bool Car_File_Overwrite_Pending(const Program_Context& context)
{
    const Car_File_Class* car = context.Car_File.get();
    return car && car->Car_File_Named && car->Car_Name_Changed && car->Car_File_Chosen()
        && QFileInfo(car->Current_File_Path()).isFile();
}

} // namespace

void AutoCalibration_Page_Services_2D::Ask_Car_File_Overwrite()
{
    if (Car_File_Overwrite_Pending(Window.Context) && Window.TabSheet_Configuration)
        Window.TabSheet_Configuration->Client().CFG_Ask_Save_File();
}

// Without a connection nothing is asked, stamped or requested. Otherwise the request becomes
// pending at once and does not wait for the answer to the overwrite question.
void AutoCalibration_Page_Services_2D::Factors_Transmit()
{
    if (!Connected())
        return;
    // The end of an adjustment run sends the factors from within the reply handling: the question waits until
    // that has returned, while the link polls on.
    if (Car_File_Overwrite_Pending(Window.Context)) {
        // The page may be gone by the time the timer fires; the QPointer then reads null and the
        // question is dropped.
        QPointer<Configuration_Page> page = Window.TabSheet_Configuration;
        QTimer::singleShot(0, page, [page] {
            if (page)
                page->Client().CFG_Ask_Save_File();
        });
    }
    if (Window.Link_Host) {
        Window.Link_Host->Stamp_Configuration();
        if (Window.Context.Link.Protocol_Class() != 0x17)
            Window.Link_Host->Show_Transmit_Progress(0, 6);
    }
    Shared.Set_Pending_Request(Request_Code::Transmit_Injector_Factors, Request_Cause::Transmit);
}

bool AutoCalibration_Page_Services_2D::Transmitting() const
{
    Link_Session* session = Window.Context.Link_Owner ? Window.Context.Link_Owner->Session() : nullptr;
    return session && session->Transfer().Transmitting;
}

Configuration_Class* AutoCalibration_Page_Services_2D::Configuration() const
{
    return Window.Context.Configuration.get();
}

int AutoCalibration_Page_Services_2D::Cylinders() const
{
    return Window.Cylinders();
}

void AutoCalibration_Page_Services_2D::Show_Configuration()
{
    Window.TabSheet_Configuration->Editor().CFG_Show();
}

void AutoCalibration_Page_Services_2D::Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down)
{
    Window.Set_Forcing_Buttons(down, Window.Cylinders());
}

// Run_State keeps the Configuration and Calibration tabs disabled during a run, so the tab is
// enabled before it is shown. It stays enabled until the next Run_State call.
void AutoCalibration_Page_Services_2D::Show_Main_Page(int index)
{
    Window.PageControl_ViretoGAS->setTabEnabled(index, true);
    Window.PageControl_ViretoGAS->setCurrentIndex(index);
}

void AutoCalibration_Page_Services_2D::Map_Changed()
{
    Window.TabSheet_Calibration->Map_Changed();
}

void AutoCalibration_Page_Services_2D::Set_Idling_Checked(bool checked)
{
    Window.TabSheet_Calibration->CheckBox_CLB_Idling->setChecked(checked);
}

void AutoCalibration_Page_Services_2D::Script_Error(const QString& text)
{
    Window.Context.Show_Message(4, text, 255);
}

void AutoCalibration_Page_Services_2D::Run_State(bool running)
{
    // The map view reads MAP points; the run needs the link for its own requests and shows the map itself.
    Calibration_Page& calibration = *Window.TabSheet_Calibration;
    if (running && calibration.Button_CLB_Mapa->isChecked()) {
        // setChecked does not emit clicked, so the click handler is called by hand to carry out
        // the switch-off.
        calibration.Button_CLB_Mapa->setChecked(false);
        calibration.Button_CLB_MapaClick();
    }
    if (running && Window.Context.Car_File_Hooks) {
        // Joined to what another window keeps (the sensitivity scan), not in its place.
        AutoCalibration_Page* page = Window.TabSheet_AutoCalibration;
        // A copy, because the assignment below destroys the function stored there. The earlier
        // hook runs first and the page's values are added after it.
        auto previous = Window.Context.Car_File_Hooks->Kept_Values;
        Window.Context.Car_File_Hooks->Kept_Values = [previous, page](Configuration_Class& config) {
            if (previous)
                previous(config);
            page->Values_For_File(config);
        };
    }
    Link_Calibration_Run(Window.Context, running);
    Window.Set_Injectors_Owned(running);
    Window.Button_WorkMode->setEnabled(!running && Connected());
    // WA_ForceDisabled tells whether the button itself was disabled, not merely a parent. It must
    // be read before the setEnabled below changes it. Starts and ends have to alternate: a second
    // start in a row would store the disabled state that the first one set.
    if (running)
        Input_Enabled_Before_Run = !Window.Button_Input->testAttribute(Qt::WA_ForceDisabled); // its own state
    Window.Button_Input->setEnabled(!running && Input_Enabled_Before_Run);
    // The map and the configuration change under the run: their pages are shown, not edited.
    Window.PageControl_ViretoGAS->setTabEnabled(Main_Page_Configuration, !running);
    Window.PageControl_ViretoGAS->setTabEnabled(Main_Page_Calibration, !running);
}

void AutoCalibration_Page_Services_2D::Steps_Ended()
{
    Window.Gauge_Transmit->setVisible(false);
    Window.Button_Input->setVisible(true);
}

QString AutoCalibration_Page_Services_2D::Settings_File_Path() const
{
    return Window.Context.Settings ? Window.Context.Settings->Settings_File_Path() : QString();
}

std::pair<int, int> AutoCalibration_Page_Services_2D::Recommended_Idle_Gas() const
{
    // These limits stand whenever Injector_Idle_Time_Range leaves them unchanged for the injector
    // type.
    int minimum = 4000;
    int maximum = 5500;
    Injector_Idle_Time_Range(Shared.Default_Conditions().Injector_Type, minimum, maximum);
    return { minimum, maximum };
}

// The settings must exist before this call, and the context has to outlive the hook and the
// connection, which both refer to it.
void Attach_AutoCalibration(TForm_ViretoGAS& window)
{
    Program_Context& context = window.Context;
    AutoCalibration_Page* page = window.TabSheet_AutoCalibration;
    page->Attach(*context.Settings, context.Calibration, std::make_unique<AutoCalibration_Page_Services_2D>(window),
        Autocal_Options_For(Program_Variant::ViretoGAS));
    Settings_Class* settings = context.Settings.get();
    settings->Hooks.ACB_Save_Settings = [settings, &context](Key_File& file) {
        // The texts are looked up when the settings are saved, so they come in the language in use
        // at that moment.
        const Language_Text text = [&context](const QString& key) { return context.Lang_Text(key).toLocal8Bit(); };
        ACB_Save_Settings(file, *settings, text);
        ADJ_Save_Settings(file, *settings, text);
    };
    // With the page as the receiver, Qt drops the connection when the page is destroyed.
    QObject::connect(&window, &TForm_ViretoGAS::Live_Data_Refreshed, page, [&context, page] {
        page->Current_Data(context.Live);
        page->Display_Refresh(context.Live);
    });
}

bool Close_Allowed_During_AutoCalibration(TForm_ViretoGAS& window)
{
    AutoCalibration_Page* page = window.TabSheet_AutoCalibration;
    if (!page->Running())
        return true;
    QMessageBox question(QMessageBox::Question, window.windowTitle(),
        window.Context.Lang_Text(QStringLiteral("MSG_AutoCalibr")), QMessageBox::Yes | QMessageBox::No, &window);
    question.setObjectName(QStringLiteral("Question_Close_During_AutoCalibration"));
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return false;
    // Read after the answer, because the link may drop while the question is open. Without a link
    // no stop program can run, so the window may close at once.
    if (!window.Context.Link.Link_Connected) {
        page->Stop_Then(false, {});
        return true;
    }
    // The stop program gives the controller its map and influences back; the window closes when it has ended.
    page->Stop_Then(true, [&window] { window.close(); });
    return false;
}
