#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_label.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/sorvik_program.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Sorvik without its temperature table, connected: its message display says so (kind 12 with the table's name),
// and the configuration read keeps the start-up car file's temperatures rather than 0. The live temperatures are
// no values: the Indication window shows them blank, not 0.0, until the table is back.
TEST(Sorvik_Temperature_Table_E2E, WithoutTheTableTheMessageSaysSoAndTheTemperaturesStay)
{
    Started_Sorvik sorvik;
    ASSERT_TRUE(QFile::remove(sorvik.Base.filePath(QStringLiteral("Sorvik.dat"))));
    QDir(sorvik.Base.path()).mkpath(QStringLiteral("Config"));
    ASSERT_TRUE(sorvik.Write(QStringLiteral("Config/CAR9.cfg"),
        "PG_Temper                    30 {}\r\nGP_TempVap                   35 {}\r\n"));
    ASSERT_TRUE(sorvik.Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted))
        << sorvik.Plug_Error.toStdString();
    ASSERT_TRUE(sorvik.Name_Port("CFG_File_Name CAR9.cfg {}\n"));
    sorvik.Start_Program();
    ASSERT_TRUE(test_support::Wait_Until([&] { return sorvik.Program->Last_Message_Kind == 12; }, 20000));
    // Kind 12 of the message display adds "Error_File_not_found" and "Error_Temperature" to the table's name.
    EXPECT_EQ(sorvik.Program->Last_Message_Text.toStdString(), "Sorvik.dat");
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return sorvik.Context.Link.Link_Connected && sorvik.Controller->Count_Received('#') >= 3; }, 20000));
    EXPECT_EQ(sorvik.Context.Configuration->PG_Temper, 30);
    EXPECT_EQ(sorvik.Context.Configuration->GP_TempVap, 35);

    // The Indication window's rows: the engine speed (0), the controller's (2), the vaporizer's (5) and the gas
    // temperature (6).
    TForm_3D_Indic& indication = *sorvik.Program->Form_3D_Indic;
    const auto temperatures = [&] {
        return indication.Data_Label(2)->Text() + u'|' + indication.Data_Label(5)->Text() + u'|'
            + indication.Data_Label(6)->Text();
    };
    ASSERT_TRUE(test_support::Wait_Until([&] { return !indication.Data_Label(0)->Text().isEmpty(); }, 10000));
    EXPECT_EQ(temperatures().toStdString(), "||");
    const int polls = sorvik.Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return sorvik.Controller->Count_Received('#') >= polls + 2; }, 10000));
    EXPECT_EQ(temperatures().toStdString(), "||");
    // The table back: the next reply shows the temperatures.
    ASSERT_TRUE(sorvik.Write(QStringLiteral("Sorvik.dat"), emulator::Temperature_Table()));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return !indication.Data_Label(2)->Text().isEmpty() && !indication.Data_Label(5)->Text().isEmpty()
                && !indication.Data_Label(6)->Text().isEmpty();
        },
        10000))
        << temperatures().toStdString();
}
