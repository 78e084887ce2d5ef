#include "config/settings.h"
#include "link/status_ring.h"
#include "program/program_context.h"
#include "program/program_start_up.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
