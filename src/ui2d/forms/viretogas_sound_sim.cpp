/*
 * Connects the sound dialog, the simulator and the test drive window to the main window and the
 * shared context. Wire_Sound_Sim_Drive is the entry: it gives the sound and drive windows their
 * callbacks, then calls Wire_Sim, which fills a larger set for the simulator and ties it to its
 * check box. Simulated replies pass through the same receive buffer and reaction code as a
 * controller's, so a session with the simulator is refused while a link is connected. The
 * callbacks keep references to the context and the windows, so both must outlive the widgets.
 */
#include "ui2d/forms/viretogas_sound_sim.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_sim.h"
#include "calibration/forms/form_sound.h"
#include "link/link_session.h"
#include "link/wire_conversions.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_windows.h"
#include "ui2d/key_commands.h"
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <algorithm>

namespace
{
// Pressing the label beside a check box toggles the box.
class Label_Toggles : public QObject
{
public:
    // The label becomes the parent, so Qt deletes the filter together with the label.
    Label_Toggles(QObject* label, QCheckBox* box)
        : QObject(label)
        , Box(box)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // click() goes through the button's normal path, so toggled is emitted and its handlers
        // run. The false result lets the label still handle the event itself.
        if (event->type() == QEvent::MouseButtonRelease && Box->isEnabled())
            Box->click();
        return false;
    }

private:
    QCheckBox* Box;
};

void Wire_Sim(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    TForm_Sim* sim = windows.Form_Sim;
    QCheckBox* box = main->TabSheet_Settings->CheckBox_Sim;
    Sim_Window_Links links;
    links.Configuration = context.Configuration.get();
    links.Map = &context.Calibration.Map;
    links.Live = &context.Live;
    // Link_Owner is tested at each call because it may be null; the decoders then answer 0.
    links.Decoders.Temperature = [&context](int code) {
        return context.Link_Owner ? context.Link_Owner->Codec().Unpack_Temperature(code) : 0;
    };
    links.Decoders.Pressure
        = [&context](int code) { return context.Link_Owner ? context.Link_Owner->Codec().Unpack_Pressure(code) : 0; };
    links.Decoders.Lambda = [](int code) { return Unpack_ADC_Voltage(code); };
    links.Decoders.Temperature_Code = [&context](int tenths) {
        return context.Link_Owner ? context.Link_Owner->Codec().Temperatures.Pack_Temperature(tenths).value_or(0) : 0;
    };
    // The packed code is held within 0..1023: a result of 1100 becomes 1023 and -5 becomes 0.
    links.Decoders.Pressure_Code = [&context](int hundredths) {
        return context.Link_Owner ? std::clamp(context.Link_Owner->Codec().Pack_Pressure(1, hundredths), 0, 1023) : 0;
    };
    links.Decode = [&context](const std::array<uint8_t, Sim_Reply_Length>& reply) {
        Program_Link* link = context.Link_Owner;
        // A controller's replies own the receive buffer while it is connected.
        if (!link || !link->Session() || context.Link.Link_Connected)
            return;
        // Process_Current_Data takes no argument, so the reply and its length must be in the
        // context before it is called.
        std::copy(reply.begin(), reply.end(), context.Link.Rx_Buffer.begin());
        context.Link.Rx_Length = Sim_Reply_Length;
        link->Session()->Reactions().Process_Current_Data();
    };
    links.Work_State = [&context] { return context.Live.Work_State; };
    links.Opened = [main] {
        main->TabSheet_Calibration->Button_CLB_TransmittClick();
        main->Button_WorkMode->setEnabled(true);
        main->TabSheet_Calibration->Button_CLB_Mapa->setEnabled(true);
    };
    links.Closed = [&context, main, box] {
        {
            // Without the blocker, unchecking would emit toggled and call close() on the window
            // that is just closing.
            const QSignalBlocker block(box);
            box->setChecked(false);
        }
        if (context.Link_Owner)
            context.Link_Owner->Controls().Simulator_On = false;
        // setChecked does not emit clicked, so the click handler is called by hand after the state
        // is set.
        main->TabSheet_Calibration->Button_CLB_Mapa->setChecked(false);
        main->TabSheet_Calibration->Button_CLB_MapaClick();
    };
    links.Toggle_Main_Maximised = [main] {
        // Anything but the plain state, minimised included, goes back to normal.
        if (main->windowState() == Qt::WindowNoState)
            main->showMaximized();
        else
            main->showNormal();
    };
    links.Main_F10 = [main] { main->Run_Key_Command(Key_Action { Key_Command::Shut_Down_Steps, 0 }); };
    // The simulator's F and F10 are the main window's.
    main->Keys.Add_Window(sim, [sim](const QKeyEvent& key) { return sim->Key_Command(key.key()); });
    sim->Set_Links(std::move(links));

    QObject::connect(box, &QCheckBox::toggled, sim, [&context, main, sim](bool on) {
        if (!on) {
            sim->close();
            return;
        }
        // A refused start unchecks the box silently; the blocker keeps the off branch from
        // running.
        if (context.Link.Link_Connected || !context.Link_Owner) {
            const QSignalBlocker block(main->TabSheet_Settings->CheckBox_Sim);
            main->TabSheet_Settings->CheckBox_Sim->setChecked(false);
            return;
        }
        // Set before the window opens and cleared again by the Closed callback.
        context.Link_Owner->Controls().Simulator_On = true;
        sim->Open(main);
    });
    new Label_Toggles(main->TabSheet_Settings->Label_Sim, box);
}
} // namespace

void Wire_Sound_Sim_Drive(Program_Context& context, ViretoGAS_Windows& windows, Sound_Events_Core* sound)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    auto text = [&context](const QString& key) { return context.Lang_Text(key); };

    Sound_Window_Links sound_links;
    sound_links.Text = text;
    sound_links.Choose_File = [](QWidget* parent, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    };
    windows.Form_Sound->Attach(sound, std::move(sound_links));
    QPushButton* button = main->TabSheet_Settings->Button_INI_Sound;
    // sound may be null; the button then stays disabled.
    button->setEnabled(sound != nullptr);
    QObject::connect(button, &QPushButton::clicked, windows.Form_Sound, [&windows] {
        windows.Form_Sound->show();
        windows.Form_Sound->raise();
    });

    // Show_Hint is read at each call, so a changed setting applies without wiring again.
    windows.Form_QG_Drive->Set_Text(text, [&context] { return context.Settings && context.Settings->Show_Hint; });

    Wire_Sim(context, windows);
}
