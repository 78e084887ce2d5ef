/*
 * Checks the settings file written for ViretoGAS against stored fixtures, once from the defaults
 * and once with every key changed, then feeds the result back in and expects the same bytes.
 */
#include "settings_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// ViretoGAS's file as the Settings page's Save writes it, into a folder that held the program's file when it started.
QByteArray ViretoGAS_Written(const QString& folder)
{
    Noting_Language language;
    Settings_Class s(Settings_Environment_For(folder, QStringLiteral("ViretoGAS")), &language);
    // Settings and language point at each other, and this link has to exist before
    // Settings_Create.
    language.Settings = &s;
    s.Settings_Create();
    // The values are in memory by now; without the old file, no line of it can slip into the
    // result.
    QFile::remove(s.Settings_File_Path());
    s.Settings_Begin_Write();
    s.Settings_Write_Keys();
    EXPECT_TRUE(s.Settings_End_Write()) << s.Settings_Error.toStdString();
    return test_support::Read_File(s.Settings_File_Path());
}

} // namespace

TEST(Settings_Files, ViretoGASWritesItsLinesFromTheDefaultsAndFromEveryKeyChangedAndReadsThemBackUnchanged)
{
    for (const auto& [every_key, expected] :
        { std::pair { false, "viretogas_defaults.ini" }, std::pair { true, "viretogas_every_key.ini" } }) {
        SCOPED_TRACE(expected);
        QTemporaryDir dir;
        if (every_key) {
            ASSERT_TRUE(Put_Every_Key_Fixture(dir.path(), QStringLiteral("ViretoGAS")));
        }
        const QByteArray written = ViretoGAS_Written(dir.path());
        Expect_Same_Lines(written, Written_Settings_Fixture(expected));
        ASSERT_TRUE(test_support::Write_File(dir.filePath(QStringLiteral("ViretoGAS.ini")), written));
        EXPECT_EQ(ViretoGAS_Written(dir.path()), written);
    }
}
