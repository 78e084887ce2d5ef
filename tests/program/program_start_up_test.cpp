#include "config/key_file.h"
#include "config/settings.h"
#include "link/status_ring.h"
#include "program/language.h"
#include "program/program_context.h"
#include "program/program_start_up.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace
{
struct Quiet_Status : Status_Display, Status_Timer {
    void Show_Status(const Status_Colour&, const QString& text) override { Shown << text; }
    void Hide_Status() override { }
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
    QStringList Shown;
};

bool Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
// ViretoGAS's shared start-up over a base folder, without windows.
struct Started_Core {
    explicit Started_Core(const QString& base)
    {
        Context.Executable_Path = QStringLiteral("/opt/vireto/ViretoGAS");
        Context.Install_Folder = QStringLiteral("/opt/vireto");
        Program_Start_Up start_up(Program_Variant::ViretoGAS);
        start_up.Base_Folder = base;
        start_up.Display = &Status;
        start_up.Timer = &Status;
        Start_Up_Program(Context, start_up);
    }
    Program_Context Context { Program_Variant::ViretoGAS };
    Quiet_Status Status;
};
} // namespace

// A program other than ViretoGAS starts on the same base: its own settings file, the current car file with its
// map, and no window needed but the status display.
TEST(Program_Start_Up, ZendarReadsItsOwnSettingsAndTheCurrentCarFile)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("Cars")));
    const QByteArray cars = QFile::encodeName(base.filePath(QStringLiteral("Cars")));
    ASSERT_TRUE(Write(base.filePath(QStringLiteral("Zendar.ini")),
        "Port_Name  /dev/ttyUSB3\r\nReply_Delay  35\r\nCFG_File_Path  " + cars + "\r\nCFG_File_Name  AB1.cfg\r\n"));
    ASSERT_TRUE(Write(base.filePath(QStringLiteral("ViretoGAS.ini")), "Reply_Delay  99\r\n"));
    ASSERT_TRUE(Write(base.filePath(QStringLiteral("Cars/AB1.cfg")),
        "Program_Version 2.10\r\nPG_RPM 1800\r\nUser_Name Ann\r\nGas_Point_0 1000\r\nPetrol_Point_0 0\r\n"
        "Gas_Point_1 2000\r\nPetrol_Point_1 2000\r\nGas_Point_2 3000\r\nPetrol_Point_2 5000\r\n"
        "Gas_Point_3 4000\r\nPetrol_Point_3 10000\r\nGas_Point_4 5000\r\nPetrol_Point_4 15000\r\n"
        "Gas_Point_5 6543\r\nPetrol_Point_5 20000\r\n"));

    Program_Context context { Program_Variant::Zendar };
    context.Executable_Path = QStringLiteral("/opt/vireto/Zendar");
    context.Install_Folder = QStringLiteral("/opt/vireto");
    context.Link.Link_Connected = true;
    context.Run.ACB_Run = true;
    Quiet_Status status;
    Program_Start_Up start_up(Program_Variant::Zendar);
    start_up.Base_Folder = base.path();
    start_up.Display = &status;
    start_up.Timer = &status;
    // The windows attach between the configuration and the car file: the settings are read, the configuration
    // holds its defaults, and nothing of the car file is there yet.
    int pg_rpm_when_created = -1;
    bool ring_when_created = true;
    start_up.Configuration_Created = [&] {
        ASSERT_TRUE(context.Settings && context.Configuration);
        EXPECT_EQ(context.Settings->Reply_Delay, 35);
        pg_rpm_when_created = context.Configuration->PG_RPM;
        ring_when_created = bool(context.Status_Ring);
    };
    Start_Up_Program(context, start_up);

    EXPECT_EQ(context.Variant, Program_Variant::Zendar);
    EXPECT_EQ(context.Paths.Product_Name, "Zendar");
    EXPECT_EQ(context.Paths.Settings_File_Path(), base.filePath(QStringLiteral("Zendar.ini")));
    EXPECT_FALSE(context.Paths.Is_Other_Edition());
    EXPECT_FALSE(context.Link.Link_Connected);
    EXPECT_FALSE(context.Run.ACB_Run);
    EXPECT_EQ(context.Settings->Port_Name, "/dev/ttyUSB3");
    EXPECT_EQ(context.Settings->Reply_Delay, 35);
    EXPECT_NE(pg_rpm_when_created, 1800);
    EXPECT_FALSE(ring_when_created);
    ASSERT_TRUE(context.Status_Ring && context.Car_File && context.Language);
    EXPECT_EQ(context.Configuration->PG_RPM, 1800);
    EXPECT_EQ(context.Configuration->User_Name, QStringLiteral("Ann"));
    EXPECT_EQ(context.Calibration.Map.CLB_Gas_Points[5], 6543);
}

TEST(Program_Start_Up, ProductNames)
{
    EXPECT_EQ(Product_Name_Of(Program_Variant::ViretoGAS), "ViretoGAS");
    EXPECT_EQ(Product_Name_Of(Program_Variant::Sorvik), "Sorvik");
    EXPECT_EQ(Product_Name_Of(Program_Variant::Zendar), "Zendar");
}

// The files the start finds but cannot take are said at once, each naming its file; a UTF-16 settings file is
// neither read as 8-bit text nor written over at exit.
TEST(Program_Start_Up, RefusedFilesAreToldAtTheStartNamingTheFile)
{
    struct Case {
        const char* What;
        // The refused file, relative to the base folder.
        const char* File;
        // Puts it there.
        std::function<bool(const QString&)> Make;
        // Words of the message beside the path.
        const char* Says;
    };
    const auto fifo = [](const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const auto folder = [](const QString& path) { return QDir().mkdir(path); };
    const auto larger_than = [](qint64 limit) {
        return [limit](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.resize(limit + 1);
        };
    };
    const auto holding
        = [](const QByteArray& bytes) { return [bytes](const QString& path) { return Write(path, bytes); }; };
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2)
        + QByteArray::fromRawData(reinterpret_cast<const char*>(u"Port_Name  /dev/ttyUSB3\r\n"), 25 * 2);
    // 100 KB of random bytes (a fixed seed: NUL bytes among them), a car file put in the settings file's place, and
    // settings keys with one NUL byte among them.
    QByteArray random(100 * 1024, '\0');
    std::mt19937 bytes(105017);
    for (char& b : random)
        b = char(bytes() & 0xFF);
    QFile car(QStringLiteral(VIRETO_FIXTURES_DIR "/car_file_golden.cfg"));
    ASSERT_TRUE(car.open(QIODevice::ReadOnly));
    const QByteArray car_file = car.readAll();
    const QByteArray with_nul = QByteArray("Port_Name  COM3 {}\r\nReply_Delay  \0 75 {}\r\n", 40);
    const Case cases[] = {
        { "settings file of random bytes", "ViretoGAS.ini", holding(random), "NUL" },
        { "settings file a car file", "ViretoGAS.ini", holding(car_file), "no settings key" },
        { "settings file with a NUL byte", "ViretoGAS.ini", holding(with_nul), "NUL" },
        { "settings file a FIFO", "ViretoGAS.ini", fifo, "default settings" },
        { "settings file a folder", "ViretoGAS.ini", folder, "default settings" },
        { "settings file too large", "ViretoGAS.ini", larger_than(Key_File::Key_File_Size_Limit), "default settings" },
        { "settings file UTF-16", "ViretoGAS.ini", holding(utf16), "UTF-16" },
        { "language file binary", "Language/Russian.lng", holding(QByteArray("Label_GEN_RPM=\0\x01\x02", 17)),
            "English" },
        { "language file too large", "Language/Russian.lng", larger_than(Language_File_Size_Limit), "English" },
        { "temperature table a folder", "ViretoGAS.dat", folder, "temperature table" },
        { "temperature table a FIFO", "ViretoGAS.dat", fifo, "temperature table" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir base;
        const QDir dir(base.path());
        const QString path = dir.filePath(QLatin1String(c.File));
        if (path.endsWith(QLatin1String(".lng"))) {
            ASSERT_TRUE(Write(dir.filePath(QStringLiteral("ViretoGAS.ini")), "Language  Russian {}\r\n"));
            ASSERT_TRUE(dir.mkdir(QStringLiteral("Language")));
        }
        ASSERT_TRUE(c.Make(path));
        Started_Core started(base.path());
        Program_Context& context = started.Context;
        const QString told = Start_Up_Message(context);
        EXPECT_TRUE(told.contains(path)) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.Says))) << told.toStdString();
        EXPECT_EQ(told.count(path), 1) << told.toStdString();
        if (path.endsWith(QLatin1String(".ini")) && QFileInfo(path).isFile()
            && QFileInfo(path).size() <= Key_File::Key_File_Size_Limit) {
            EXPECT_EQ(context.Settings->Reply_Delay, 60) << "the defaults stay";
            // The file stays as it was through a write of every setting at exit.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray before = f.readAll();
            f.close();
            context.Settings->Save_by_Closed = true;
            EXPECT_FALSE(context.Settings->Settings_Exit_Write());
            // No single key written at once goes into it either.
            EXPECT_FALSE(context.Settings->Settings_Set_Key("Port_Name", "/dev/ttyUSB1"));
            EXPECT_FALSE(context.Settings->Settings_Error.isEmpty());
            Key_File other;
            EXPECT_FALSE(other.Key_File_Open(path));
            EXPECT_FALSE(other.Key_File_Held());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
        }
    }

    // An empty settings file holds nothing to lose: it is a settings file without settings yet, taken without a
    // word and written at exit. So is one that holds only a comment line.
    for (const QByteArray& empty : { QByteArray(), QByteArray("  \r\n{ kept by hand }\r\n") }) {
        QTemporaryDir base;
        const QString path = QDir(base.path()).filePath(QStringLiteral("ViretoGAS.ini"));
        ASSERT_TRUE(Write(path, empty));
        Started_Core started(base.path());
        EXPECT_EQ(Start_Up_Message(started.Context), QString());
        started.Context.Settings->Save_by_Closed = true;
        started.Context.Settings->Reply_Delay = 75;
        EXPECT_TRUE(started.Context.Settings->Settings_Exit_Write())
            << started.Context.Settings->Settings_Error.toStdString();
        Key_File written;
        ASSERT_TRUE(written.Key_File_Load(path));
        ASSERT_TRUE(written.Key_File_Read_Int("Reply_Delay"));
        EXPECT_EQ(written.Key_File_Int, 75);
    }

    // A start with every file sound (or absent) says nothing.
    QTemporaryDir base;
    ASSERT_TRUE(Write(QDir(base.path()).filePath(QStringLiteral("ViretoGAS.ini")), "Reply_Delay  35\r\n"));
    Started_Core started(base.path());
    EXPECT_EQ(Start_Up_Message(started.Context), QString());
}
