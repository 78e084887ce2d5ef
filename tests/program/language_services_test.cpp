/*
 * Runs the settings store, the language texts and the colour table together on a real temporary
 * program folder. A test that needs input files writes them first and then calls Create, which
 * builds the settings with the hooks of the services object, attaches the settings to it and loads
 * them. After that the tests go through either object and check that the other one sees the
 * change. One test builds a second pair on the same folder to read back what the first pair saved.
 */
#include "config/settings.h"
#include "program/language_services.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct Services_Fixture : testing::Test {
    QTemporaryDir Dir;
    // Dir must be declared before Services, whose initializer takes the path from it. Settings
    // comes last and so is destroyed first, while the services it was given a pointer to still
    // exist.
    Language_Services Services { Program_Variant::ViretoGAS, Dir.filePath(QStringLiteral("Language")) };
    std::unique_ptr<Settings_Class> Settings;

    // QFile does not create folders, so Write could not open "Language/Polski.lng" without this
    // one.
    void SetUp() override { QDir().mkpath(Dir.filePath(QStringLiteral("Language"))); }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void Create()
    {
        Settings_Environment env;
        env.Program_Folder = Dir.path();
        Settings = std::make_unique<Settings_Class>(env, &Services, Services.Settings_Hooks_For({}));
        // Attach comes before Settings_Create, so the services already have the settings object
        // when the load runs.
        Services.Attach(*Settings);
        Settings->Settings_Create();
    }

    // A file that cannot be opened gives an empty array, so a missing ini shows up as a failed
    // contains check.
    QByteArray Ini() const
    {
        QFile file(Dir.filePath(QStringLiteral("ViretoGAS.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(Services_Fixture, SettingsListTheLanguagesAndTakeFontDefaults)
{
    Write(QStringLiteral("Language/Polski.lng"), "x\n");
    Create();
    EXPECT_EQ(Settings->Language_Names[0], QByteArray("English"));
    EXPECT_EQ(Settings->Language_Names[1], QByteArray("Polski"));
    // English fills slot 0 without a file, the one file found takes slot 1, and the slot after it
    // is empty.
    EXPECT_EQ(Settings->Language_Names[2], QByteArray());
    EXPECT_EQ(Settings->Language_Font_Name, QByteArray("Tahoma"));
    EXPECT_EQ(Settings->ICO_Disp_OffSet, 4);
}

TEST_F(Services_Fixture, WrittenSettingsCarryLanguageCommentsAndColourKeys)
{
    Write(QStringLiteral("Language/Deutsch.lng"), "x\nReply_Delay_Rem Antwortverz\xF6gerung (ms)\n");
    Write(QStringLiteral("ViretoGAS.ini"), "Language Deutsch {}\r\nDeutsch_C 0 {}\r\nColor_RPM_ON clRed {}\r\n");
    Create();
    // Red sits in the lowest byte of a colour, so clRed reads as 0x000000FF.
    EXPECT_EQ(Services.Colors().On_Color(0), 0x000000FFu);
    Services.Colors().Set_Off_Color(1, 0x00010203);
    Settings->Settings_Begin_Write();
    Settings->Settings_Write_Keys();
    ASSERT_TRUE(Settings->Settings_End_Write());
    const QByteArray ini = Ini();
    // The comment must keep the single byte F6 of the language file; in UTF-8 the letter would be
    // two bytes and the search would fail.
    EXPECT_TRUE(ini.contains("{Antwortverz\xF6gerung (ms)}")) << ini.left(400).toStdString();
    EXPECT_TRUE(ini.toUpper().contains("COLOR_VOLTAGE_OFF")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("$00010203"));

    // A second pair with nothing in memory from the first shows that the colour and the language
    // really went through the ini.
    Language_Services again(Program_Variant::ViretoGAS, Dir.filePath(QStringLiteral("Language")));
    Settings_Environment env;
    env.Program_Folder = Dir.path();
    Settings_Class reread(env, &again, again.Settings_Hooks_For({}));
    again.Attach(reread);
    reread.Settings_Create();
    EXPECT_EQ(again.Colors().Off_Color(1), 0x00010203u);
    EXPECT_EQ(again.Language().Get_Lang_Text_Once(QStringLiteral("Reply_Delay_Rem")),
        QStringLiteral("Antwortverzögerung (ms)"));
}

TEST_F(Services_Fixture, TheLanguageNameFollowsTheSettingAndItsCodePageAtEveryAsk)
{
    Create();
    Ui_Settings_Access& access = Services.Access();
    EXPECT_EQ(access.Language(), QStringLiteral("English"));
    // One byte, two code pages: the name is read in the code page the settings hold now.
    Settings->Code_Page = "1250";
    // Byte A3 is U+0141 in code page 1250 and U+0408 in 1251, so the same stored name must read
    // differently after the switch.
    Settings->Language = "\xA3";
    EXPECT_EQ(access.Language(), QStringLiteral("\u0141"));
    Settings->Code_Page = "1251";
    EXPECT_EQ(access.Language(), QStringLiteral("\u0408"));
    Settings->Language = "\xC0\xC1";
    EXPECT_EQ(access.Language(), QStringLiteral("\u0410\u0411"));
    access.Set_Language(QStringLiteral("Polski"));
    EXPECT_EQ(Settings->Language, QByteArray("Polski"));
    EXPECT_EQ(access.Language(), QStringLiteral("Polski"));
}

TEST_F(Services_Fixture, DefaultsPutTheColoursBack)
{
    Create();
    // With the colour changed first, the check below can pass only if Settings_Set_Defaults also
    // reaches the colours.
    Services.Colors().Set_On_Color(0, 0x00ABCDEF);
    Settings->Settings_Set_Defaults();
    EXPECT_EQ(Services.Colors().On_Color(0), Color_Items::Default_On_Color(0));
}

} // namespace
