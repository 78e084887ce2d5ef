#pragma once
// The fitter's own firmware update over the emulator, for a program of the family with the shared loader and
// message windows: after the load completes and the controller starts again, the same controller answers with the
// version it was given, and the program names the update instead of taking it for another controller.
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "program/forms/message_window.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program_under_test.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "test_support.h"
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

// The two orders of the fitter's last steps: true, the ignition comes back (the controller starts its new firmware)
// before the fitter leaves the loader.
inline std::string Firmware_Update_Order_Name(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "IgnitionBeforeExit" : "ExitBeforeIgnition";
}

// A 4.48 controller updated to 4.50 through the program's loader window; `settings_lines` go with the port into the
// settings file.
template <class Program_Type, Program_Variant Variant>
void Run_Firmware_Update(
    Program_Under_Test<Program_Type, Variant>& started, bool ignition_first, const QByteArray& settings_lines = {})
{
    Program_Context& context = started.Context;
    ASSERT_TRUE(QDir(started.Base.path()).mkpath(QStringLiteral("HEX")));
    Hex_File_Builder file('E');
    file.Program(2, 12).Info("Dunmar", "2015.06.01", "4.50").Program(6, 40);
    ASSERT_TRUE(file.Write(started.Base.filePath(QStringLiteral("HEX/dunmar450.hex"))));
    ASSERT_TRUE(started.Plug(
        emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained)))
        << started.Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *started.Controller;
    controller.State().Loader_Device_Letter = 'E';
    ASSERT_TRUE(started.Name_Port(settings_lines));
    started.Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    ASSERT_EQ(context.Link.Firmware_Version, 448);

    // Ignition off: the controller waits in its loader; the fitter loads the 4.50 file.
    Firmware_Loader& loader = context.Link_Owner->Firmware()->Loader();
    TForm_Loader& window = *started.Program->Windows.Form_Loader;
    controller.Reboot_Into_Loader();
    loader.Open_Loader();
    ASSERT_TRUE(test_support::Wait_Until([&] { return window.ListBox_Loader_File_List->count() == 1; }, 10000));
    window.ListBox_Loader_File_List->setCurrentRow(0);
    ASSERT_TRUE(test_support::Wait_Until([&] { return window.Button_Loader_Load->isEnabled(); }, 5000));
    {
        // The load names the file's version and the firmware it replaces before anything is written.
        Question_Answerer yes(QMessageBox::Yes);
        window.Button_Loader_Load->click();
        ASSERT_EQ(yes.Asked.size(), 1);
        EXPECT_TRUE(yes.Asked[0].contains(QStringLiteral("dunmar450.hex (version 4.50)")))
            << yes.Asked[0].toStdString();
        EXPECT_TRUE(yes.Asked[0].contains(QStringLiteral("holds firmware 4.48"))) << yes.Asked[0].toStdString();
    }
    test_support::Keep_Screen("loading");
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !loader.Load_Running() && loader.View().Gauge_Colour == Loader_Gauge_Colour::Lime; }, 30000));
    test_support::Keep_Screen("loaded");

    // The fitter leaves the loader (taken at its next reply); ignition on: the controller starts with the new
    // firmware.
    if (ignition_first) {
        // The loader sees its controller gone before the fitter presses Exit.
        controller.Leave_Loader();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !loader.Loader_Connected_Mark(); }, 10000));
    }
    test_support::Keep_Screen(ignition_first ? "loader without its controller" : "before exit");
    window.Button_Loader_Exit->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !loader.Owns_Link(); }, 10000));
    if (!ignition_first)
        controller.Leave_Loader();
    ASSERT_EQ(controller.State().Firmware_Version, 450);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return context.Link.Link_Connected && context.Link.Firmware_Version == 450; }, 20000));

    TForm_MSG& message = *started.Program->Windows.Form_MSG;
    const QString other = context.Lang_Text(QStringLiteral("Error_Other_Controller"));
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return message.MSG_Text().contains(QStringLiteral("4.48 -> 4.50")); }, 5000))
        << message.MSG_Text().toStdString();
    EXPECT_EQ(
        message.MSG_Text(), context.Lang_Text(QStringLiteral("Controller_Updated")) + QStringLiteral(" 4.48 -> 4.50"));
    test_support::Keep_Screen(ignition_first ? "updated, ignition first" : "updated, exit first");
    EXPECT_FALSE(message.MSG_Text().contains(other));
    // Nothing else was said of it since.
    const int polls = controller.Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 3; }, 5000));
    EXPECT_FALSE(message.MSG_Text().contains(other));
}
