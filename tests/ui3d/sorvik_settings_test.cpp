#include "config/car_file.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "quiet_osc_services.h"
#include "settings_files.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/sorvik_settings.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

Settings_Environment Sorvik_Environment(const QString& folder)
{
    Settings_Environment env = Settings_Environment_For(folder, QStringLiteral("Sorvik"));
    env.Text_Rule = Sorvik_Text_Rule;
    env.Program_Defaults = Sorvik_Shared_Defaults();
    return env;
}

// Sorvik's settings as it reads them at start: the shared object from the settings file, then its own keys.
struct Sorvik_Read {
    explicit Sorvik_Read(const QByteArray& text, Settings_Language_Seam* language = nullptr)
    {
        if (!text.isNull()) {
            EXPECT_TRUE(test_support::Write_File(Dir.filePath(QStringLiteral("Sorvik.ini")), text));
        }
        Shared = std::make_unique<Settings_Class>(Sorvik_Environment(Dir.path()), language);
        Shared->Settings_Create();
        Key_File file(Key_File_Variant::Sorvik);
        if (file.Key_File_Load(Shared->Settings_File_Path()))
            Sorvik_Settings_Read(file, Own);
    }
    QByteArray Written(const Setting_Comment& comment, const QByteArray& into = {}) const
    {
        Key_File file(Key_File_Variant::Sorvik);
        file.Key_File_Parse(into);
        Sorvik_Settings_Write(file, *Shared, Own, comment);
        return file.Key_File_Text();
    }

    QTemporaryDir Dir;
    std::unique_ptr<Settings_Class> Shared;
    Sorvik_Settings Own;
};

} // namespace

TEST(Sorvik_Settings, TheDefaultsWriteTheGoldenFile)
{
    Settings_Class shared(Sorvik_Environment(QStringLiteral("/base")));
    shared.Settings_Set_Defaults();
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse({});
    Sorvik_Settings_Write(file, shared, Sorvik_Settings(), Note);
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
    const Sorvik_Read s(golden);
    EXPECT_EQ(s.Shared->CFG_File_Path, QByteArray("/base/Config"));
    EXPECT_EQ(s.Shared->OSC_File_Name, QByteArray("Sorvik.osc"));
    // Rewritten into the lists it came from: the same lines, in the same order (keys keep the file's case).
    EXPECT_EQ(s.Written(Note, golden), golden);
}

TEST(Sorvik_Settings, ReadingKeepsWhatIsMissingOrUnreadableAndClampsNumbers)
{
    const Sorvik_Read read("Port_Name /dev/ttyUSB1 {}\r\n"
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
    const Settings_Class& shared = *read.Shared;
    const Sorvik_Settings& s = read.Own;
    EXPECT_EQ(shared.Port_Name, QByteArray("/dev/ttyUSB1"));
    EXPECT_TRUE(shared.Search_Port);
    EXPECT_EQ(shared.Reply_Delay, 999);
    EXPECT_EQ(shared.GEN_Averaging_Num, 1);
    EXPECT_TRUE(shared.GEN_Averaging); // "yes" is not a flag
    EXPECT_EQ(s.Panels_Opacity, 70);
    EXPECT_EQ(s.OSC_Grid_Opacity, 0);
    EXPECT_EQ(s.OSC_Array_Step_Num, 100);
    EXPECT_FALSE(s.CLB_View_MAP);
    EXPECT_EQ(s.Name_Pult, QByteArray("Garage Nord"));
    EXPECT_EQ(shared.CFG_File_Name, QByteArray("Sorvik.cfg"));

    // The dealer's name is never written, so a settings file keeps the one the dealer put there.
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(read.Written({}, "Name_Pult Garage Nord {}\r\n"));
    ASSERT_TRUE(file.Key_File_Find("Name_Pult"));
    EXPECT_EQ(Key_Trim(file.Key_File_Value), QByteArray("Garage Nord"));
    EXPECT_EQ(file.Key_File_Keys.count("NAME_PULT") + file.Key_File_Keys.count("Name_Pult"), 1);
}

// Sorvik reads its texts trimmed and an empty one as missing, where the other programs take a text as found.
TEST(Sorvik_Settings, AnEmptyTextKeepsTheValueWhereTheOtherProgramsTakeItAsFound)
{
    const QByteArray text = "Port_Name  {}\r\nLanguage  {}\r\nOSC_File_Path  {}\r\n";
    const Sorvik_Read sorvik(text);
    EXPECT_EQ(sorvik.Shared->Port_Name, QByteArray("COM1"));
    EXPECT_EQ(sorvik.Shared->Language, QByteArray("English"));
    EXPECT_EQ(sorvik.Shared->OSC_File_Path, QFile::encodeName(sorvik.Dir.filePath(QStringLiteral("Oscilloscope"))));

    QTemporaryDir dir;
    ASSERT_TRUE(test_support::Write_File(dir.filePath(QStringLiteral("ViretoGAS.ini")), text));
    Settings_Class other(Settings_Environment_For(dir.path(), QStringLiteral("ViretoGAS")));
    other.Settings_Create();
    EXPECT_EQ(Key_Trim(other.Port_Name), QByteArray());
    EXPECT_EQ(Key_Trim(other.OSC_File_Path), QByteArray());
}

TEST(Sorvik_Settings, SorvikWritesItsLinesFromTheDefaultsAndFromEveryKeyChangedAndReadsThemBackUnchanged)
{
    for (const auto& [every_key, expected] :
        { std::pair { false, "sorvik_defaults.ini" }, std::pair { true, "sorvik_every_key.ini" } }) {
        SCOPED_TRACE(expected);
        QByteArray start;
        if (every_key)
            start = test_support::Read_File(test_support::Fixture_Path(QStringLiteral("settings_every_key.ini")));
        Noting_Language language;
        const Sorvik_Read read(start, &language);
        language.Settings = read.Shared.get();
        language.Load_Language_File();
        const QByteArray written = read.Written(Sorvik_Settings_Comment(*read.Shared));
        // The default folders are the test's own.
        Expect_Same_Lines(QByteArray(written).replace(QFile::encodeName(read.Dir.path()), "<folder>"),
            Written_Settings_Fixture(expected));

        Noting_Language again_language;
        const Sorvik_Read again(written, &again_language);
        again_language.Settings = again.Shared.get();
        again_language.Load_Language_File();
        EXPECT_EQ(again.Written(Sorvik_Settings_Comment(*again.Shared)), written);
    }
}

namespace
{
class Sorvik_Settings_File : public ::testing::Test, protected Started_Sorvik
{
};
} // namespace

// The recording file chosen in the oscilloscope window is the one the exit writes and the next start records into.
TEST_F(Sorvik_Settings_File, TheRecordingFileChosenInTheOscilloscopeWindowIsWrittenAtTheExitAndComesBack)
{
    Start_Program();
    Program->Show_Later_Window(QStringLiteral("TForm_3D_OSC"));
    OSC_3D_View& osc = Program->Scope->OSC();
    const QString path = Base.filePath(QStringLiteral("runs/drive.osc"));
    {
        const OSC_Recording_Answer answer(osc, path);
        osc.Record->Set_Pressed(true);
        emit osc.Record->Clicked();
        ASSERT_EQ(osc.Record_Path(), path);
    }
    Program->Finish();

    const QByteArray file = test_support::Read_File(Base.filePath(QStringLiteral("Sorvik.ini")));
    EXPECT_EQ(Value_Of(file, "OSC_File_Path"), QFile::encodeName(Base.filePath(QStringLiteral("runs"))));
    EXPECT_EQ(Value_Of(file, "OSC_File_Name"), "drive.osc");
    Program.reset();
    Start_Program();
    EXPECT_EQ(Context.Settings->OSC_File_Name, "drive.osc");
    Program->Show_Later_Window(QStringLiteral("TForm_3D_OSC"));
    EXPECT_EQ(Program->Scope->OSC().Record_Path(), path);
}

// Keys the program sets in the run are written in the program's own letter case, over upper-case lines of the file
// it read; a key it only carries over stays as the reader upper-cased it. Each way of setting a key in the run is
// tried: the port kept at once, and the exit's write of every key (the car file made current among them).
TEST_F(Sorvik_Settings_File, KeysSetInTheRunAreWrittenInTheProgramsCaseAndCarriedKeysUpperCase)
{
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
        "PORT_NAME                         /dev/ttyS0 {}\r\n"
        "CFG_FILE_PATH                     /old {}\r\n"
        "CFG_FILE_NAME                     old.cfg {}\r\n"
        "Foreign_Key                       kept {}\r\n"));
    Start_Program();
    const QString ini = Base.filePath(QStringLiteral("Sorvik.ini"));
    // The key as written on its one line ("(absent)", or "(twice)" when two lines hold it).
    const auto key_of = [&](const QByteArray& upper) {
        const QByteArray file = test_support::Read_File(ini);
        QByteArray found("(absent)");
        for (const QByteArray& line : file.split('\n'))
            if (line.left(upper.size()).toUpper() == upper && line.size() > upper.size() && line[upper.size()] == ' ')
                found = found == "(absent)" ? line.left(upper.size()) : QByteArray("(twice)");
        return found;
    };
    ASSERT_TRUE(Context.Settings->Settings_Set_Key("Port_Name", "/dev/ttyS4"));
    EXPECT_EQ(key_of("PORT_NAME"), "Port_Name");
    EXPECT_EQ(key_of("CFG_FILE_PATH"), "CFG_FILE_PATH");
    ASSERT_TRUE(Context.Car_File);
    QDir().mkpath(Base.filePath(QStringLiteral("cars")));
    ASSERT_TRUE(Context.Car_File->CFG_Set_Current_File(Base.filePath(QStringLiteral("cars")), QStringLiteral("a.cfg")));
    EXPECT_EQ(key_of("FOREIGN_KEY"), "FOREIGN_KEY");
    Program->Finish();
    for (const auto& [upper, written] :
        { std::pair<QByteArray, QByteArray> { "PORT_NAME", "Port_Name" }, { "CFG_FILE_PATH", "CFG_File_Path" },
            { "CFG_FILE_NAME", "CFG_File_Name" }, { "FOREIGN_KEY", "FOREIGN_KEY" } })
        EXPECT_EQ(key_of(upper), written) << "after the exit";
}
