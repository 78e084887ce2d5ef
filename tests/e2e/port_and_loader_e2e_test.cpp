#include "controller_emulator/controller_emulator.h"
#include "controller_emulator/firmware_file.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/forms/com_setup_form.h"
#include "link/forms/form_loader.h"
#include "link/request_loop.h"
#include "platform/forms/colour_qt.h"
#include "platform/serial_port_list.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_program.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// What the fitter does in the port set-up dialog once it is open.
void In_Port_Dialog(std::function<void(TComSetupFrm&)> action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TComSetupFrm*>(w); form && form->isVisible()) {
                action(*form);
                return;
            }
        ADD_FAILURE() << "the port dialog did not open";
    });
}

// ViretoGAS connected to one emulated controller on its stored port (a link in the base folder to the emulator's
// pseudo-terminal); a second controller waits on a pseudo-terminal that the fitter can type.
class Port_And_Loader : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        First = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained));
        Second = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained));
        QString error;
        ASSERT_TRUE(First->Open(&error)) << error.toStdString();
        ASSERT_TRUE(Second->Open(&error)) << error.toStdString();
        Stored_Port = Base.filePath(QStringLiteral("ttyUSB0"));
        ASSERT_TRUE(QFile::link(First->Device_Path(), Stored_Port));
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            "Port_Name                    " + Stored_Port.toLocal8Bit() + " {}\nShow_New_Car   True {}\n"));
        // The system lists the stored port; as on the machine, the configured port joins the list when it names
        // a terminal device, so the second controller's terminal counts once it is typed.
        Context.Serial_Port_List = [this] {
            QStringList ports { Stored_Port };
            const QString configured = QString::fromLocal8Bit(Context.Settings->Port_Name);
            if (configured != Stored_Port && Is_Terminal_Device(configured))
                ports << configured;
            return ports;
        };
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
    }
    void TearDown() override { Program.reset(); }

    Firmware_Loader& Loader() { return Context.Link_Owner->Firmware()->Loader(); }
    TForm_Loader* Loader_Window() { return Program->Windows.Form_Loader; }
    // Current-data requests seen by a controller since it was connected.
    static int Polls(Controller_Emulator& c) { return c.Count_Received('#'); }

    // The value of the settings file's Port_Name line.
    QByteArray Port_Line_Value() const
    {
        QFile ini(Base.filePath(QStringLiteral("ViretoGAS.ini")));
        if (!ini.open(QIODevice::ReadOnly))
            return {};
        QByteArray port_line;
        for (const QByteArray& line : ini.readAll().split('\n'))
            if (line.toUpper().startsWith("PORT_NAME "))
                port_line = line;
        return port_line.mid(10).trimmed().split(' ').value(0);
    }

    std::unique_ptr<Controller_Emulator> First;
    std::unique_ptr<Controller_Emulator> Second;
    QString Stored_Port;
    TForm_ViretoGAS* Window = nullptr;
};

} // namespace

TEST_F(Port_And_Loader, ATypedTerminalPathIsStoredAndTheLinkReopensOnIt)
{
    const QString typed = Second->Device_Path();
    ASSERT_TRUE(typed.startsWith(QStringLiteral("/dev/")));
    In_Port_Dialog([typed](TComSetupFrm& form) {
        EXPECT_TRUE(form.ComboBox_Port->isEditable());
        form.ComboBox_Port->setEditText(QStringLiteral("  ") + typed + QStringLiteral(" "));
        form.Button_OK->click();
    });
    Window->TabSheet_Settings->Button_Setup_Port->click();

    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), typed);
    EXPECT_EQ(Window->TabSheet_Settings->Edit_Port_Name->text(), typed);
    EXPECT_EQ(Window->Label_PortStatus->text(), typed);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected && Polls(*Second) >= 3; }, 15000));
    // The choice is in the settings file at once, not only after the exit write.
    EXPECT_EQ(Port_Line_Value(), typed.toLocal8Bit());
    // A poll written just before the switch may still reach the old emulator late on a loaded machine; from here
    // on nothing more may arrive there.
    const int first_polls = Polls(*First);
    const int second_polls = Polls(*Second);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Polls(*Second) >= second_polls + 3; }, 15000));
    EXPECT_EQ(Polls(*First), first_polls) << "the old port is no longer used";

    // The choice survives the program: the settings file written at exit names the typed port, and the program
    // started again opens it and finds the controller there.
    Program.reset();
    EXPECT_EQ(Port_Line_Value(), typed.toLocal8Bit());
    const int before_restart = Polls(*Second);
    Start_Program();
    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), typed);
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Polls(*Second) >= before_restart + 3; }, 15000));
    EXPECT_EQ(Program->Windows.Form_ViretoGAS->Label_PortStatus->text(), typed);
}

// An open port where nothing answers is not shown as a good port: the port field says that no controller answers
// there and where another port is chosen, in the warning colour; once a controller answers, the port is named
// again.
TEST_F(Port_And_Loader, AnOpenPortWithoutAnAnsweringControllerSaysWhereToChooseAnother)
{
    EXPECT_EQ(Window->Label_PortStatus->text(), Stored_Port);
    First->Add_Fault({ emulator::Fault::No_Reply });
    const QString warning = QStringLiteral("no controller on %1: Settings (F7) > Setup Port").arg(Stored_Port);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Label_PortStatus->text() == warning; }, 30000))
        << Window->Label_PortStatus->text().toStdString();
    EXPECT_FALSE(Context.Link.Link_Connected);
    const QColor warning_colour
        = Colour_To_QColor(Context.Language->Colors().Get_Color_Item(55), Window->Label_PortStatus->palette());
    EXPECT_EQ(Window->Label_PortStatus->palette().color(QPalette::Window), warning_colour);

    const QString typed = Second->Device_Path();
    In_Port_Dialog([typed](TComSetupFrm& form) {
        form.ComboBox_Port->setEditText(typed);
        form.Button_OK->click();
    });
    Window->TabSheet_Settings->Button_Setup_Port->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected && Polls(*Second) >= 3; }, 15000));
    EXPECT_EQ(Window->Label_PortStatus->text(), typed);
}

TEST_F(Port_And_Loader, CancelInThePortDialogChangesNothing)
{
    int reopened = 0;
    QObject::connect(&Context.Link_Owner->Com_Port(), &TComPort::AfterOpen, [&] { ++reopened; });
    In_Port_Dialog([typed = Second->Device_Path(), stored = Stored_Port](TComSetupFrm& form) {
        EXPECT_EQ(form.Chosen_Port(), stored) << "the dialog opens on the stored port";
        EXPECT_TRUE(form.ComboBox_Port->currentText().startsWith(stored + " (/dev/"))
            << "with the device it opens: " << form.ComboBox_Port->currentText().toStdString();
        form.ComboBox_Port->setEditText(typed);
        form.Button_Cancel->click();
    });
    Window->TabSheet_Settings->Button_Setup_Port->click();

    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), Stored_Port);
    EXPECT_EQ(Window->TabSheet_Settings->Edit_Port_Name->text(), Stored_Port);
    const int polls = Polls(*First);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Polls(*First) >= polls + 3; }, 8000));
    EXPECT_TRUE(Context.Link.Link_Connected);
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(Second->Received_Frames().size(), 0);
}

TEST_F(Port_And_Loader, TheLoaderOpenedByHandGivesTheLinkBackOnExit)
{
    struct Case {
        const char* what;
        bool loader_answers;
    };
    for (const Case c :
        { Case { "Exit before the loader answered", false }, Case { "Exit while the loader is connected", true } }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
        Window->TabSheet_About->Button_HEX_Loader->click();
        ASSERT_TRUE(Loader_Window()->isVisible());
        EXPECT_TRUE(Loader().Owns_Link());
        EXPECT_FALSE(Context.Link.Link_Connected);
        EXPECT_FALSE(Window->Panel_ViretoGAS->isEnabled()) << "the main window waits while the loader owns the link";
        if (c.loader_answers) {
            First->Reboot_Into_Loader();
            ASSERT_TRUE(test_support::Wait_Until([&] { return Loader().Loader_Connected_Mark(); }, 8000));
        }
        Loader_Window()->Button_Loader_Exit->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Loader().Owns_Link(); }, 5000));
        First->Leave_Loader();
        EXPECT_FALSE(Loader_Window()->isVisible());
        EXPECT_TRUE(Window->Panel_ViretoGAS->isEnabled());

        // The connection program finds the controller again and polls it.
        const int polls = Polls(*First);
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return Context.Link.Link_Connected && Polls(*First) >= polls + 3; }, 15000));
        EXPECT_EQ(Context.Link.Firmware_Version, 448);
    }
}

TEST_F(Port_And_Loader, TheLoaderWindowOpenedByItselfComesToTheFront)
{
    // The fitter once minimised the loader window and left it with Exit.
    Window->TabSheet_About->Button_HEX_Loader->click();
    ASSERT_TRUE(Loader_Window()->isVisible());
    Loader_Window()->showMinimized();
    Loader_Window()->Button_Loader_Exit->click();
    ASSERT_FALSE(Loader().Owns_Link());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
    Window->activateWindow();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isActiveWindow(); }, 3000));

    // The controller's switch into its loader ends by showing the window: in front, not minimised.
    Context.Link_Owner->Show_Loader();
    ASSERT_TRUE(Loader_Window()->isVisible());
    EXPECT_FALSE(Loader_Window()->isMinimized());
    EXPECT_TRUE(test_support::Wait_Until([&] { return Loader_Window()->isActiveWindow(); }, 3000));
}

TEST_F(Port_And_Loader, ClosingTheMainWindowEndsTheProgramWhileTheLoaderWindowIsOpen)
{
    bool loader_was_open = false;
    QTimer::singleShot(0, [&] {
        Window->TabSheet_About->Button_HEX_Loader->click();
        loader_was_open = Loader_Window()->isVisible();
        Window->close();
    });
    // Should the program go on, this ends the run with another code.
    QTimer::singleShot(test_support::Test_Time(10000), [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(loader_was_open);
}

// A firmware file written by the emulator for its own model and loader letter goes through the loader window: it
// is listed, loaded record by record, and the restarted controller connects with the file's version.
TEST_F(Port_And_Loader, AnUploadThroughTheLoaderWindowRunsTheLoadedVersion)
{
    ASSERT_EQ(First->State().Loader_Device_Letter, 'E');
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("HEX")));
    const QByteArray file = emulator::Firmware_File(First->State(), 450);
    ASSERT_TRUE(Write(QStringLiteral("HEX/dunmar450.hex"), file));

    Window->TabSheet_About->Button_HEX_Loader->click();
    ASSERT_TRUE(Loader_Window()->isVisible());
    First->Reboot_Into_Loader(); // the ignition turned off
    QListWidget* list = Loader_Window()->ListBox_Loader_File_List;
    ASSERT_TRUE(test_support::Wait_Until([&] { return list->count() == 1; }, 10000));
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("dunmar450.hex")))
        << list->item(0)->text().toStdString();
    list->setCurrentRow(0);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Loader_Window()->Button_Loader_Load->isEnabled(); }, 3000));
    {
        Question_Answerer yes(QMessageBox::Yes);
        Loader_Window()->Button_Loader_Load->click();
        ASSERT_EQ(yes.Asked.size(), 1);
        EXPECT_TRUE(yes.Asked[0].contains(QStringLiteral("dunmar450.hex (version 4.50)")))
            << yes.Asked[0].toStdString();
    }
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !Loader().Load_Running() && Loader().View().Gauge_Colour == Loader_Gauge_Colour::Lime; }, 30000));
    // Every record of the file reached the loader complete.
    ASSERT_FALSE(First->State().Loaded.empty());
    EXPECT_TRUE(std::all_of(First->State().Loaded.begin(), First->State().Loaded.end(),
        [](const emulator::Loaded_Record& record) { return record.Complete; }));
    EXPECT_EQ(First->State().Loads_Started, 1);

    Loader_Window()->Button_Loader_Exit->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Loader().Owns_Link(); }, 5000));
    First->Leave_Loader(); // the ignition on: the controller runs what it got
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Context.Link.Firmware_Version == 450; }, 15000));
}
