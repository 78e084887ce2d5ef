// Files a fitter's PC may hold in place of Zendar's own: each start and exit finishes at once, touches no other
// file and leaves the hostile file as it was.
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "hostile_files.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "program/forms/message_window.h"
#include "program/program_link.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class Zendar_Hostile_Files : public ::testing::Test, protected Started_Zendar
{
};

} // namespace

TEST_F(Zendar_Hostile_Files, StartAndExitFinishAndTouchNoOtherFile)
{
    hostile_files::Check_Start_And_Exit(
        Base.path(),
        { QStringLiteral("Zendar.ini"), QStringLiteral("Zendar.dat"), "Language                     Polski {}\r\n",
            "Error_Message", "Position_Top 100 {}\r\n" },
        [&] {
            Context.Serial_Port_List = [] { return QStringList {}; };
            Start_Program();
            return Program->Windows.Form_Zendar->isVisible();
        },
        [&] {
            if (Program)
                Program->Finish();
            Program.reset();
        });
}

// Car files chosen through the configuration window's Load without a controller: every hostile kind finishes at
// once and touches nothing; one that is no regular file, or too large, is refused with a message that names it or
// says the data are bad, and the current car file stays the current one.
TEST_F(Zendar_Hostile_Files, CarFilesLoadedThroughTheConfigurationWindow)
{
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Port_Name    /dev/ttyNOSUCH9 {}\nFull_Screen    False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_CFG* cfg = Program->Windows.Form_CFG;
    ASSERT_NE(Program->CFG_Services, nullptr);
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("cars")));
    const QString current = Base.filePath(QStringLiteral("cars/AB123.cfg"));
    Program->CFG_Services->Save_Dialog = [current](const QString&, const QString&) { return current; };
    cfg->show();
    cfg->Page->Button_CFG_Save->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(current); }, 8000));
    const QByteArray good = test_support::Read_File(current);
    ASSERT_FALSE(good.isEmpty());
    const QString hostile = Base.filePath(QStringLiteral("cars/CD456.cfg"));
    Program->CFG_Services->Open_Dialog = [hostile](const QString&, const QString&) { return hostile; };
    TForm_MSG& message = *Program->Windows.Form_MSG;
    QByteArray name_before;
    hostile_files::Check_Each_Kind(
        hostile, good,
        [&](const hostile_files::Hostile_File&) {
            name_before = Context.Settings->CFG_File_Name;
            // The window closes on a timer: only a shown one is closed, so that the timer cannot take the next.
            if (message.Is_Shown()) {
                message.Close_MSG_Window();
                ASSERT_TRUE(test_support::Wait_Until([&] { return !message.Is_Shown(); }, 3000));
            }
            cfg->Page->Button_CFG_Load->click();
        },
        [&](const hostile_files::Hostile_File& kind) {
            EXPECT_EQ(test_support::Read_File(current), good);
            if (!kind.Refused)
                return;
            EXPECT_TRUE(test_support::Wait_Until([&] { return message.Is_Shown(); }, 3000));
            if (hostile_files::Is_Oversized(kind))
                EXPECT_FALSE(message.MSG_Text().isEmpty());
            else
                EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("CD456.cfg")))
                    << message.MSG_Text().toStdString();
            EXPECT_EQ(Context.Settings->CFG_File_Name, name_before);
        });
}
