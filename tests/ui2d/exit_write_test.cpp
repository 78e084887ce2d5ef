#include "program/forms/message_window.h"
#include "refused_settings.h"
#include "settings_file_text.h"
#include "small_tmpfs.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
QByteArray Read(const QString& path)
{
    return Read_File_Bytes(path);
}

QList<QByteArray> Lines_Without(const QByteArray& file, const QList<QByteArray>& keys)
{
    QList<QByteArray> kept;
    for (const QByteArray& line : file.split('\n')) {
        bool skip = false;
        for (const QByteArray& key : keys)
            skip = skip || line.trimmed().toUpper().startsWith(key.toUpper() + ' ')
                || line.trimmed().toUpper() == key.toUpper();
        if (!skip && !line.trimmed().isEmpty())
            kept << line;
    }
    return kept;
}

// The lines with their keys in capitals, as the settings file stores them.
QList<QByteArray> Keys_Upper(const QList<QByteArray>& lines)
{
    QList<QByteArray> upper;
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        const int space = trimmed.indexOf(' ');
        upper << (space < 0 ? trimmed.toUpper()
                            : trimmed.left(space).toUpper() + ' ' + trimmed.mid(space + 1).simplified());
    }
    return upper;
}

// A program started in a temporary base folder with a settings file of ours; closing it runs the exit write.
class Exit_Write : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Old = QDir::currentPath();
        QDir::setCurrent(Base.path());
    }
    void TearDown() override { QDir::setCurrent(Old); }

    void Write_Settings(const QByteArray& text)
    {
        QFile f(Base.filePath("ViretoGAS.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Starts, goes to the page given by its function key, closes.
    void Run(int page_key = 0)
    {
        Program_Context context { Program_Variant::ViretoGAS };
        context.Install_Folder = Base.path();
        // The derivation is slow on purpose: one for the whole run.
        static const QByteArray hash = Access_Code::Make_Hash("salt", "Q7x!k2Lm9Z");
        context.Access_Code_Hash = hash;
        ViretoGAS_Program program(context, { Base.filePath("ViretoGAS") });
        program.Start();
        Start_Page = program.Windows.Form_ViretoGAS->PageControl_ViretoGAS->currentIndex();
        Service_Mode = context.Settings->Service_Mode;
        New_Car_Shown = program.Windows.Form_ViretoGAS->New_Car_Panel_Shown();
        Position = program.Windows.Form_ViretoGAS->pos();
        Width = program.Windows.Form_ViretoGAS->frameGeometry().width();
        // What the message window shows, not only what it was given.
        TForm_MSG& msg = *program.Windows.Form_MSG;
        if (!msg.MSG_Text().isEmpty())
            test_support::Wait_Until([&msg] { return msg.Text_Label() && !msg.Text_Label()->text().isEmpty(); }, 3000);
        Message = msg.Text_Label() ? msg.Text_Label()->text() : QString();
        if (page_key)
            QTest::keyClick(program.Windows.Form_ViretoGAS, Qt::Key(page_key));
        program.Windows.Form_ViretoGAS->close();
        program.Finish();
    }

    QTemporaryDir Base;
    QString Old;
    int Start_Page = -1;
    bool Service_Mode = false;
    bool New_Car_Shown = false;
    QPoint Position;
    int Width = 0;
    QString Message;
};

const QByteArray Base_Settings = "Port_Name                    COM3 {port}\n"
                                 "Reply_Delay                  75 {delay}\n"
                                 "Full_Screen                  False {}\n"
                                 "Position_Top                 20 {}\n"
                                 "Position_Left                30 {}\n"
                                 "Show_New_Car                 True {}\n"
                                 "Page_Number                  2 {page}\n"
                                 "Language                     English {language}\n"
                                 "Secret_Key                   Q7x!k2Lm9Z {}\n";
} // namespace

TEST_F(Exit_Write, SaveByClosedWritesEverySettingAndEmptiesTheSecretKey)
{
    Write_Settings(Base_Settings + "Save_by_Closed               True {}\nSelect_Page                  True {}\n");
    Run(Qt::Key_F5);
    EXPECT_TRUE(Service_Mode); // the code in the file worked for this run
    EXPECT_EQ(Start_Page, 2);
    const QByteArray file = Read(Base.filePath("ViretoGAS.ini"));
    EXPECT_EQ(Value_Of(file, "Page_Number"), "4");
    EXPECT_EQ(Value_Of(file, "Port_Name"), "COM3");
    EXPECT_EQ(Value_Of(file, "Reply_Delay"), "75");
    EXPECT_EQ(Value_Of(file, "Language"), "English");
    EXPECT_EQ(Value_Of(file, "Secret_Key"), "");
    EXPECT_NE(Value_Of(file, "GEN_Averaging_Num"), "<absent>"); // keys that were not in the file are written too
    // The next run is a normal one.
    Run();
    EXPECT_FALSE(Service_Mode);
}

TEST_F(Exit_Write, SelectPageAloneChangesOnlyPageLanguageAndSecretKey)
{
    Write_Settings(Base_Settings + "Save_by_Closed               False {}\nSelect_Page                  True {}\n");
    const QByteArray before = Read(Base.filePath("ViretoGAS.ini"));
    Run(Qt::Key_F7);
    EXPECT_EQ(Start_Page, 2);
    const QByteArray after = Read(Base.filePath("ViretoGAS.ini"));
    EXPECT_EQ(Value_Of(after, "Page_Number"), "6");
    EXPECT_EQ(Value_Of(after, "Secret_Key"), "");
    EXPECT_EQ(Value_Of(after, "Language"), "English");
    const QList<QByteArray> changing = { "Page_Number", "Secret_Key", "Language" };
    EXPECT_EQ(Keys_Upper(Lines_Without(after, changing)), Keys_Upper(Lines_Without(before, changing)));
}

TEST_F(Exit_Write, NeitherRuleKeepsThePageNumber)
{
    Write_Settings(Base_Settings + "Save_by_Closed               False {}\nSelect_Page                  False {}\n");
    Run(Qt::Key_F7);
    EXPECT_EQ(Start_Page, 0); // Select_Page off: the General page
    const QByteArray after = Read(Base.filePath("ViretoGAS.ini"));
    EXPECT_EQ(Value_Of(after, "Page_Number"), "2");
    EXPECT_EQ(Value_Of(after, "Secret_Key"), "");
}

TEST_F(Exit_Write, NoSettingsFileGivesDefaultsAndTheNewCarPanel)
{
    Run();
    EXPECT_EQ(Start_Page, 0);
    EXPECT_FALSE(Service_Mode);
    EXPECT_TRUE(New_Car_Shown); // "No more show" is unticked by default
    const QByteArray file = Read(Base.filePath("ViretoGAS.ini"));
    EXPECT_EQ(Value_Of(file, "Secret_Key"), "");
    EXPECT_NE(Value_Of(file, "Port_Name"), "<absent>");
}

TEST_F(Exit_Write, SavedPositionIsKeptOnTheScreen)
{
    Write_Settings(
        QByteArray(Base_Settings).replace("Position_Top                 20", "Position_Top              99999"));
    Run();
    EXPECT_FALSE(New_Car_Shown);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(Position.y(), screen.bottom());
    EXPECT_GE(Position.y(), screen.top());
    // The left edge is kept where the window fits.
    if (Width + 30 <= screen.width())
        EXPECT_EQ(Position.x(), 30);
    else
        EXPECT_GE(Position.x(), screen.left());
}

TEST_F(Exit_Write, SettingsThatCouldNotBeWrittenAtExitAreToldAtTheNextStart)
{
    Small_Tmpfs disk(Base.path(), 64);
    if (!disk.Is_Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    Write_Settings(Base_Settings + "Save_by_Closed               True {}\n");
    const QByteArray old = Read(Base.filePath("ViretoGAS.ini"));
    ASSERT_TRUE(disk.Fill());
    Run(Qt::Key_F5);
    EXPECT_EQ(Read(Base.filePath("ViretoGAS.ini")), old) << "the old settings stay whole";

    QFile::remove(Base.filePath("filler")); // the fitter frees some space
    Run();
    EXPECT_TRUE(Message.contains("settings were not saved")) << Message.toStdString();
    EXPECT_TRUE(Message.contains(Base.filePath("ViretoGAS.ini"))) << Message.toStdString();
    // Told once: the run after that one is quiet.
    Run();
    EXPECT_FALSE(Message.contains("settings were not saved")) << Message.toStdString();
}

// A settings file in UTF-16 (written by an editor that chose it) is not read as 8-bit text: the start says so,
// naming the file, and the exit leaves it as it was instead of writing a mixture of both over it; the next start
// says that the settings were not saved.
TEST_F(Exit_Write, AUTF16SettingsFileIsToldAtStartAndNeverWrittenOver)
{
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : QString::fromLatin1(Base_Settings + "Save_by_Closed               True {}\n"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    Write_Settings(utf16);
    Run(Qt::Key_F5);
    EXPECT_TRUE(Message.contains(QStringLiteral("UTF-16"))) << Message.toStdString();
    EXPECT_TRUE(Message.contains(Base.filePath("ViretoGAS.ini"))) << Message.toStdString();
    EXPECT_EQ(Read(Base.filePath("ViretoGAS.ini")), utf16);
    Run();
    EXPECT_TRUE(Message.contains(QStringLiteral("UTF-16"))) << Message.toStdString();
    EXPECT_EQ(Read(Base.filePath("ViretoGAS.ini")), utf16);
}

// So is a settings file of random bytes, or a car file put in its place: the start names it and uses the defaults,
// and nothing of the program writes into it, at exit or before.
TEST_F(Exit_Write, ASettingsFileOfOtherContentsIsToldAtStartAndNeverWrittenOver)
{
    for (const Refused_Settings_File& refused : Refused_Settings_Files()) {
        SCOPED_TRACE(refused.Name);
        Write_Settings(refused.Bytes);
        for (int run = 0; run < 2; ++run) {
            Run(Qt::Key_F5);
            EXPECT_TRUE(Message.contains(QLatin1String(refused.Says))) << Message.toStdString();
            EXPECT_TRUE(Message.contains(Base.filePath("ViretoGAS.ini"))) << Message.toStdString();
            EXPECT_EQ(Read(Base.filePath("ViretoGAS.ini")), refused.Bytes);
        }
    }
}
