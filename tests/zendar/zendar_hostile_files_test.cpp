// Files a fitter's PC may hold in place of Zendar's own: each start and exit finishes at once, touches no other
// file and leaves the hostile file as it was.
#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "hostile_files.h"
#include "hostile_loader.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "platform/forms/cfg_up_down.h"
#include "program/forms/message_window.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_program.h"
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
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
// once and touches nothing; one that is no regular file, too large, or holds no key of a car file is refused with a
// message that names it, and the current car file stays the current one.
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
            const bool no_key = hostile_files::Holds_No_Car_File_Key(kind);
            if (!kind.Refused && !no_key)
                return;
            EXPECT_TRUE(test_support::Wait_Until([&] { return message.Is_Shown(); }, 3000));
            EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("CD456.cfg"))) << message.MSG_Text().toStdString();
            if (no_key) {
                EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("configuration data in this file do not exist")))
                    << message.MSG_Text().toStdString();
            }
            // Too large to be a car file: the fitter is told both why and that the file itself was not touched.
            if (hostile_files::Is_Oversized(kind)) {
                EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("too large")))
                    << message.MSG_Text().toStdString();
                EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("unchanged")))
                    << message.MSG_Text().toStdString();
            }
            EXPECT_EQ(Context.Settings->CFG_File_Name, name_before);
        });
}

// Recordings chosen through the oscilloscope window's "From file" without a controller: every hostile kind finishes
// at once and touches nothing; one that is no regular file is refused with a message that names it, and the live
// view stays startable.
TEST_F(Zendar_Hostile_Files, RecordingsPlayedFromFile)
{
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Port_Name    /dev/ttyNOSUCH9 {}\nFull_Screen    False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_OSC* osc = Program->Windows.Form_OSC;
    ASSERT_NE(osc, nullptr);
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Oscilloscope")));
    // Three hundred samples of eight words: a well-formed recording.
    QByteArray good;
    for (int i = 0; i < 300 * 8; ++i)
        good += char(i & 0x7F) + QByteArray(1, '\0');
    const QString hostile = Base.filePath(QStringLiteral("Oscilloscope/hostile.osc"));
    osc->Choose_Playback_File = [hostile](const QString&, const QString&) { return hostile; };
    osc->show();
    TForm_MSG& message = *Program->Windows.Form_MSG;
    hostile_files::Check_Each_Kind(
        hostile, good,
        [&](const hostile_files::Hostile_File&) {
            if (message.Is_Shown()) {
                message.Close_MSG_Window();
                ASSERT_TRUE(test_support::Wait_Until([&] { return !message.Is_Shown(); }, 3000));
            }
            osc->Page->Button_OSC_FromFile->click();
        },
        [&](const hostile_files::Hostile_File& kind) {
            // Tens of MB are read a window at a time, as any long recording.
            if (!kind.Refused || hostile_files::Is_Oversized(kind))
                return;
            EXPECT_TRUE(test_support::Wait_Until([&] { return message.Is_Shown(); }, 3000));
            EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("hostile.osc"))) << message.MSG_Text().toStdString();
            EXPECT_TRUE(osc->Page->Button_OSC_StartStop->isEnabled());
        });
}

namespace
{

// Zendar against a controller that sits in its loader, the loader window open on the HEX folder.
class Zendar_Hostile_HEX_Files : public Hostile_Loader<Zendar_Hostile_Files>
{
protected:
    void SetUp() override
    {
        Start_On_Loader("Full_Screen    False {}\n",
            [this] { Program->Windows.Form_Zendar->Panel_Button->Label_Btn_Loader->click(); });
    }
    // A listed file that stays intact is loaded on Yes.
    Question_Answerer Yes_To_Questions { QMessageBox::Yes };
};

} // namespace

// Firmware files that are no firmware never reach the loader window's list; one that turns hostile after it was
// listed is refused at Load with its name and why, and no record goes out.
TEST_F(Zendar_Hostile_HEX_Files, HostileFirmwareFilesAreNeitherListedNorSent)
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
    TForm_MSG& message = *Program->Windows.Form_MSG;
    hostile_files::Check_Each_Kind(
        Good_Path(), Good,
        [&](const hostile_files::Hostile_File& kind) {
            if (message.Is_Shown()) {
                message.Close_MSG_Window();
                ASSERT_TRUE(test_support::Wait_Until([&] { return !message.Is_Shown(); }, 3000));
            }
            // A link to an intact file elsewhere is a firmware file like any other: it would load.
            if (!hostile_files::Is_Link_To_Intact(kind))
                Loader().Button_Loader_LoadClick();
        },
        [&](const hostile_files::Hostile_File& kind) {
            if (hostile_files::Is_Link_To_Intact(kind))
                return;
            EXPECT_FALSE(Loader().Load_Running());
            EXPECT_EQ(Headers_Received(), 0);
            EXPECT_TRUE(test_support::Wait_Until([&] { return message.Is_Shown(); }, 3000));
            EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("dunmar449.hex")))
                << message.MSG_Text().toStdString();
        });
}

namespace
{

class Zendar_Car_File_Round_Trip : public ::testing::Test, protected Started_Zendar
{
};

} // namespace

// Each car file of the table, loaded offline into the configuration window, shown on every tab and saved under
// another name, comes back as it was read but for the keys listed.
TEST_F(Zendar_Car_File_Round_Trip, EveryCarFileOfTheTableComesBackFromLoadShowAndSaveAs)
{
    using namespace car_file_round_trip;
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Port_Name    /dev/ttyNOSUCH9 {}\nFull_Screen    False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_CFG* cfg = Program->Windows.Form_CFG;
    ASSERT_NE(Program->CFG_Services, nullptr);
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("cars")));
    const QString in = Base.filePath(QStringLiteral("cars/IN.cfg"));
    const QString out = Base.filePath(QStringLiteral("cars/OUT.cfg"));
    Program->CFG_Services->Open_Dialog = [in](const QString&, const QString&) { return in; };
    Program->CFG_Services->Save_Dialog = [out](const QString&, const QString&) { return out; };
    // The timing of an injector type of the table is the table's when the window shows it. Zendar's gas-injection
    // group has no accelerator: its files carry the key only as another program's file held it, and so it comes back.
    const QList<Derived_Key> derived = {
        { "INJECT_START", "an injector type of the table sets its own timing" },
        { "INJECT_DUTY", "an injector type of the table sets its own timing" },
        { "INJECT_PERIOD", "an injector type of the table sets its own timing" },
    };
    const QList<Derived_Key> four_cylinders = derived + QList<Derived_Key> { { "INJECT_NUM", "4 cylinders at most" } };
    cfg->show();
    for (const Car_File_Case& c : Car_Files()) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Write(QStringLiteral("cars/IN.cfg"), c.Text));
        QFile::remove(out);
        cfg->Page->Button_CFG_Load->click();
        QApplication::processEvents();
        for (QTabWidget* tabs : cfg->findChildren<QTabWidget*>())
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
            }
        cfg->Page->Button_CFG_Save->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 8000));
        const QByteArray written = test_support::Read_File(out);
        const bool four_only = QByteArray(c.Name) == "3.50";
        EXPECT_EQ(Lost_Keys(c.Text, written, four_only ? four_cylinders : derived).join(u'\n').toStdString(), "");
    }
}

// Offline a stepped value of the configuration window is in neither a controller nor a car file. Closing the window
// asks Save, Discard or Cancel (no Transmit without a controller): Cancel keeps the window and the value, Discard
// puts back the configuration the program started with. The program's own close of the window asks nothing; closing
// the program with a change saves it into the car file the fitter chooses.
TEST_F(Zendar_Car_File_Round_Trip, ClosingWithAnOfflineChangeAsksSaveDiscardOrCancel)
{
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Port_Name    /dev/ttyNOSUCH9 {}\nFull_Screen    False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_CFG* cfg = Program->Windows.Form_CFG;
    const QString out = Base.filePath(QStringLiteral("OUT.cfg"));
    Program->CFG_Services->Save_Dialog = [out](const QString&, const QString&) { return out; };
    auto* temper = cfg->Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Temper"));
    const int before = Context.Configuration->PG_Temper;
    cfg->show();
    temper->Step(true);
    const int stepped = Context.Configuration->PG_Temper;
    ASSERT_NE(stepped, before);
    EXPECT_TRUE(Context.Car_File->Unsent_Edits());
    {
        Question_Answerer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(cfg->close());
        ASSERT_EQ(cancel.Asked.size(), 1);
        EXPECT_FALSE(cancel.Asked[0].contains(QStringLiteral("Transmit"))) << cancel.Asked[0].toStdString();
    }
    EXPECT_TRUE(cfg->isVisible());
    EXPECT_EQ(Context.Configuration->PG_Temper, stepped);
    {
        // Esc is a close of the fitter's too.
        Question_Answerer discard(QMessageBox::Discard);
        QTest::keyClick(cfg, Qt::Key_Escape);
        EXPECT_EQ(discard.Asked.size(), 1);
    }
    EXPECT_FALSE(cfg->isVisible());
    EXPECT_EQ(Context.Configuration->PG_Temper, before);
    EXPECT_EQ(temper->Position(), before);

    cfg->show();
    temper->Step(true);
    {
        Question_Answerer none(QMessageBox::Cancel);
        cfg->Close_Quietly();
        EXPECT_TRUE(none.Asked.isEmpty());
    }
    EXPECT_EQ(Context.Configuration->PG_Temper, stepped);
    {
        Question_Answerer save(QMessageBox::Save);
        EXPECT_TRUE(Program->Windows.Form_Zendar->close());
        EXPECT_EQ(save.Asked.size(), 1);
    }
    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(out));
    ASSERT_TRUE(file.Key_File_Find("PG_Temper"));
    EXPECT_EQ(file.Key_File_Value.trimmed().toInt(), stepped);
}
