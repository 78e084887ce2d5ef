/*
 * Runs a complete firmware load, from choosing the file in the window to giving the link back,
 * against an emulated controller on a real device path. Loader_Program wires the link, the loader
 * and its window together without the rest of the application. The test writes a firmware file,
 * sets the link state by hand instead of connecting, and drives the window's buttons. What the
 * emulator stored is then compared record by record with what the file builder produced.
 */
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/forms/form_loader.h"
#include "link/link_protocols.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/link_view.h"
#include "link/request_loop.h"
#include "link/serial_link.h"
#include "quiet_link_view.h"
#include "test_support.h"
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Probes only: the connection program of a program without an interpreter.
class Probe_Only : public Chained_Protocol
{
public:
    void Dispatch_Chain_Reply() override { }
};

struct Loader_Program {
    // The loop belongs to Serial, so the loader can only be made here in the body, once Serial
    // exists. The loop, like the window, gets a raw pointer while the unique_ptr keeps ownership.
    explicit Loader_Program(const QString& base)
        : Serial(Link, Settings, View, Timers, Program_Variant::ViretoGAS, [] { return QStringList {}; })
    {
        Loader_Services services;
        services.Base_Folder = base;
        // Answers yes at once, so no question box can hold up the run.
        services.Ask_Yes_No = [this](const QString& question) {
            Questions.append(question);
            return true;
        };
        // Ignores its argument and reports success only if Temp.cfg opened and took at least one
        // byte; the test later looks for that file.
        services.Save_Temp_File = [base](QString*) {
            QFile file(QDir(base).filePath(QStringLiteral("Temp.cfg")));
            return file.open(QIODevice::WriteOnly) && file.write("Key  value\r\n") > 0;
        };
        Loader = std::make_unique<Firmware_Loader>(Link, Loop(), Timers, services);
        Loop().Set_Loader_Protocol(Loader.get());
        Loop().Set_Chained_Protocol(&Chained);
        Window.Set_Loader(Loader.get());
    }
    // Runs before any member is destroyed, so the link shuts down while the loader and Chained,
    // which the loop points to, still exist.
    ~Loader_Program() { Serial.Shut_Down(); }
    Request_Loop& Loop() { return Serial.Loop(); }
    Link_State Link;
    Plain_Link_Settings Settings;
    Quiet_Link_View View;
    Probe_Only Chained;
    Qt_Link_Timer_Factory Timers;
    // Has to stay below Link, Settings, View and Timers: members are built in declaration order,
    // and its constructor receives these four.
    Serial_Link Serial;
    std::unique_ptr<Firmware_Loader> Loader;
    TForm_Loader Window;
    QStringList Questions;
};

} // namespace

TEST(Firmware_Loader_E2E, LoadsAFileIntoTheEmulatedLoaderThroughTheWindow)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("HEX")));
    // The same letter is given to the emulator below as its Loader_Device_Letter.
    Hex_File_Builder file('E');
    file.Program(2, 12).Info("Dunmar", "2014.03.25", "4.30").Program(6, 40).Short("\x01\x02\x03");
    file.Scrambled(0x5A, QByteArray(20, '\x44'));
    ASSERT_TRUE(file.Write(base.filePath(QStringLiteral("HEX/dunmar430.hex"))));

    Controller_Emulator controller(Controller_State::Defaults(QStringLiteral("Dunmar"), 420, Protocol_Class::Chained));
    QString error;
    ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
    controller.State().Loader_Device_Letter = 'E';
    // The first record header is lost on the way: the load starts again.
    controller.Add_Fault({ emulator::Fault::No_Reply, 1, 0x83 });

    Loader_Program program(base.path());
    program.Settings.Port = controller.Device_Path();
    program.Loop().Reopen_Port(controller.Device_Path());
    ASSERT_TRUE(program.Link.Port_Open);
    program.Link.Firmware_Version = 420;
    program.Link.Controller_Name = QStringLiteral("\"Dunmar 4\"");
    program.Link.Link_Connected = true; // a class-0x35 controller: the window opens at once
    program.Link.Tx_Sent_Buffer[0] = Class_Chained;
    controller.Reboot_Into_Loader();
    program.Loader->Open_Loader();
    ASSERT_TRUE(program.Window.isVisible());

    ASSERT_TRUE(test_support::Wait_Until([&] { return program.Window.ListBox_Loader_File_List->count() == 1; }, 8000));
    program.Window.ListBox_Loader_File_List->setCurrentRow(0);
    ASSERT_TRUE(program.Window.Button_Loader_Load->isEnabled());
    program.Window.Button_Loader_Load->click();
    // Both conditions are needed: a load that stopped early is not running either, and the lime
    // gauge tells the finished one apart.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return !program.Loader->Load_Running() && program.Loader->View().Gauge_Colour == Loader_Gauge_Colour::Lime;
        },
        20000));
    EXPECT_TRUE(QFile::exists(base.filePath(QStringLiteral("Temp.cfg"))));

    // Every record as the file was built, in order.
    const auto& loaded = controller.State().Loaded;
    // Stops the test on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(loaded.size(), file.Records.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].Payload, file.Records[i].Payload) << i;
        EXPECT_EQ(loaded[i].Type, file.Records[i].Type) << i;
        EXPECT_TRUE(loaded[i].Complete) << i;
    }
    EXPECT_EQ(controller.State().Loads_Started, 1) << "the lost header never reached the loader";

    // Exit gives the link back at the next loader reply; the connection program probes again.
    program.Window.Button_Loader_Exit->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !program.Loader->Owns_Link(); }, 3000));
    // Comes after the wait because the hand-over needs one more reply from the emulated loader.
    controller.Leave_Loader();
    EXPECT_FALSE(program.Window.isVisible());
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('!') >= 1; }, 3000));
}
