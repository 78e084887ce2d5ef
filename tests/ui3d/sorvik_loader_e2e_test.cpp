// Sorvik's loader window over the emulator: "General" switches the controller into its loader and lists the
// suitable files; Load backs the configuration up, sends the file record by record and nothing closes the
// program meanwhile; the controller restarted out of its loader reports the loaded version.
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_rules.h"
#include "link/firmware_session.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Sorvik_Loader_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    // The switch into the loader and the load ask first; these runs say Yes.
    Question_Answerer Yes_To_Questions { QMessageBox::Yes };
    void Make_Controller(int firmware)
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), firmware, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        Controller->State().Loader_Device_Letter = 'E';
    }
    QByteArray Write_Hex(const QString& name, const QByteArray& version, int records)
    {
        Hex_File_Builder file('E');
        file.Program(2, 12).Info("Dunmar", "2014.03.25", version).Program(records, 40).Short("\x01\x02\x03");
        EXPECT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("HEX")));
        EXPECT_TRUE(file.Write(Base.filePath(QStringLiteral("HEX/") + name)));
        return file.Bytes;
    }
    void Start()
    {
        ASSERT_TRUE(Write(
            QStringLiteral("Sorvik.ini"), "Port_Name  " + Port_Name.toLocal8Bit() + " {}\nSearch_Port False {}\n"));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Start_Program();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = dynamic_cast<TForm_LDR*>(widget))
                LDR = form;
        }
        ASSERT_NE(LDR, nullptr);
    }
    Firmware_Loader& Loader() { return Context.Link_Owner->Firmware()->Loader(); }
    bool Connected()
    {
        return test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000);
    }
    // The window is up, the controller is in its loader and the list holds `lines` lines.
    bool Listed(int lines)
    {
        if (!test_support::Wait_Until([&] { return LDR->isVisible() && Loader().Owns_Link(); }, 15000))
            return false;
        // Looked at: the help list over the file list until the loader answers.
        test_support::Keep_Picture(*LDR, QStringLiteral("sorvik_loader_waiting.png"));
        Controller->Reboot_Into_Loader();
        return test_support::Wait_Until(
            [&] { return Loader().Loader_Connected_Mark() && LDR->ListBox_LDR_File_List->Count() == lines; }, 15000);
    }
    // Every record of the file reached the loader, in order.
    void Expect_Loaded(const QByteArray& bytes)
    {
        const HEX_File_Check check = Verify_HEX_Bytes(bytes);
        const auto& loaded = Controller->State().Loaded;
        ASSERT_EQ(loaded.size(), check.Records.size());
        for (size_t i = 0; i < loaded.size(); ++i) {
            const HEX_Record& r = check.Records[i];
            EXPECT_EQ(loaded[i].Payload, bytes.mid(r.Offset + 1, r.Data_Length)) << i;
            EXPECT_TRUE(loaded[i].Complete) << i;
        }
    }
    bool Completed()
    {
        return test_support::Wait_Until(
            [&] { return !Loader().Load_Running() && Loader().View().Gauge_Colour == Loader_Gauge_Colour::Lime; },
            30000);
    }
    // Exit, the controller restarts with its new program, and the connection program identifies it again.
    bool Exit_And_Reconnect()
    {
        const bool answering = Loader().Loader_Connected_Mark();
        emit LDR->Button_LDR_Exit->Clicked();
        // The controller stays in its loader until the ignition is switched: the fitter is told so.
        if (answering
            && (Program->Last_Message_Kind != 13 || !Program->Last_Message_Text.contains(QStringLiteral("ignition"))))
            return false;
        if (!test_support::Wait_Until([&] { return !Loader().Owns_Link(); }, 5000))
            return false;
        Controller->Leave_Loader();
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= polls + 2; }, 20000);
    }
    int Headers_Received() const
    {
        int count = 0;
        for (const QByteArray& frame : Controller->Received_Frames())
            count += frame.size() > 1 && uint8_t(frame[0]) == 0xF1 && uint8_t(frame[1]) == 0x83;
        return count;
    }

    TForm_LDR* LDR = nullptr;
};

QStringList Lines(const QByteArray& text)
{
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() <= 1)
        lines = QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

} // namespace

TEST_F(Sorvik_Loader_E2E, GeneralLoadsTheChosenFileAfterTheBackupAndTheControllerRunsItsVersion)
{
    Make_Controller(448);
    const QByteArray bytes = Write_Hex(QStringLiteral("dunmar449.hex"), "4.49", 30);
    // Not for this controller: another model's file is not listed.
    Hex_File_Builder other('E');
    other.Program(1, 12).Info("Other", "2014.03.25", "4.49").Program(3, 20);
    ASSERT_TRUE(other.Write(Base.filePath(QStringLiteral("HEX/other.hex"))));
    Start();
    ASSERT_TRUE(Connected());

    Program->Tools_3D->Open_General();
    ASSERT_TRUE(Listed(1));
    // The link step, 100 ms after fonts, locks the main window, Control and Indication.
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return !Program->Form_CLB_3D->Layout().isEnabled() && Program->Form_3D_Tools->Controls_Locked(); },
        3000));
    EXPECT_TRUE(LDR->ListBox_LDR_File_List->Item(0).contains(QStringLiteral("dunmar449.hex")));
    EXPECT_FALSE(LDR->Button_LDR_Load->isEnabled()) << "nothing chosen yet";
    LDR->ListBox_LDR_File_List->Set_Item_Index(0);
    EXPECT_EQ(LDR->Edit_LDR_File_Version->Text(), QStringLiteral("4.49"));
    ASSERT_TRUE(LDR->Button_LDR_Load->isEnabled());
    test_support::Keep_Picture(*LDR, QStringLiteral("sorvik_loader_list.png"));

    // The backup is on disk before any record goes out.
    const QString temp = Base.filePath(QStringLiteral("Config/Temp.cfg"));
    ASSERT_FALSE(QFile::exists(temp));
    emit LDR->Button_LDR_Load->Clicked();
    EXPECT_EQ(Headers_Received(), 0);
    EXPECT_TRUE(Loader().Load_Running());
    const QByteArray saved = test_support::Read_File(temp);
    const QStringList lines = Lines(saved);
    EXPECT_GT(lines.size(), 20);
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^ACB_Inject_Factor1\\s"))).size() == 1)
        << saved.left(400).toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^Inject_Num\\s"))).size() == 1);
    QStringList copies;
    for (QDirIterator it(Base.filePath(QStringLiteral("Config/History/Temp")), { QStringLiteral("*.cfg") }, QDir::Files,
             QDirIterator::Subdirectories);
         it.hasNext();)
        copies << it.next();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(test_support::Read_File(copies[0]), saved);
    EXPECT_EQ(Program->Last_Message_Kind, 22);
    // The update prompt, in red.
    EXPECT_TRUE(LDR->Label_LDR_Prompt->Text().startsWith(QStringLiteral("The process of updating")));
    EXPECT_EQ(LDR->Label_LDR_Prompt->Colour(), QColor(255, 0, 0));

    // While records go out, neither the loader nor the program closes, by button, key or window.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Headers_Received() >= 3; }, 10000));
    ASSERT_TRUE(Loader().Load_Running());
    test_support::Keep_Picture(*LDR, QStringLiteral("sorvik_loader_sending.png"));
    // Load was pressed before the last file was examined: the fill stopped, the update prompt and gauge stay.
    EXPECT_TRUE(LDR->Label_LDR_Prompt->Text().startsWith(QStringLiteral("The process of updating")));
    EXPECT_GT(LDR->ProgressBar_LDR->Value, 1);
    emit LDR->Button_LDR_Exit->Clicked();
    LDR->close();
    Program->Form_CLB_3D->close();
    Program->Window_3D_Close_All(); // F10
    EXPECT_TRUE(LDR->isVisible());
    EXPECT_TRUE(Loader().Owns_Link());
    EXPECT_TRUE(Program->Form_CLB_3D->isVisible());
    EXPECT_FALSE(LDR->ListBox_LDR_File_List->isEnabled());
    EXPECT_FALSE(LDR->Button_LDR_Load->isEnabled());

    ASSERT_TRUE(Completed());
    Expect_Loaded(bytes);
    EXPECT_EQ(Controller->State().Loads_Started, 1);
    EXPECT_TRUE(LDR->Label_LDR_Prompt->Text().contains(QStringLiteral("completed")));
    test_support::Keep_Picture(*LDR, QStringLiteral("sorvik_loader_done.png"));
    // Looked at: maximised over the two usual screens.
    for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080) }) {
        LDR->Placement().Set_Geometry(QRect(-12, -12, screen.width() + 24, screen.height() + 24));
        test_support::Keep_Picture(*LDR, QStringLiteral("sorvik_loader_%1.png").arg(screen.width()));
    }

    // After the load the program may close again; Exit leaves the loader and the controller reports 4.49.
    ASSERT_TRUE(Exit_And_Reconnect());
    EXPECT_FALSE(LDR->isVisible());
    EXPECT_TRUE(Program->Form_CLB_3D->Layout().isEnabled());
    EXPECT_EQ(Context.Link.Firmware_Version, 449);
}

// The switch into the loader names the controller's firmware; Load names the file, its version and the firmware it
// replaces. No to the load sends nothing and leaves the choice open.
TEST_F(Sorvik_Loader_E2E, TheLoadAsksNamingBothVersionsAndNoSendsNothing)
{
    Make_Controller(448);
    Write_Hex(QStringLiteral("dunmar449.hex"), "4.49", 5);
    Start();
    ASSERT_TRUE(Connected());
    Program->Tools_3D->Open_General();
    ASSERT_TRUE(Listed(1));
    ASSERT_EQ(Yes_To_Questions.Asked.size(), 1);
    EXPECT_TRUE(Yes_To_Questions.Asked[0].contains(QStringLiteral("(firmware 4.48)")))
        << Yes_To_Questions.Asked[0].toStdString();
    LDR->ListBox_LDR_File_List->Set_Item_Index(0);
    ASSERT_TRUE(LDR->Button_LDR_Load->isEnabled());
    Yes_To_Questions.Answer = QMessageBox::No;
    emit LDR->Button_LDR_Load->Clicked();
    ASSERT_EQ(Yes_To_Questions.Asked.size(), 2);
    const QString& question = Yes_To_Questions.Asked[1];
    EXPECT_TRUE(question.contains(QStringLiteral("dunmar449.hex (version 4.49)"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("holds firmware 4.48"))) << question.toStdString();
    EXPECT_FALSE(Loader().Load_Running());
    EXPECT_TRUE(LDR->Button_LDR_Load->isEnabled());
    ASSERT_TRUE(Exit_And_Reconnect());
    EXPECT_EQ(Headers_Received(), 0);
    EXPECT_EQ(Controller->State().Loads_Started, 0);
}

TEST_F(Sorvik_Loader_E2E, AFailedBackupStopsTheLoadWithAnErrorAndSendsNothing)
{
    Make_Controller(448);
    Write_Hex(QStringLiteral("dunmar449.hex"), "4.49", 5);
    // Temp.cfg cannot be written: a folder of that name stands in the car folder.
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Config/Temp.cfg/keep")));
    Start();
    ASSERT_TRUE(Connected());
    Program->Tools_3D->Open_General();
    ASSERT_TRUE(Listed(1));
    LDR->ListBox_LDR_File_List->Set_Item_Index(0);
    ASSERT_TRUE(LDR->Button_LDR_Load->isEnabled());
    emit LDR->Button_LDR_Load->Clicked();
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_FALSE(Loader().Load_Running());
    // Nothing is locked: the fitter may mend the folder and try again, or leave.
    EXPECT_TRUE(LDR->Button_LDR_Load->isEnabled());
    ASSERT_TRUE(Exit_And_Reconnect());
    EXPECT_EQ(Context.Link.Firmware_Version, 448);
    // Up to the controller's return to its program no load began: not a header, not a start.
    EXPECT_EQ(Headers_Received(), 0);
    EXPECT_EQ(Controller->State().Loads_Started, 0);
}

TEST_F(Sorvik_Loader_E2E, ADefectiveFirmwareAnnouncedAtConnectionLoadsOnlyTheAnnouncedFile)
{
    // 4.52 is known to be bad; the newest good file of its family is offered and loads by itself.
    Make_Controller(452);
    Write_Hex(QStringLiteral("a_dunmar449.hex"), "4.49", 4);
    const QByteArray offered = Write_Hex(QStringLiteral("b_dunmar453.hex"), "4.53", 6);
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Last_Message_Kind == 17; }, 10000));
    ASSERT_TRUE(Listed(2));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Loader().Load_Running() || Headers_Received() > 0; }, 10000));
    EXPECT_EQ(LDR->ListBox_LDR_File_List->Item_Index(), 1);
    ASSERT_TRUE(Completed());
    Expect_Loaded(offered);
    EXPECT_EQ(Controller->State().Loads_Started, 1);
    ASSERT_TRUE(Exit_And_Reconnect());
    EXPECT_EQ(Context.Link.Firmware_Version, 453);
}

TEST_F(Sorvik_Loader_E2E, WithoutAControllerTheDeviceFilterChoosesTheFiles)
{
    // The controller sits in its loader from the start: no application reply, so no controller is identified.
    Make_Controller(448);
    Controller->Reboot_Into_Loader();
    Write_Hex(QStringLiteral("dunmar449.hex"), "4.49", 3);
    Hex_File_Builder other('E');
    other.Program(1, 12).Info("Other", "2014.03.25", "4.49").Program(3, 20);
    ASSERT_TRUE(other.Write(Base.filePath(QStringLiteral("HEX/other.hex"))));
    Start();
    ASSERT_FALSE(Context.Link.Link_Connected);
    Program->Tools_3D->Open_General();
    // "All": every file of the loader's device letter.
    ASSERT_TRUE(Listed(2));
    ASSERT_TRUE(LDR->GroupBox_LDR_Filter->isEnabled());
    const QStringList devices = LDR->ComboBox_LDR_Filter_Device->Items;
    ASSERT_GT(devices.size(), 1);
    EXPECT_EQ(devices[0], QStringLiteral("All"));
    const int dunmar = devices.indexOf(HEX_Model_Display_Name(QStringLiteral("Dunmar")));
    ASSERT_GT(dunmar, 0);
    LDR->ComboBox_LDR_Filter_Device->Set_Item_Index(dunmar);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return LDR->ListBox_LDR_File_List->Count() == 1 && !Loader().List_Timer().Enabled(); }, 5000));
    EXPECT_TRUE(LDR->ListBox_LDR_File_List->Item(0).startsWith(QStringLiteral("dunmar449.hex")));
    // Back to all devices: both again.
    LDR->ComboBox_LDR_Filter_Device->Set_Item_Index(0);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return LDR->ListBox_LDR_File_List->Count() == 2 && !Loader().List_Timer().Enabled(); }, 5000));
    // Exit before any load gives the link back at once.
    emit LDR->Button_LDR_Exit->Clicked();
    EXPECT_TRUE(test_support::Wait_Until([&] { return !Loader().Owns_Link() && !LDR->isVisible(); }, 5000));
}

// A controller whose firmware Sorvik cannot serve is told so once: the message's button says it opens the loader,
// a second button closes it and nothing goes to the controller (no switch into the loader), and the next refreshes
// of the same controller raise it no more.
TEST_F(Sorvik_Loader_E2E, TheUnsupportedFirmwareMessageClosesWithoutTheLoaderAndComesOnce)
{
    ASSERT_NO_FATAL_FAILURE(Make_Controller(410));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Connected());
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.MSG_3D_Kind() == 2 && msg.Showing(); }, 20000));
    Vector_Button* open = msg.Find_As<Vector_Button>(QStringLiteral("Button_MSG_1"));
    Vector_Button* close = msg.Find_As<Vector_Button>(QStringLiteral("Button_MSG_2"));
    ASSERT_TRUE(open && close);
    EXPECT_EQ(open->Text(), QStringLiteral("Open the loader"));
    EXPECT_EQ(close->Text(), Context.Lang_Text(QStringLiteral("Error_Cancel")));
    Controller->Clear_Records();
    emit close->Clicked();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !msg.Showing(); }, 5000));
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 5; }, 20000));
    EXPECT_FALSE(msg.Showing());
    EXPECT_EQ(msg.MSG_3D_Kind(), 0);
    EXPECT_FALSE(LDR->isVisible());
    EXPECT_FALSE(Controller->State().In_Loader);
    EXPECT_TRUE(Frames_Of_Command(*Controller, '"', 0).empty());
}
