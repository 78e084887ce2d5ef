#include "config/car_file.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The key/value pairs of a car file, keys in upper case (the format compares them without regard to case).
QMap<QByteArray, QByteArray> Keys_Of(const QString& path)
{
    QMap<QByteArray, QByteArray> keys;
    Key_File file(Key_File_Variant::Sorvik);
    if (!file.Key_File_Load(path))
        return keys;
    for (qsizetype i = 0; i < file.Key_File_Keys.size(); ++i)
        keys.insert(file.Key_File_Keys[i].toUpper(), file.Key_File_Values[i]);
    return keys;
}

QByteArray Bytes_Of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorvik offline, its Control window's Save and Load answered by the test.
class Sorvik_Car_Files : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        // A port that does not exist: the supervision tries it again and again while the fitter works offline.
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\n"));
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
    }
    Sorvik_Tools_3D& Tools() { return *Program->Tools_3D; }
    void Save_As(const QString& path)
    {
        Tools().Save_Dialog_Answer = [path](const QString&, const QString&) { return path; };
        Tools().Save_Car_File_As();
    }
    void Load(const QString& path)
    {
        Tools().Open_Dialog_Answer = [path](const QString&, const QString&) { return path; };
        Tools().Open_Car_File();
    }
    // The message on the way to the message window (kind 13: a text with OK).
    QString Message() const { return Program->Last_Message_Kind == 13 ? Program->Last_Message_Text : QString(); }
};

} // namespace

// A car file of firmware 4.50 with the keys this program does not show (identity stamp, lambda corrector) and a
// diagram of fewer points than the layout: a load and a Save As elsewhere keep every one of them as read.
TEST_F(Sorvik_Car_Files, OfflineLoadThenSaveAsKeepsEveryKeyOfTheFile)
{
    const QString source = Base.filePath(QStringLiteral("AB123.cfg"));
    Save_As(source);
    ASSERT_TRUE(QFile::exists(source));
    Key_File file(Key_File_Variant::Sorvik);
    ASSERT_TRUE(file.Key_File_Open(source));
    file.Key_File_Write("Program_Name", "Dunmar 4", {});
    file.Key_File_Write("Program_Version", "4.50", {});
    file.Key_File_Write("Car_ID", "4660", {});
    file.Key_File_Write("Lambda_Corr_U", "300", {});
    file.Key_File_Write("Lambda_Corr_H", "700", {});
    file.Key_File_Write("Lambda_Corr_L", "100", {});
    file.Key_File_Write("Car_Model", "Skoda Fabia", {});
    // Six points written by a six-point layout, in a file of the nine-point one.
    for (int n = 0; n < 9; ++n) {
        file.Key_File_Delete("Gas_Point_" + QByteArray::number(n));
        file.Key_File_Delete("Petrol_Point_" + QByteArray::number(n));
    }
    const int petrol[] = { 2000, 4000, 6000, 9000, 13000, 18000 };
    const int gas[] = { 2300, 4500, 6800, 10000, 14200, 19500 };
    for (int n = 0; n < 6; ++n) {
        file.Key_File_Write("Gas_Point_" + QByteArray::number(n), QByteArray::number(gas[n]), {});
        file.Key_File_Write("Petrol_Point_" + QByteArray::number(n), QByteArray::number(petrol[n]), {});
    }
    ASSERT_TRUE(file.Key_File_Save(source));
    const QMap<QByteArray, QByteArray> before = Keys_Of(source);

    Program->Last_Message_Text.clear();
    Load(source);
    EXPECT_TRUE(Message().contains(QStringLiteral("default map"))) << Message().toStdString();
    // Some port tries later, as a fitter would take a while.
    QTest::qWait(700);
    const QString copy = Base.filePath(QStringLiteral("CD456.cfg"));
    Save_As(copy);
    ASSERT_TRUE(QFile::exists(copy)) << Message().toStdString();
    for (const char* key : { "Car_ID", "Lambda_Corr_U", "Lambda_Corr_H", "Lambda_Corr_L", "Car_Model" })
        EXPECT_TRUE(before.contains(QByteArray(key).toUpper())) << key << " missing from the fixture";
    const QMap<QByteArray, QByteArray> after = Keys_Of(copy);
    for (auto k = before.cbegin(); k != before.cend(); ++k) {
        ASSERT_TRUE(after.contains(k.key())) << k.key().toStdString() << " was dropped";
        EXPECT_EQ(after.value(k.key()).toStdString(), k.value().toStdString()) << k.key().toStdString();
    }
    for (const char* gone : { "Gas_Point_6", "Petrol_Point_6", "GAS_POINT_8" })
        EXPECT_FALSE(after.contains(QByteArray(gone).toUpper())) << gone;
    // The fitter is told where the file went.
    EXPECT_TRUE(Message().contains(QDir::toNativeSeparators(copy))) << Message().toStdString();
}

// A file that cannot be loaded says what failed; the current car file and the settings file stay as they were.
TEST_F(Sorvik_Car_Files, AFailedLoadIsShownAndDoesNotBecomeTheCurrentFile)
{
    const QString current = Base.filePath(QStringLiteral("AB123.cfg"));
    Save_As(current);
    const QByteArray settings_before = Bytes_Of(Base.filePath(QStringLiteral("Sorvik.ini")));
    const QByteArray name_before = Context.Settings->CFG_File_Name;
    const QByteArray path_before = Context.Settings->CFG_File_Path;

    const QString fifo = Base.filePath(QStringLiteral("PIPE.cfg"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = Base.filePath(QStringLiteral("LARGE.cfg"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line("Inject_Num                        4 {}\r\n");
        while (f.size() <= Car_File_Size_Limit)
            f.write(line);
    }
    struct Case {
        const char* What;
        QString Path;
        const char* Said;
    };
    const Case cases[] = {
        { "a file that is not there", Base.filePath(QStringLiteral("GONE.cfg")), "GONE.cfg" },
        { "a FIFO", fifo, "PIPE.cfg" },
        { "a file over 1 MB", large, "too large" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Program->Last_Message_Kind = 0;
        Program->Last_Message_Text.clear();
        Load(c.Path);
        EXPECT_TRUE(Message().contains(QLatin1String(c.Said))) << Message().toStdString();
        EXPECT_EQ(Context.Settings->CFG_File_Name, name_before);
        EXPECT_EQ(Context.Settings->CFG_File_Path, path_before);
        EXPECT_EQ(Bytes_Of(Base.filePath(QStringLiteral("Sorvik.ini"))), settings_before);
    }
}

// A save that cannot write says so and names the file; what was on disk stays byte for byte.
TEST_F(Sorvik_Car_Files, AFailedSaveIsShownAndLeavesTheOldFile)
{
    // Over 1 MB: no car file of this program; it is left as it is.
    const QString large = Base.filePath(QStringLiteral("LARGE.cfg"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line("Inject_Num                        4 {}\r\n");
        while (f.size() <= Car_File_Size_Limit)
            f.write(line);
    }
    // A folder where the file should be.
    const QString folder = Base.filePath(QStringLiteral("FOLDER.cfg"));
    ASSERT_TRUE(QDir(Base.path()).mkdir(QStringLiteral("FOLDER.cfg")));
    // A folder that takes no new file (not for root, who writes anyway).
    QDir(Base.path()).mkdir(QStringLiteral("locked"));
    const QString locked = Base.filePath(QStringLiteral("locked/AB123.cfg"));
    Save_As(locked);
    ASSERT_TRUE(QFile::exists(locked));
    ASSERT_EQ(chmod(QFile::encodeName(Base.filePath(QStringLiteral("locked"))).constData(), 0555), 0);

    struct Case {
        const char* What;
        QString Path;
        bool Skip;
    };
    const Case cases[] = {
        { "a file over 1 MB", large, false },
        { "a folder of the file's name", folder, false },
        { "a read-only folder", locked, geteuid() == 0 },
    };
    Context.Configuration->Car_Model = QStringLiteral("changed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Skip)
            continue;
        const QByteArray old = Bytes_Of(c.Path);
        Program->Last_Message_Kind = 0;
        Program->Last_Message_Text.clear();
        Save_As(c.Path);
        EXPECT_EQ(Bytes_Of(c.Path), old);
        EXPECT_TRUE(Message().contains(QFileInfo(c.Path).fileName())) << Message().toStdString();
        EXPECT_TRUE(Message().contains(QStringLiteral("unchanged"))) << Message().toStdString();
    }
    chmod(QFile::encodeName(Base.filePath(QStringLiteral("locked"))).constData(), 0755);
}

// While the saved port is missing the supervision tries it again and again: the pages that work without a
// controller and the correction map stay open for the fitter.
TEST_F(Sorvik_Car_Files, AMissingPortLeavesTheOfflinePagesAndTheMapOpen)
{
    TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
    for (const int page : { 30, 39, 43 }) {
        SCOPED_TRACE(page);
        if (page == 30)
            cfg.Open_3D_CFG_Window(true, false, 2);
        cfg.Open_3D_CFG_Page_Now(uint8_t(page));
        ASSERT_TRUE(test_support::Wait_Until([&] { return cfg.isVisible(); }, 2000));
        QTest::qWait(1500);
        EXPECT_TRUE(cfg.isVisible());
        EXPECT_EQ(cfg.Model().Current_Page_Id, page);
    }
    cfg.close();
    Tools().Open_Map_Window();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Form_3D_MapRPM->isVisible(); }, 2000));
    QTest::qWait(1500);
    EXPECT_TRUE(Program->Form_3D_MapRPM->isVisible());
}
