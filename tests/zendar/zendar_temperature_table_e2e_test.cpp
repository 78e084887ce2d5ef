#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "program/forms/message_window.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_program.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

// Zendar without its temperature table, connected: its message window says so (kind 3, the table's name first), and
// the configuration read keeps the start-up car file's temperatures rather than 0. The live temperatures are no
// values: the main window's figures show them blank, not 0.0, until the table is back.
TEST(Zendar_Temperature_Table_E2E, WithoutTheTableTheMessageSaysSoAndTheTemperaturesStay)
{
    Started_Zendar zendar;
    ASSERT_TRUE(QFile::remove(zendar.Base.filePath(QStringLiteral("Zendar.dat"))));
    QDir(zendar.Base.path()).mkpath(QStringLiteral("Config"));
    ASSERT_TRUE(zendar.Write(QStringLiteral("Config/CAR9.cfg"),
        "PG_Temper                    30 {}\r\nGP_TempVap                   35 {}\r\n"));
    ASSERT_TRUE(zendar.Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted))
        << zendar.Plug_Error.toStdString();
    ASSERT_TRUE(zendar.Name_Port("Full_Screen False {}\nCFG_File_Name CAR9.cfg {}\n"));
    zendar.Start_Program();
    TForm_MSG& message = *zendar.Program->Windows.Form_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return message.MSG_Type() == 3; }, 20000));
    EXPECT_TRUE(message.Shown_Text().startsWith(QStringLiteral("Zendar.dat "))) << message.Shown_Text().toStdString();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return zendar.Context.Link.Link_Connected && zendar.Controller->Count_Received('#') >= 3; }, 20000));
    EXPECT_EQ(zendar.Context.Configuration->PG_Temper, 30);
    EXPECT_EQ(zendar.Context.Configuration->GP_TempVap, 35);

    Zendar_Gauges_Panel& figures = *zendar.Program->Windows.Form_Zendar->Panel_Display;
    const auto temperatures
        = [&] { return figures.Label_TempVap_Dig->text() + u'|' + figures.Label_TempGas_Dig->text(); };
    ASSERT_TRUE(test_support::Wait_Until([&] { return !figures.Label_RPM_Dig->text().isEmpty(); }, 10000));
    EXPECT_EQ(temperatures().toStdString(), "|");
    const int polls = zendar.Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return zendar.Controller->Count_Received('#') >= polls + 2; }, 10000));
    EXPECT_EQ(temperatures().toStdString(), "|");
    // The table back: the next reply shows the temperatures.
    ASSERT_TRUE(zendar.Write(QStringLiteral("Zendar.dat"), emulator::Temperature_Table()));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !figures.Label_TempVap_Dig->text().isEmpty() && !figures.Label_TempGas_Dig->text().isEmpty(); },
        10000))
        << temperatures().toStdString();
}
