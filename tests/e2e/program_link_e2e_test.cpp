#include "controller_emulator/controller_emulator.h"
#include "link/forms/form_qg_error.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include "ui2d/forms/viretogas_program.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// ViretoGAS started in a fresh base folder whose settings name the emulator's device as the port.
class Program_On_Emulator : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        Controller = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained));
        QString error;
        ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
        Port_Name = Base.filePath(QStringLiteral("ttyUSB0"));
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
        // The emulator keeps a terminal side of its own; only the program's descriptors count.
        Emulator_Own = Descriptors_On(Controller->Device_Path());
    }
    void TearDown() override
    {
        // The program goes before the emulator whose device it holds open.
        Program.reset();
    }
    void Start()
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit() + " {}\nShow_New_Car   True {}\n"));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
    }

    // A FIFO under a name the program opens: a plain open() of it would block for good.
    bool Make_Fifo(const QString& name)
    {
        const QString path = Base.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }

    // How many descriptors of this process are open on the device.
    static int Descriptors_On(const QString& device)
    {
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            count += QFileInfo(fds.filePath(fd)).symLinkTarget() == device;
        return count;
    }

    QString Port_Name;
    std::unique_ptr<Controller_Emulator> Controller;
    int Emulator_Own = 0;
    TForm_ViretoGAS* Window = nullptr;
};

} // namespace

TEST_F(Program_On_Emulator, OpensItsConfiguredPortAndProbesInBothClasses)
{
    Start();
    ASSERT_TRUE(Context.Link.Port_Open);
    EXPECT_EQ(Window->Label_PortStatus->text(), Port_Name);
    EXPECT_EQ(Window->Label_ConnectStatus->text(), "Not connected");
    EXPECT_EQ(Window->Label_ConnectStatus_PerCent->text(), "0%");
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') >= 2; }, 8000));
    // Probes alternate between the two protocol classes.
    QList<uint8_t> classes;
    for (const QByteArray& frame : Controller->Received_Frames())
        if (frame.size() > 1 && frame[1] == '!')
            classes << uint8_t(frame[0]);
    ASSERT_GE(classes.size(), 2);
    EXPECT_NE(classes[0], classes[1]);
}

TEST_F(Program_On_Emulator, APortThatVanishesIsReopenedWhenTheSystemListsItAgain)
{
    Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') >= 1; }, 8000));
    QFile::remove(Port_Name);
    Controller->Vanish();
    // The adapter is gone: the port component reports the failure and nothing more is sent.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link_Owner->Com_Port().Port_Error() != 0; }, 8000));

    // Plugged back under the same name: the send timer reopens it and probing goes on.
    auto again = std::make_unique<Controller_Emulator>(
        Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained));
    ASSERT_TRUE(again->Open());
    ASSERT_TRUE(QFile::link(again->Device_Path(), Port_Name));
    ASSERT_TRUE(test_support::Wait_Until([&] { return again->Count_Received('!') >= 2; }, 8000));
    EXPECT_TRUE(Context.Link.Port_Open);
    EXPECT_EQ(Window->Label_PortStatus->text(), Port_Name);
}

TEST_F(Program_On_Emulator, ConnectsIdentifiesReadsAndShowsTheLiveReactionsInBothClasses)
{
    for (Protocol_Class protocol : { Protocol_Class::Chained, Protocol_Class::Scripted }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        QFile::remove(Port_Name);
        Controller = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, protocol));
        ASSERT_TRUE(Controller->Open());
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
        Start();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        EXPECT_EQ(Context.Link.Firmware_Version, 448);
        EXPECT_FALSE(Context.Link.Controller_Name.isEmpty());
        EXPECT_EQ(Window->Label_ConnectStatus->text(), Context.Link.Controller_Name);
        // The work mode follows the replies.
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Program->Host()->Work_Mode_Key().isEmpty(); }, 5000));
        EXPECT_EQ(Window->Label_WorkMode->text(), Program->Host()->Lang_Text(Program->Host()->Work_Mode_Key()));
        EXPECT_EQ(Context.Configuration->Inject_Num, Controller->State().Cylinders());
        EXPECT_TRUE(Window->Button_WorkMode->isEnabled());
    }
}

TEST_F(Program_On_Emulator, InTheErrorsModeIrregularExchangesGoToTheLogFile)
{
    Start();
    Window->Log_Exchange(Exchange_Event::Time_Out, 0, 0, 0, 5);
    EXPECT_FALSE(QFile::exists(Base.filePath("QG_TxRx.err"))); // not logged outside the errors mode
    Context.Link_Owner->Firmware()->Set_Errors_Mode(true);
    Window->Log_Exchange(Exchange_Event::Time_Out, 0, 0, 0, 5);
    // A time-out's record: its kind line, the transmit line, and an empty line that ends the record.
    QStringList lines = QString::fromLatin1(test_support::Read_File(Base.filePath("QG_TxRx.err"))).split('\n');
    for (QString& line : lines)
        line.remove('\r');
    ASSERT_GE(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Data are not transmission Tx"))) << lines.join('|').toStdString();
    EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^Quantity : "))).isEmpty())
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.last().isEmpty() && lines[lines.size() - 2].isEmpty()) << lines.join('|').toStdString();
}

TEST_F(Program_On_Emulator, ClosingStopsTheLinkAndClosesThePort)
{
    Start();
    ASSERT_TRUE(Context.Link.Port_Open);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') >= 1; }, 8000));
    EXPECT_EQ(Descriptors_On(Controller->Device_Path()) - Emulator_Own, 1);
    Window->close();
    Program->Finish();
    EXPECT_FALSE(Context.Link_Owner);
    EXPECT_FALSE(Context.Link_Control_Attached());
    // The device itself is let go: no descriptor of this process is left on it.
    EXPECT_EQ(Descriptors_On(Controller->Device_Path()) - Emulator_Own, 0);
}

// The exchange-error window's Apply copies the frames on the wire into its fields, so Save traces them live.
TEST_F(Program_On_Emulator, TheErrorWindowFieldsFollowTheFramesOnTheWire)
{
    Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= 2; }, 20000));
    TForm_QG_Error* errors = Program->Windows.Form_QG_Error;
    errors->Button_QgErr_Apply->setChecked(true);
    errors->CheckBox_QgErr_Apply_TxRx->setChecked(true);
    errors->Timer_QgErr_ApplyTimer(); // the first tick logs the timers' states
    errors->Timer_QgErr_ApplyTimer();
    const QString tx = errors->Edit_Tx_buf->text();
    const QString rx = errors->Edit_Rx_buf->text();
    // The fields hold a request the controller received and a reply it sent, as the emulator logged them; the
    // request copied may still be on its way, so one more poll is awaited.
    const int polled = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') > polled; }, 8000));
    QStringList received;
    QStringList sent;
    for (const emulator::Frame_Record& record : Controller->Records()) {
        QString bytes;
        for (const char byte : record.Bytes)
            bytes += QStringLiteral(" %1").arg(uint8_t(byte), 2, 16, QLatin1Char('0')).toUpper();
        (record.Received ? received : sent) << bytes;
    }
    EXPECT_TRUE(received.contains(tx)) << tx.toStdString();
    EXPECT_TRUE(sent.contains(rx)) << rx.toStdString();
    EXPECT_TRUE(tx.startsWith(QStringLiteral(" 35 23"))) << tx.toStdString(); // the polling of a chained controller
}

TEST_F(Program_On_Emulator, FifosUnderTheCarLanguageTableAndHexNamesAreSkippedAndTheLinkRuns)
{
    const QStringList fifos { "Config/AB123.cfg", "Language/Russian.lng", "ViretoGAS.dat", "HEX/Dunmar.hex" };
    QFile::remove(Base.filePath(QStringLiteral("ViretoGAS.dat")));
    for (const QString& name : fifos)
        ASSERT_TRUE(Make_Fifo(name)) << name.toStdString();
    ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
        "Port_Name                    " + Port_Name.toLocal8Bit()
            + " {}\nShow_New_Car   True {}\n"
              "Language                     Russian {}\nCFG_File_Name                AB123.cfg {}\n"));
    Context.Serial_Port_List = [this] { return QStringList { Port_Name }; };
    Start_Program();
    ASSERT_TRUE(Context.Link.Port_Open);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') >= 2; }, 8000));
    // Nothing was written through or over them.
    for (const QString& name : fifos)
        EXPECT_FALSE(QFileInfo(Base.filePath(name)).isFile()) << name.toStdString();
}

TEST_F(Program_On_Emulator, AFifoForTheSettingsFileLetsTheProgramStartAndClose)
{
    ASSERT_TRUE(Make_Fifo(QStringLiteral("ViretoGAS.ini")));
    Context.Serial_Port_List = [this] { return QStringList { Port_Name }; };
    Start_Program();
    ASSERT_NE(Program->Windows.Form_ViretoGAS, nullptr);
    Program.reset();
    struct stat status {
    };
    ASSERT_EQ(::stat(QFile::encodeName(Base.filePath(QStringLiteral("ViretoGAS.ini"))).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
