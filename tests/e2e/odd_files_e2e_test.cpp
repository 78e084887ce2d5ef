/*
 * Starts the program in a folder where names it may open are taken by named pipes, and checks that
 * it comes up and leaves the pipes in place. The fixture opens an emulated controller and links a
 * port name in the test folder to its device. Each test then lays its pipes and sets the port list
 * before it starts the program, because the start is when they must already be there.
 */
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

// A FIFO under a name the program opens would block a plain open() for good: the
// program must start, skip it and keep its link running.

namespace
{

class Odd_Files : public ::testing::Test, protected Started_ViretoGAS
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
    }
    // Members of this class are destroyed before those of the base, so without this reset the
    // program would outlive its controller.
    void TearDown() override { Program.reset(); }

    // Creates the folders above the name first. False also when the name is already taken, since
    // mkfifo replaces nothing.
    bool Make_Fifo(const QString& name)
    {
        const QString path = Base.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }

    QString Port_Name;
    std::unique_ptr<Controller_Emulator> Controller;
};

} // namespace

TEST_F(Odd_Files, FifosUnderTheCarLanguageTableAndHexNamesAreSkippedAndTheLinkRuns)
{
    for (const char* name : { "Config/AB123.cfg", "Language/Russian.lng", "ViretoGAS.dat", "HEX/Dunmar.hex" })
        ASSERT_TRUE(Make_Fifo(QString::fromLatin1(name))) << name;
    // The settings name the Russian language and AB123.cfg, which leads the program to two of the
    // pipes just made.
    ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
        "Port_Name                    " + Port_Name.toLocal8Bit()
            + " {}\nShow_New_Car   True {}\n"
              "Language                     Russian {}\nCFG_File_Name                AB123.cfg {}\n"));
    Context.Serial_Port_List = [this] { return QStringList { Port_Name }; };
    Start_Program();
    ASSERT_TRUE(Context.Link.Port_Open);
    // A second '!' request shows that the link goes on after its first one.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') >= 2; }, 8000));
    // The FIFOs are still FIFOs: nothing was written through or over them.
    for (const char* name : { "Config/AB123.cfg", "Language/Russian.lng", "ViretoGAS.dat", "HEX/Dunmar.hex" })
        EXPECT_FALSE(QFileInfo(Base.filePath(QString::fromLatin1(name))).isFile()) << name;
}

TEST_F(Odd_Files, AFifoForTheSettingsFileLetsTheProgramStartAndClose)
{
    ASSERT_TRUE(Make_Fifo(QStringLiteral("ViretoGAS.ini")));
    Context.Serial_Port_List = [this] { return QStringList { Port_Name }; };
    Start_Program();
    ASSERT_NE(Program->Windows.Form_ViretoGAS, nullptr);
    // Closed here and not left to TearDown, so that the check below also covers whatever closing
    // does to the settings file.
    Program.reset();
    struct stat status {
    };
    // stat reads the file's kind without opening it, so the test itself cannot block on the pipe.
    ASSERT_EQ(::stat(QFile::encodeName(Base.filePath(QStringLiteral("ViretoGAS.ini"))).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
