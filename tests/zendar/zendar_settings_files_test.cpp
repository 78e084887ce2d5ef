/*
 * Runs Zendar's settings through creation and exit writing without a window and compares the
 * written lines with stored fixtures, once from an empty folder and once from one whose file has
 * every key changed; each result is then put back as the program's file and must come out of a
 * second pass byte for byte the same.
 */
#include "settings_files.h"
#include "zendar/zendar_settings.h"
#include "zendar/zendar_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Zendar's file as its exit writes it, into a folder that held the program's file when it started.
QByteArray Zendar_Written(const QString& folder)
{
    Noting_Language language;
    Settings_Environment env = Settings_Environment_For(folder, QStringLiteral("Zendar"));
    env.Program_Defaults = Zendar_Shared_Defaults();
    Settings_Class s(env, &language);
    language.Settings = &s;
    s.Settings_Create();
    Zendar_Own_Settings own;
    Zendar_Settings_Create(s, own, Zendar_Constant::Model_Display_Names);
    // The file is removed before the exit write, so the bytes read back can only come from that
    // write.
    QFile::remove(s.Settings_File_Path());
    EXPECT_TRUE(Zendar_Settings_Exit_Write(s, own)) << s.Settings_Error.toStdString();
    return test_support::Read_File(s.Settings_File_Path());
}

} // namespace

TEST(Zendar_Settings_Files, ZendarWritesItsLinesFromTheDefaultsAndFromEveryKeyChangedAndReadsThemBackUnchanged)
{
    for (const auto& [every_key, expected] :
        { std::pair { false, "zendar_defaults.ini" }, std::pair { true, "zendar_every_key.ini" } }) {
        SCOPED_TRACE(expected);
        QTemporaryDir dir;
        if (every_key) {
            ASSERT_TRUE(Put_Every_Key_Fixture(dir.path(), QStringLiteral("Zendar")));
        }
        const QByteArray written = Zendar_Written(dir.path());
        Expect_Same_Lines(written, Written_Settings_Fixture(expected));
        ASSERT_TRUE(test_support::Write_File(dir.filePath(QStringLiteral("Zendar.ini")), written));
        EXPECT_EQ(Zendar_Written(dir.path()), written);
    }
}
