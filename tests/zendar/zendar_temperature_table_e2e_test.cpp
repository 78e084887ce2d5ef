#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "program/forms/message_window.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/zendar_program.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Zendar without its temperature table, connected: its message window says so (kind 3, the table's name first), and
// the configuration read keeps the start-up car file's temperatures rather than 0.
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
}
