#include "test_support.h"
#include "ui3d/sorvik_settings.h"
#include <QFile>
#include <gtest/gtest.h>

namespace
{

QByteArray Fixture(const char* name)
{
    QFile file(test_support::Fixture_Path(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Note(const QByteArray& comment_key)
{
    // "Port_Name_Rem" gives "Port_Name note".
    return comment_key.chopped(4) + " note";
}

Sorvik_Settings Read(const QByteArray& text)
{
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(text);
    Sorvik_Settings s = Sorvik_Settings_Defaults("/base", "Sorvik");
    Sorvik_Settings_Read(file, s);
    return s;
}

} // namespace

TEST(Sorvik_Settings, TheDefaultsWriteTheGoldenFile)
{
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse({});
    Sorvik_Settings_Write(file, Sorvik_Settings_Defaults("/base", "Sorvik"), Note);
    const QList<QByteArray> written = file.Key_File_Text().split('\n');
    const QList<QByteArray> golden = Fixture("sorvik_settings_golden.ini").split('\n');
    ASSERT_EQ(written.size(), golden.size());
    for (qsizetype i = 0; i < golden.size(); ++i)
        EXPECT_EQ(written[i], golden[i]) << "line " << i + 1;
}

TEST(Sorvik_Settings, ReadingTheGoldenFileAndWritingItBackChangesNothing)
{
    const QByteArray golden = Fixture("sorvik_settings_golden.ini");
    ASSERT_FALSE(golden.isEmpty());
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(golden);
    Sorvik_Settings s;
    Sorvik_Settings_Read(file, s);
    EXPECT_EQ(s.CFG_File_Path, QByteArray("/base/Config"));
    EXPECT_EQ(s.OSC_File_Name, QByteArray("Sorvik.osc"));
    // Rewritten into the lists it came from: the same lines, in the same order (keys keep the file's case).
    Key_File again(Key_File_Variant::Sorvik);
    again.Key_File_Parse(golden);
    Sorvik_Settings_Write(again, s, Note);
    EXPECT_EQ(again.Key_File_Text(), golden);
}

TEST(Sorvik_Settings, ReadingKeepsWhatIsMissingOrUnreadableAndClampsNumbers)
{
    const Sorvik_Settings s = Read("Port_Name /dev/ttyUSB1 {}\r\n"
                                   "SEARCH_PORT true {}\r\n"
                                   "Reply_Delay 5000 {}\r\n"
                                   "GEN_Averaging_Num 0 {}\r\n"
                                   "GEN_Averaging yes {}\r\n"
                                   "Panels_Opacity 70 {}\r\n"
                                   "OSC_Grid_Opacity -3 {}\r\n"
                                   "OSC_Array_Step_Num 12x {}\r\n"
                                   "CLB_View_MAP FALSE {}\r\n"
                                   "Name_Pult Garage Nord {}\r\n"
                                   "CFG_File_Name  {}\r\n");
    EXPECT_EQ(s.Port_Name, QByteArray("/dev/ttyUSB1"));
    EXPECT_TRUE(s.Search_Port);
    EXPECT_EQ(s.Reply_Delay, 999);
    EXPECT_EQ(s.GEN_Averaging_Num, 1);
    EXPECT_TRUE(s.GEN_Averaging); // "yes" is not a flag
    EXPECT_EQ(s.Panels_Opacity, 70);
    EXPECT_EQ(s.OSC_Grid_Opacity, 0);
    EXPECT_EQ(s.OSC_Array_Step_Num, 100);
    EXPECT_FALSE(s.CLB_View_MAP);
    EXPECT_EQ(s.Name_Pult, QByteArray("Garage Nord"));
    EXPECT_EQ(s.CFG_File_Name, QByteArray("Sorvik.cfg"));

    // The dealer's name is never written, so a settings file keeps the one the dealer put there.
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse("Name_Pult Garage Nord {}\r\n");
    Sorvik_Settings_Write(file, s, {});
    ASSERT_TRUE(file.Key_File_Find("Name_Pult"));
    EXPECT_EQ(Key_Trim(file.Key_File_Value), QByteArray("Garage Nord"));
    EXPECT_EQ(file.Key_File_Keys.count("NAME_PULT") + file.Key_File_Keys.count("Name_Pult"), 1);
}
