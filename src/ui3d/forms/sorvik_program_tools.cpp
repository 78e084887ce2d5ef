#include "config/configuration.h"
#include "config/settings.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "platform/forms/window_order.h"
#include "program/program_link.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/firmware_notice_3d.h"
#include "ui3d/forms/acb_panel_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_port.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_acb_3d.h"
#include "ui3d/forms/sorvik_acb_run.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include "ui3d/tools_docking.h"
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace
{

QColor Item_Colour(uint32_t value)
{
    // Colour items are stored blue first, as the settings files keep them.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

void Sorvik_Program::Connect_Tools_3D()
{
    Form_3D_Tools->Set_Services(Tools_3D.get());
    Form_3D_MSG->Lang_Text = [this](const QString& key) { return Context.Lang_Text(key); };
    Form_3D_Tools->Tools_3D_Apply_Texts([this](const QString& key) { return Context.Lang_Text(key); });
    // Each activation applies the texts of the current language (a language chosen since shows now).
    Form_3D_Tools->Activated = [this] {
        Form_3D_Tools->Tools_3D_Apply_Texts([this](const QString& key) { return Context.Lang_Text(key); });
        // A running adjustment keeps its prompt on the adjustment button.
        if (Injectors && Injectors->Adjust_Run && Injectors->Adjust_Run->Running())
            Injectors->Adjust_Run->ADJ_3D_Enable_Controls(false);
        Close_Unbuilt_CFG_Window();
    };
    // Closing the Control window ends the program, as the main window's close does.
    Form_3D_Tools->Closed = [this] {
        if (!Finished && Form_CLB_3D)
            Form_CLB_3D->close();
    };
    Form_3D_Tools->Snap = [this](const QRect& proposed) { return Placement->Snap_Tools(proposed); };
    Connect_Port_Supervision();

    // The port search shows itself in the port window, centred on the main window.
    Form_3D_Port->Apply_Texts([this](const QString& key) { return Context.Lang_Text(key); });
    Form_3D_Port->Information_Colour = QColor::fromRgba(Look->Colours.Value("Color_3D_Txt_Information"));
    Form_3D_Port->Complete_Colour = QColor::fromRgba(Look->Colours.Value("Color_3D_Txt_Complete"));
    if (Context.Link_Owner) {
        Request_Loop& loop = Context.Link_Owner->Loop();
        Form_3D_Port->Shown = [this, &loop] {
            Window_3D_Copy_Look(Form_CLB_3D->HUD(), Form_3D_Port->HUD());
            Skip_Next_Activate_3D = true;
            QRect place = Form_3D_Port->Placement().Geometry();
            place.moveCenter(Form_CLB_3D->Placement().Geometry().center());
            Form_3D_Port->Placement().Set_Geometry(place);
            loop.Port_Search_Logic().Search_Window_Shown();
            // It opens in front of what sent the fitter here (the port message above all), once it is on screen.
            QTimer::singleShot(0, Form_3D_Port, [this] {
                if (Form_3D_Port->isVisible())
                    Bring_Window_Forward(*Form_3D_Port);
            });
        };
        Form_3D_Port->Closed = [&loop] { loop.Port_Search_Logic().Search_Window_Closed(); };
    }
}

QColor Sorvik_Program::Colour_Of_Item(int item) const
{
    // The 3D look's three link colours for the status line's colour items and the bands of the percentage: the good
    // ones, the failing ones, and the rest (warnings, no data, a falling link) in the attention colour.
    const char* key = item == Colour_Port_Open || item == Colour_Connected ? "Color_3D_Port_Open"
        : item == Colour_Port_Closed || item == Colour_Disconnected        ? "Color_3D_Port_Close"
                                                                           : "Color_3D_Txt_Attention";
    return QColor::fromRgba(Look->Colours.Value(key));
}

void Sorvik_Program::Tools_3D_Show_Link_Status()
{
    if (!Main_Window_Ready_3D)
        return;
    Tools_3D_Link_Status s;
    s.Port_Name = Context.Settings ? Context.Settings->Port() : QString();
    s.Port_Open = Context.Link.Port_Open;
    s.Connected = Context.Link.Link_Connected;
    s.Device = Context.Link.Controller_Name;
    s.Device.remove(QLatin1Char('"'));
    if (Context.Configuration) {
        s.Version = Context.Configuration->Program_Version;
        s.Date = Context.Configuration->Program_Date;
    }
    s.Open_Text = Context.Lang_Text(QStringLiteral("Open"));
    s.Close_Text = Context.Lang_Text(QStringLiteral("Close"));
    s.Not_Connected_Text = Context.Lang_Text(QStringLiteral("Not_Connect"));
    s.Open_Colour = Colour_Of_Item(Colour_Port_Open);
    s.Close_Colour = Colour_Of_Item(Colour_Port_Closed);
    // The link's state gives the words: the port warning, the loader's label, no current data with its cause.
    const Link_Status& status = Form_CLB_3D->Link_Status_Shown();
    const Link_Status_Fields fields
        = Link_Status_Line(status, [this](const QString& key) { return Context.Lang_Text(key); });
    using S = Link_Status::State;
    if (status.Now == S::No_Controller) {
        s.Port_Warning = fields.Port.Text;
        s.Warning_Colour = Colour_Of_Item(fields.Port.Colour_Item);
    }
    if (status.Now == S::Loader) {
        s.Loader_Owns = true;
        s.Not_Connected_Text = fields.Connection.Text;
        s.Not_Connected_Colour = Colour_Of_Item(fields.Connection.Colour_Item);
    }
    if (s.Connected && status.Now == S::No_Data) {
        s.Device = fields.Connection.Text;
        s.Device_Colour = Colour_Of_Item(fields.Connection.Colour_Item);
    }
    if (status.Now == S::No_Data) {
        s.Percent = fields.Percent.Text;
        s.Percent_Colour = Colour_Of_Item(fields.Percent.Colour_Item);
    }
    Form_3D_Tools->Tools_3D_Show_Link_Status(s);
    // While the loader holds the windows the labels tell its state and nothing else follows the link.
    if (!Form_CLB_3D->isEnabled())
        return;
    if (s.Connected) {
        // The connection answers a message that the port was blocked or gone.
        if (Form_3D_MSG && (Form_3D_MSG->MSG_3D_Kind() == 19 || Form_3D_MSG->MSG_3D_Kind() == 20))
            Form_3D_MSG->Close_MSG_3D();
        const Firmware_3D_Notice firmware = Firmware_3D_Check(Context.Link.Firmware_Version);
        // Told once per controller: after the fitter closed it, or came back from the loader without loading, the
        // same controller is not told again at every refresh.
        const QString controller = Context.Link.Controller_Name + QLatin1Char(' ')
            + (Context.Configuration
                    ? Context.Configuration->Program_Version + QLatin1Char(' ') + Context.Configuration->Program_Date
                    : QString());
        if (firmware.Message_Kind != 0 && controller != Firmware_Notice_Told) {
            Firmware_Notice_Told = controller;
            Show_Message(firmware.Message_Kind, QString(), 0);
        }
        // A controller locked by its password keeps the windows disabled until the password is given.
        // Firmware it cannot serve leaves the loader's button: the message says to load another.
        Window_3D_Enable_Main(firmware.Usable && !PSW_3D_Locked(), !firmware.Usable);
    } else {
        // Without a controller the windows work again, so another port can be chosen.
        Window_3D_Enable_Main(true);
        // A port that went away brings whatever answers next anew: it is told again why the windows lock. (The
        // loader keeps the port: the fitter who comes back from it without loading is not told twice.)
        if (!s.Port_Open)
            Firmware_Notice_Told.clear();
        // Only a link that went down takes away the windows that showed the controller's values. The port is
        // tried again every few tenths of a second while nothing answers: that leaves the pages that work
        // without a controller and the map (which edits a car file offline) open.
        if (Link_Shown_Connected_3D)
            Window_3D_Close_CFG_And_Map(true);
        if (Injectors && Injectors->Adjust_Run)
            Injectors->Adjust_Run->Link_Lost();
        if (ACB)
            ACB->Run().Link_Lost();
    }
    Link_Shown_Connected_3D = s.Connected;
    if (ACB)
        ACB->Panel().Link_Changed(s.Connected);
    if (Injectors) {
        Injectors->Rows->Inject_3D_Enable_Buttons(s.Connected);
        Injectors->Follow_Configuration();
    }
}

void Sorvik_Program::Tools_3D_Show_Status_Message(const QString& ring_text, int colour_item)
{
    if (!Main_Window_Ready_3D)
        return;
    QString text = ring_text;
    int item = colour_item;
    // Without a text of its own the line shows the ring's current message while the ring holds one.
    if (text.isEmpty() && Context.Status_Ring && Context.Status_Ring->Count() > 0) {
        const QList<ViretoMSG_Class::Slot>& ring = Context.Status_Ring->Ring();
        const ViretoMSG_Class::Slot& slot
            = ring[std::clamp(Context.Status_Ring->Current_Slot(), 1, int(ring.size())) - 1];
        text = slot.Text;
        item = slot.Colour.Item;
    }
    if (!text.isEmpty()) {
        const uint32_t value = Context.Language ? Context.Language->Colors().Get_Color_Item(item) : 0xFFFFFF;
        Form_3D_Tools->Tools_3D_Show_Status_Message(text, Item_Colour(value));
        return;
    }
    const int gas = Context.Configuration ? Context.Configuration->Work_Gas : 0;
    const int petrol = Context.Configuration ? Context.Configuration->Work_Petrol : 0;
    Form_3D_Tools->Tools_3D_Show_Status_Message(
        Tools_3D_Work_Hours_Text(gas, petrol, [this](const QString& key) { return Context.Lang_Text(key); }),
        QColor::fromRgba(Look->Font_3D.Colour));
}

void Sorvik_Program::Show_Later_Window(const QString& class_name)
{
    for (QWidget* window : Windows_3D) {
        if (window->metaObject()->className() == class_name) {
            window->show();
            window->raise();
        }
    }
}

static bool Offline_Page_3D(int page)
{
    // The ports (30, and 39 from the port label), the help page (43) and 133 work without a controller.
    return page == 30 || page == 39 || page == 43 || page == 133;
}

void Sorvik_Program::Window_3D_Close_CFG_And_Map(bool keep_offline_pages)
{
    for (QWidget* window : Windows_3D) {
        const QString name = QString::fromLatin1(window->metaObject()->className());
        if (!window->isVisible())
            continue;
        if (name == QLatin1String("TForm_3D_CFG")) {
            if (keep_offline_pages && Form_3D_CFG && Offline_Page_3D(Form_3D_CFG->Model().Current_Page_Id))
                continue;
            window->close();
        } else if (name == QLatin1String("TForm_3D_MapRPM")) {
            window->close();
        }
    }
}
