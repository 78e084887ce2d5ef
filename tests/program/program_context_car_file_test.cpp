/*
 * Writes a small car file into a temporary folder, points the settings at it and checks that
 * Create_Car_File spreads its values over the context: the configuration, the link's firmware
 * version, the calibration map and its factors. The settings and the configuration must be in
 * place before that call.
 */
#include "config/settings.h"
#include "program/program_context.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Program_Context_Car_File, StartUpReadsTheCurrentCarFileAndItsMap)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("AB1.cfg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Program_Version 2.10\r\nPG_RPM 1800\r\nUser_Name Ann\r\nACB_Inject_Factor2 120\r\n"
               "Gas_Point_0 1000\r\nPetrol_Point_0 0\r\nGas_Point_1 2000\r\nPetrol_Point_1 2000\r\n"
               "Gas_Point_2 3000\r\nPetrol_Point_2 5000\r\nGas_Point_3 4000\r\nPetrol_Point_3 10000\r\n"
               "Gas_Point_4 5000\r\nPetrol_Point_4 15000\r\nGas_Point_5 6543\r\nPetrol_Point_5 20000\r\n");
    file.close();

    Program_Context context { Program_Variant::ViretoGAS };
    Settings_Environment environment;
    environment.Program_Folder = dir.path();
    context.Settings = std::make_unique<Settings_Class>(environment);
    context.Settings->CFG_File_Path = QFile::encodeName(dir.path());
    context.Settings->CFG_File_Name = "AB1.cfg";
    context.Configuration = std::make_unique<Configuration_Class>();
    // The defaults go in before the file is read, so that the file's values are the ones left
    // standing.
    CFG_Set_Sensor_Defaults(*context.Configuration, Program_Variant::ViretoGAS);
    CFG_Set_Defaults(*context.Configuration, Default_Conditions(Program_Variant::ViretoGAS));
    context.Create_Car_File();

    ASSERT_TRUE(context.Car_File);
    EXPECT_EQ(context.Configuration->PG_RPM, 1800);
    EXPECT_EQ(context.Configuration->User_Name, QStringLiteral("Ann"));
    // The text 2.10 is held as 2 * 100 + 10 = 210.
    EXPECT_EQ(context.Link.Firmware_Version, 210);
    // The file has six points, numbered from 0, so the last index is 5.
    EXPECT_EQ(context.Calibration.Map.CLB_Last_Point, 5);
    EXPECT_EQ(context.Calibration.Map.CLB_Gas_Points[5], 6543);
    EXPECT_EQ(context.Calibration.Factors.Factor(2), 120);
}
