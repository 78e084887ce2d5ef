// Files a fitter's PC may hold in place of Sorvik's own: each start and exit finishes at once, touches no other
// file and leaves the hostile file as it was.
#include "answered_file_dialogs.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "hostile_files.h"
#include "hostile_loader.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <gtest/gtest.h>

namespace
{

class Sorvik_Hostile_Files : public ::testing::Test, protected Started_Sorvik
{
};

} // namespace

TEST_F(Sorvik_Hostile_Files, StartAndExitFinishAndTouchNoOtherFile)
{
    hostile_files::Check_Start_And_Exit(
        Base.path(),
        { QStringLiteral("Sorvik.ini"), QStringLiteral("Sorvik.dat"), "Language                          Polski {}\r\n",
            "Form_CLB_3D", "Form_3D_Gen_Pos_X 100 {}\r\n" },
        [&] {
            Start_Program();
            return Program->Form_CLB_3D->isVisible();
        },
        [&] {
            if (Program)
                Program->Finish();
            Program.reset();
        });
}

// Car files chosen through the Control window's Load: every hostile kind finishes at once and touches nothing; one
// that is no regular file, too large, or holds no key of a car file is refused with its name, and the current car
// file stays the current one.
TEST_F(Sorvik_Hostile_Files, CarFilesLoadedThroughTheControlWindow)
{
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("cars")));
    const QString current = Base.filePath(QStringLiteral("cars/AB123.cfg"));
    Answered_File_Dialogs dialogs;
    dialogs.Save_Path = current;
    Program->Tools_3D->Dialog_Answers = &dialogs;
    Program->Tools_3D->Save_Car_File_As();
    const QByteArray good = test_support::Read_File(current);
    ASSERT_FALSE(good.isEmpty());
    QByteArray name_before;
    const QString hostile = Base.filePath(QStringLiteral("cars/CD456.cfg"));
    dialogs.Open_Path = hostile;
    hostile_files::Check_Each_Kind(
        hostile, good,
        [&](const hostile_files::Hostile_File&) {
            Program->Last_Message_Kind = 0;
            Program->Last_Message_Text.clear();
            name_before = Context.Settings->CFG_File_Name;
            Program->Tools_3D->Open_Car_File();
        },
        [&](const hostile_files::Hostile_File& kind) {
            EXPECT_EQ(test_support::Read_File(current), good);
            const bool no_key = hostile_files::Holds_No_Car_File_Key(kind);
            if (!kind.Refused && !no_key)
                return;
            EXPECT_EQ(Program->Last_Message_Kind, 13);
            EXPECT_TRUE(Program->Last_Message_Text.contains(QStringLiteral("CD456.cfg")))
                << Program->Last_Message_Text.toStdString();
            if (no_key) {
                EXPECT_TRUE(
                    Program->Last_Message_Text.contains(QStringLiteral("configuration data in this file do not exist")))
                    << Program->Last_Message_Text.toStdString();
            }
            EXPECT_EQ(Context.Settings->CFG_File_Name, name_before);
        });
}

namespace
{

// Sorvik against a controller that sits in its loader, the loader window open on the HEX folder.
class Sorvik_Hostile_HEX_Files : public Hostile_Loader<Sorvik_Hostile_Files>
{
protected:
    void SetUp() override
    {
        Start_On_Loader("Search_Port False {}\n", [this] { Program->Tools_3D->Open_General(); });
    }
    // A listed file that stays intact is loaded on Yes.
    Question_Answerer Yes_To_Questions { QMessageBox::Yes };
};

} // namespace

// Firmware files that are no firmware never reach the list; one that turns hostile after it was listed is
// refused at Load with its name and why, and no record goes out.
TEST_F(Sorvik_Hostile_HEX_Files, HostileFirmwareFilesAreNeitherListedNorSent)
{
    const QString hostile = Base.filePath(QStringLiteral("HEX/hostile.hex"));
    hostile_files::Check_Each_Kind(
        hostile, Good, [&](const hostile_files::Hostile_File&) { Loader().ComboBox_Loader_Filter_DeviceChange(0); },
        [&](const hostile_files::Hostile_File& kind) {
            // A link to an intact file elsewhere is listed beside.
            if (!hostile_files::Is_Link_To_Intact(kind)) {
                EXPECT_TRUE(Listed());
            }
        });

    ASSERT_TRUE(Listed());
    Loader().ListBox_Loader_File_ListClick(0);
    ASSERT_TRUE(Loader().View().Load_Enabled);
    hostile_files::Check_Each_Kind(
        Good_Path(), Good,
        [&](const hostile_files::Hostile_File& kind) {
            Program->Last_Message_Text.clear();
            // A link to an intact file elsewhere is a firmware file like any other: it would load.
            if (!hostile_files::Is_Link_To_Intact(kind))
                Loader().Button_Loader_LoadClick();
        },
        [&](const hostile_files::Hostile_File& kind) {
            if (hostile_files::Is_Link_To_Intact(kind))
                return;
            EXPECT_FALSE(Loader().Load_Running());
            EXPECT_EQ(Headers_Received(), 0);
            EXPECT_TRUE(Program->Last_Message_Text.contains(QStringLiteral("dunmar449.hex")))
                << Program->Last_Message_Text.toStdString();
        });
}
