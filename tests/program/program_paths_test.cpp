/*
 * Checks how a program's folders, settings file and edition follow from four strings: base folder,
 * executable path, install folder and product name.
 */
#include "program/program_paths.h"
#include <gtest/gtest.h>

TEST(Program_Paths, DerivedFromTheBaseFolderAndTheExecutableName)
{
    // The base and install folders differ, so the checks show which one a path hangs from: help,
    // language, pictures, skins and settings all sit under the base.
    const Program_Paths p = Derive_Program_Paths("/work/run", "/opt/vireto/ViretoGAS", "/opt/vireto", "ViretoGAS");
    EXPECT_EQ(p.Base_Folder, "/work/run");
    EXPECT_EQ(p.Install_Folder, "/opt/vireto");
    EXPECT_EQ(p.Program_Name, "ViretoGAS");
    EXPECT_EQ(p.Help_Folder, "/work/run/Help");
    EXPECT_EQ(p.Language_Folder, "/work/run/Language");
    EXPECT_EQ(p.Settings_File_Name, "ViretoGAS.ini");
    EXPECT_EQ(p.Settings_File_Path(), "/work/run/ViretoGAS.ini");
    EXPECT_EQ(p.Temperature_Table_Name, "ViretoGAS.dat");
    // Unlike the other folders this one ends in a slash, so code that joins a file name to it must
    // not treat them alike.
    EXPECT_EQ(p.Picture_Folder, "/work/run/Config_PNG/");
    EXPECT_EQ(p.Skin_Folder, "/work/run/Skins");
    EXPECT_EQ(p.Product_Name, "ViretoGAS");
    EXPECT_FALSE(p.Is_Other_Edition());
}

TEST(Program_Paths, EachProgramIsItsOwnProduct)
{
    // The product name is the program's: Zendar started as Zendar is no other edition, ViretoGAS's name is.
    EXPECT_FALSE(Derive_Program_Paths("/b", "/opt/Zendar", "/i", "Zendar").Is_Other_Edition());
    EXPECT_TRUE(Derive_Program_Paths("/b", "/opt/ViretoGAS", "/i", "Zendar").Is_Other_Edition());
    // The names differ only in the case of one letter, which still counts as the same product.
    EXPECT_FALSE(Derive_Program_Paths("/b", "/opt/sorvik", "/i", "Sorvik").Is_Other_Edition());
    EXPECT_EQ(Derive_Program_Paths("/b", "/opt/Sorvik", "/i", "Sorvik").Settings_File_Name, "Sorvik.ini");
}

TEST(Program_Paths, ProgramNameIsTheFileNameUpToItsLastDot)
{
    // Backslashes split a path as slashes do; MyGas.v2.exe loses only .exe, and GasPro, having no
    // dot, stays whole.
    const struct {
        const char* Executable;
        const char* Name;
        bool Other;
    } cases[] = {
        { "./ViretoGAS", "ViretoGAS", false },
        { "C:\\Program\\ViretoGAS.exe", "ViretoGAS", false },
        { "/usr/bin/viretogas", "viretogas", false }, // another letter case is the product
        { "/usr/bin/MyGas.v2.exe", "MyGas.v2", true },
        { "GasPro", "GasPro", true },
    };
    for (const auto& c : cases) {
        const Program_Paths p = Derive_Program_Paths("/b", c.Executable, "/i", "ViretoGAS");
        EXPECT_EQ(p.Program_Name, c.Name) << c.Executable;
        EXPECT_EQ(p.Is_Other_Edition(), c.Other) << c.Executable;
        // The settings file follows the executable's name, not the product's: viretogas gives
        // viretogas.ini with its case kept, and GasPro gives GasPro.ini.
        EXPECT_EQ(p.Settings_File_Name, QString(c.Name) + ".ini");
    }
}
