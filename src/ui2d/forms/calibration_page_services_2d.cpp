/*
 * Answers the Calibration page's questions from the current state of the program and passes its
 * actions on to the main window's other parts. Values are read from the context at each call, so a
 * changed configuration or setting shows at the next question; where an object may be absent, a
 * default takes its place. Link matters go through the Configuration page's services in Shared,
 * and car file actions through the Configuration page itself. Only the language texts are kept
 * between calls.
 */
#include "ui2d/forms/calibration_page_services_2d.h"
#include "calibration/calibration_car_file.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/live_state.h"
#include "link/request_loop.h"
#include "link/wire_conversions.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "ui2d/forms/form_viretogas.h"

#include <QMessageBox>

bool Calibration_Page_Services_2D::Connected() const
{
    return Shared.Connected();
}

int Calibration_Page_Services_2D::Firmware_Version() const
{
    return Shared.Firmware_Version();
}

bool Calibration_Page_Services_2D::Save_Load_Data() const
{
    return Shared.Save_Load_Data();
}

bool Calibration_Page_Services_2D::Transmit_Now() const
{
    return Window.Context.Settings && Window.Context.Settings->Transmit_Now;
}

bool Calibration_Page_Services_2D::CLB_View_Grid() const
{
    // Without settings the grid counts as switched on, whereas CLB_Diagram and Transmit_Now then
    // answer false.
    return !Window.Context.Settings || Window.Context.Settings->CLB_View_Grid;
}

bool Calibration_Page_Services_2D::CLB_Diagram() const
{
    return Window.Context.Settings && Window.Context.Settings->CLB_Diagram;
}

void Calibration_Page_Services_2D::Store_CLB_View(bool grid, bool diagram)
{
    if (!Window.Context.Settings)
        return;
    Window.Context.Settings->CLB_View_Grid = grid;
    Window.Context.Settings->CLB_Diagram = diagram;
}

bool Calibration_Page_Services_2D::Main_Window_Active() const
{
    // Either condition is enough: a window in the background still counts while it is enabled.
    return Window.isActiveWindow() || Window.isEnabled();
}

void Calibration_Page_Services_2D::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    Shared.Set_Pending_Request(code, cause);
}

void Calibration_Page_Services_2D::CFG_Transmit()
{
    // Calls the button's own handler, so a transfer started from the Calibration page takes the
    // same course as a click there.
    Window.TabSheet_Configuration->Button_CFG_TransmittClick();
}

void Calibration_Page_Services_2D::Save_Car_File()
{
    Window.TabSheet_Configuration->Client().Button_CFG_SaveClick();
}

void Calibration_Page_Services_2D::Load_Car_File()
{
    Window.TabSheet_Configuration->Client().Button_CFG_LoadClick();
}

void Calibration_Page_Services_2D::CLB_Transmit()
{
    if (!Window.Link_Host)
        return;
    Window.Link_Host->CLB_Transmit();
    // The car number may have become the controller's name.
    Window.TabSheet_Configuration->Client().CFG_Show_Car_File_State();
}

Default_Map_Conditions Calibration_Page_Services_2D::Default_Conditions() const
{
    return Window.Context.Configuration
        ? Default_Map_Conditions_Of(*Window.Context.Configuration, Program_Variant::ViretoGAS)
        : Default_Map_Conditions {};
}

int Calibration_Page_Services_2D::Inject_Range_Ms() const
{
    // 32 applies until there is a configuration; Cylinder_Count falls back to 4 in the same way.
    return Window.Context.Configuration ? Window.Context.Configuration->Inject_Range : 32;
}

bool Calibration_Page_Services_2D::Gas_Mode() const
{
    return Window.Context.Live.Work_State == Work_State_Gas;
}

bool Calibration_Page_Services_2D::Sound_ON() const
{
    return Window.Context.Sound && Window.Context.Sound->Sound_ON();
}

bool Calibration_Page_Services_2D::Auto_Correction() const
{
    return Window.Context.Configuration && Window.Context.Configuration->Auto_Corr_MAP;
}

bool Calibration_Page_Services_2D::Non_Sequential() const
{
    return Window.Context.Configuration && Window.Context.Configuration->NoSequentInject;
}

bool Calibration_Page_Services_2D::Petrol_Pass() const
{
    return Window.Context.Configuration && Window.Context.Configuration->Petrol_Pass_ON;
}

bool Calibration_Page_Services_2D::Mono_Inject() const
{
    return Window.Context.Configuration && Window.Context.Configuration->MonoInject;
}

int Calibration_Page_Services_2D::Cylinder_Count() const
{
    return Window.Context.Configuration ? Window.Context.Configuration->Inject_Num : 4;
}

// Without a link owner the call is dropped and not remembered. The cylinder is stored even when
// the trace is switched off.
void Calibration_Page_Services_2D::Set_Trace(bool on, int cylinder)
{
    if (!Window.Context.Link_Owner)
        return;
    Link_Controls& controls = Window.Context.Link_Owner->Controls();
    controls.CLB_Trace_Down = on;
    controls.CLB_Trace_Cylinder = cylinder;
}

bool Calibration_Page_Services_2D::Service_Mode() const
{
    return Shared.Service_Mode();
}

void Calibration_Page_Services_2D::Play_Sound(int event)
{
    if (Window.Context.Sound)
        Window.Context.Sound->Play_Event(event);
}

QString Calibration_Page_Services_2D::Text(const QString& key) const
{
    // Texts kept from another language, or from before "English menu" changed, are no longer shown.
    const Settings_Class* settings = Window.Context.Settings.get();
    // The kept texts are tagged with the language and the menu setting together. Switching
    // English_Menu on turns a tag "X" into "X\n(English menu)", which no longer matches and
    // empties the store.
    const QByteArray language
        = settings ? settings->Language + (settings->English_Menu ? "\n(English menu)" : "") : QByteArray();
    if (language != Texts_Language) {
        Texts.clear();
        Texts_Language = language;
    }
    // Whatever Lang_Text returns is kept under the key, so a text altered without a change of
    // language or menu setting is not seen until the tag changes.
    auto found = Texts.find(key);
    if (found == Texts.end())
        found = Texts.insert(key, Window.Context.Lang_Text(key));
    return found.value();
}

uint32_t Calibration_Page_Services_2D::Color_Item(int item) const
{
    return Window.Context.Language ? Window.Context.Language->Colors().Get_Color_Item(item)
                                   : Color_Items::Default_On_Color(item);
}

// Converts the bin's raw reading with the configured value for 1 bar and a scale chosen by the
// firmware version and Full_Set_Up. Without a configuration that value is missing and the answer
// is 0. The bin number is passed on unchecked, so the caller must keep it in range.
int Calibration_Page_Services_2D::MAP_Bin_Pressure(int bin) const
{
    const Program_Context& c = Window.Context;
    if (!c.Configuration)
        return 0;
    const int reading = c.Calibration.Map.MAP_Bin_Reading(bin);
    return Unpack_Pressure(
        reading, c.Configuration->Pressure_1_Bar, Set_Up_Pressure_Scale(c.Link.Firmware_Version, c.Link.Full_Set_Up));
}

void Calibration_Page_Services_2D::Warning(const QString& text, QPoint at)
{
    QMessageBox box(QMessageBox::Warning, Window.windowTitle(), text, QMessageBox::Ok, &Window);
    // The box is a window of its own, so the point is in screen coordinates. It has to be set
    // before exec, which returns only once the box is closed.
    box.move(at);
    box.exec();
}

bool Calibration_Page_Services_2D::Ask(const QString& text, QPoint at)
{
    QMessageBox box(QMessageBox::Question, Window.windowTitle(), text, QMessageBox::Yes | QMessageBox::No, &Window);
    box.move(at);
    // Every result other than Yes counts as a refusal, including closing the box without choosing.
    return box.exec() == QMessageBox::Yes;
}
