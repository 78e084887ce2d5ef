#include "answered_file_dialogs.h"
#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_item.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QMap>
#include <QTest>
#include <QTextDocument>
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
        Context.Serial_Port_List = [this] {
            ++Port_Looks;
            return QStringList {};
        };
        Start_Program();
        Tools().Dialog_Answers = &Dialogs;
    }
    Sorvik_Tools_3D& Tools() { return *Program->Tools_3D; }
    void Save_As(const QString& path)
    {
        Dialogs.Save_Path = path;
        Tools().Save_Car_File_As();
    }
    void Load(const QString& path)
    {
        Dialogs.Open_Path = path;
        Tools().Open_Car_File();
    }
    // The message on the way to the message window (kind 13: a text with OK).
    QString Message() const { return Program->Last_Message_Kind == 13 ? Program->Last_Message_Text : QString(); }
    Answered_File_Dialogs Dialogs;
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
    ASSERT_TRUE(Port_Looked_Again());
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

// A save whose history copy fails (a file where the History folder belongs) keeps the car file and says in the
// message window, whole, that the copy was not written, why, and what to do.
TEST_F(Sorvik_Car_Files, AFailedHistoryCopyIsToldWholeInTheMessageWindow)
{
    const QString history = Base.filePath(QStringLiteral("History"));
    {
        QFile blocker(history);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("a file where the history folder belongs");
    }
    const QString path = Base.filePath(QStringLiteral("AB123.cfg"));
    Program->Last_Message_Text.clear();
    Save_As(path);
    ASSERT_TRUE(QFile::exists(path));
    const QString text = Message();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("its copy in the history was not"))) << text.toStdString();
    EXPECT_TRUE(text.contains(history)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("then save again"))) << text.toStdString();

    // The save that follows a transmission speaks too, as the history still gets no copy.
    Program->Last_Message_Kind = 0;
    Program->Last_Message_Text.clear();
    Tools().Save_Car_File_Now();
    EXPECT_TRUE(Message().contains(QStringLiteral("its copy in the history was not"))) << Message().toStdString();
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
        ASSERT_TRUE(Port_Looked_Again());
        EXPECT_TRUE(cfg.isVisible());
        EXPECT_EQ(cfg.Model().Current_Page_Id, page);
    }
    cfg.close();
    Tools().Open_Map_Window();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Form_3D_MapRPM->isVisible(); }, 2000));
    ASSERT_TRUE(Port_Looked_Again());
    EXPECT_TRUE(Program->Form_3D_MapRPM->isVisible());
}

namespace
{

// The configuration window of the running program on the car and owner pages.
class Sorvik_Client_Search : public Sorvik_Car_Files
{
protected:
    void SetUp() override
    {
        Sorvik_Car_Files::SetUp();
        const QString folder = Context.Car_File->Car_Folder();
        ASSERT_FALSE(folder.isEmpty());
        QDir().mkpath(folder);
        Write_Car(folder + QStringLiteral("/AB123.cfg"),
            "Car_Model      Opel Astra {}\nCar_Engine     1.6 {}\nUser_Name      Kowalski {}\n");
        Write_Car(folder + QStringLiteral("/ZZ900.cfg"), "Car_Model      Skoda {}\nUser_Name      Nowak {}\n");
    }
    static void Write_Car(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TForm_3D_CFG& Window() { return *Program->Form_3D_CFG; }
    template <typename T> T* Control(uint8_t id, Object_Kind kind)
    {
        return dynamic_cast<T*>(Window().Item_Of(Pool_Of(kind), Window().Model().Table.Find_Object(id, kind)));
    }
    void Open_Page(int page)
    {
        Window().Open_3D_CFG_Window(true, false, 1);
        Window().Select_Menu_Item(page);
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Window().isVisible() && Window().Model().Current_Page_Id == page; }, 2000));
    }
    // A press into the box with the mouse, as the fitter does, then the text typed into it.
    void Type(uint8_t id, const QString& text)
    {
        auto* box = Control<Vector_Text_Box>(id, Object_Kind::Text_Box);
        ASSERT_NE(box, nullptr) << int(id);
        QTest::mousePress(Window().viewport(), Qt::LeftButton, {},
            Window().mapFromScene(box->mapToScene(box->boundingRect().center())));
        QTest::mouseRelease(Window().viewport(), Qt::LeftButton, {},
            Window().mapFromScene(box->mapToScene(box->boundingRect().center())));
        for (QGraphicsItem* child : box->childItems())
            if (auto* editor = dynamic_cast<QGraphicsTextItem*>(child))
                editor->document()->setPlainText(text);
        QApplication::processEvents();
    }
    QString Shown(uint8_t id) { return Control<Vector_Text_Box>(id, Object_Kind::Text_Box)->Text(); }
};

} // namespace

// The search of the car page finds by a car key's beginning, by the owner's on the owner page, and by the number
// exactly; a search without a hit says so on the window.
TEST_F(Sorvik_Client_Search, FindsByCarOwnerAndNumberAndSaysWhenNothingMatches)
{
    struct Case {
        int Page;
        const char* Text;
        const char* Number;
    };
    const Case cases[] = {
        { 14, "opel", "AB123" },
        { 14, "SKO", "ZZ900" },
        { 15, "kow", "AB123" },
        { 15, "Now", "ZZ900" },
        { 14, "ZZ900", "ZZ900" },
        { 15, "AB123", "AB123" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " on page " + std::to_string(c.Page));
        Open_Page(c.Page);
        Type(131, QString::fromLatin1(c.Text));
        EXPECT_EQ(Context.Configuration->Car_Name, QString::fromLatin1(c.Number));
        EXPECT_EQ(Shown(120 + (c.Page == 15 ? 6 : 0)).isEmpty(), false);
        Window().close();
    }
    Open_Page(14);
    Type(120, QStringLiteral("KR1"));
    Type(121, QStringLiteral("Fiat"));
    Type(131, QStringLiteral("qqq"));
    EXPECT_TRUE(Context.Configuration->Car_Name.isEmpty());
    EXPECT_TRUE(Context.Configuration->Car_Model.isEmpty());
    EXPECT_EQ(Window().Help_Label().Text().toStdString(), "no client found for qqq: a new client is started");
}

// A folder without car files has nobody to find: the search leaves the car number and every text as they were.
TEST_F(Sorvik_Client_Search, ASearchInAFolderWithoutCarFilesChangesNothing)
{
    const QDir folder(Context.Car_File->Car_Folder());
    for (const QString& name : folder.entryList({ QStringLiteral("*.cfg") }, QDir::Files))
        ASSERT_TRUE(QFile::remove(folder.filePath(name)));
    Open_Page(14);
    Type(120, QStringLiteral("KR1"));
    Type(121, QStringLiteral("Fiat"));
    // The search started from its "Find" label this time.
    auto* label = Control<Vector_Label>(131, Object_Kind::Caption_Label);
    ASSERT_NE(label, nullptr);
    QTest::mousePress(Window().viewport(), Qt::LeftButton, {},
        Window().mapFromScene(label->mapToScene(label->boundingRect().center())));
    ASSERT_TRUE(Window().Client_Search_Mode());
    Type(131, QStringLiteral("opel"));
    EXPECT_EQ(Context.Configuration->Car_Name, QStringLiteral("KR1"));
    EXPECT_EQ(Context.Configuration->Car_Model, QStringLiteral("Fiat"));
    EXPECT_FALSE(Window().Help_Label().Text().contains(QStringLiteral("no client found")));
    // The page shown again does not empty them either.
    Window().close();
    Open_Page(14);
    EXPECT_EQ(Context.Configuration->Car_Name, QStringLiteral("KR1"));
    EXPECT_EQ(Shown(121), QStringLiteral("Fiat"));
}

// Every car number but the empty one keeps what was typed for the car; one that cannot name a file only has no
// save target. Typing "/" after a good number keeps the model too.
TEST_F(Sorvik_Client_Search, EveryNonEmptyCarNumberKeepsTheTypedModel)
{
    const QString numbers[]
        = { QString(), QStringLiteral("AB1"), QStringLiteral("AB/1"), QStringLiteral(".AB"), QStringLiteral("A\tB") };
    for (const QString& number : numbers) {
        SCOPED_TRACE("car number \"" + number.toStdString() + "\"");
        Open_Page(14);
        Type(120, QStringLiteral("KR1"));
        Type(121, QStringLiteral("Fiat Punto"));
        Type(122, QStringLiteral("1.2"));
        Type(120, number);
        // The page shown again, as every refresh and every reopening does.
        Window().close();
        Open_Page(14);
        Open_Page(15);
        const QString kept = number.isEmpty() ? QString() : QStringLiteral("Fiat Punto");
        EXPECT_EQ(Context.Configuration->Car_Model, kept);
        EXPECT_EQ(Context.Configuration->Car_Engine, number.isEmpty() ? QString() : QStringLiteral("1.2"));
        Window().close();
        Open_Page(14);
        EXPECT_EQ(Shown(121), kept);
        Window().close();
    }
}

// After a Load the car page shows the loaded file's number with its car, owner and comments texts, and a save
// writes them back.
TEST_F(Sorvik_Client_Search, ALoadedCarKeepsItsNumberAndTextsOnEveryPage)
{
    const QString folder = Context.Car_File->Car_Folder();
    const QString path = folder + QStringLiteral("/KR777.cfg");
    Write_Car(path,
        "Car_Model      Lada Niva {}\nCar_Engine     1.7 {}\nUser_Name      Ivanov {}\nUser_eMail     iv@example.org "
        "{}\n"
        "Car_Comments   one\x1d\x1atwo {}\n");
    Load(path);
    EXPECT_EQ(Context.Configuration->Car_Name, QStringLiteral("KR777"));
    for (int page : { 14, 15, 16, 14 }) {
        SCOPED_TRACE(page);
        Open_Page(page);
        EXPECT_EQ(Context.Configuration->Car_Model, QStringLiteral("Lada Niva"));
        EXPECT_EQ(Context.Configuration->User_Name, QStringLiteral("Ivanov"));
        EXPECT_EQ(Context.Configuration->User_eMail, QStringLiteral("iv@example.org"));
        EXPECT_FALSE(Context.Configuration->Car_Comments.isEmpty());
        Window().close();
    }
    const QString copy = folder + QStringLiteral("/KR778.cfg");
    Save_As(copy);
    const QMap<QByteArray, QByteArray> after = Keys_Of(copy);
    EXPECT_EQ(after.value("CAR_MODEL").toStdString(), "Lada Niva");
    EXPECT_EQ(after.value("USER_NAME").toStdString(), "Ivanov");
    EXPECT_EQ(after.value("CAR_COMMENTS").toStdString(), "one\x1d\x1atwo");
}

// The car page empties the car and owner texts while no car number names their file: a text typed before the
// number is refused with a word asking for the number; after the number it stays.
TEST_F(Sorvik_Client_Search, TheCarNumberIsAskedForBeforeTheCarTexts)
{
    Open_Page(14);
    Type(121, QStringLiteral("Fiat Punto"));
    EXPECT_TRUE(Context.Configuration->Car_Model.isEmpty());
    EXPECT_TRUE(Window().Range_Label().Text().contains(QStringLiteral("car number first")))
        << Window().Range_Label().Text().toStdString();
    Type(120, QStringLiteral("KR1"));
    Type(121, QStringLiteral("Fiat Punto"));
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return Context.Configuration->Car_Model == QStringLiteral("Fiat Punto"); }, 2000));
    EXPECT_EQ(Shown(121), QStringLiteral("Fiat Punto"));
}

// The map window open at the last exit opens again at start, and stays while the missing port is tried again.
TEST(Sorvik_Map_Reopen, TheMapWindowComesBackAtStartWithoutAController)
{
    Started_Sorvik sorvik;
    ASSERT_TRUE(sorvik.Write(QStringLiteral("Sorvik.ini"),
        "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\nForm_3D_MapRPM_Flag True {}\n"));
    sorvik.Context.Serial_Port_List = [&sorvik] {
        ++sorvik.Port_Looks;
        return QStringList {};
    };
    sorvik.Start_Program();
    ASSERT_TRUE(test_support::Wait_Until([&] { return sorvik.Program->Form_3D_MapRPM->isVisible(); }, 3000));
    ASSERT_TRUE(sorvik.Port_Looked_Again());
    EXPECT_TRUE(sorvik.Program->Form_3D_MapRPM->isVisible());
}

// Each car file of the table, loaded offline, shown on every page of the configuration window (the car, owner and
// comments pages among them) and saved under another name, comes back as it was read but for the keys listed.
TEST_F(Sorvik_Client_Search, EveryCarFileOfTheTableComesBackFromLoadShowAndSaveAs)
{
    using namespace car_file_round_trip;
    // Firmware that drives 4 cylinders only takes a larger count from a file as 4; nothing else is derived.
    const QList<Derived_Key> four_cylinders = { { "INJECT_NUM", "4 cylinders at most" } };
    const QString folder = Context.Car_File->Car_Folder();
    for (const Car_File_Case& c : Car_Files()) {
        SCOPED_TRACE(c.Name);
        const QString in = folder + QStringLiteral("/IN.cfg");
        const QString out = folder + QStringLiteral("/OUT.cfg");
        Write_Car(in, c.Text);
        QFile::remove(out);
        Load(in);
        for (int page = 1; page <= 16; ++page) {
            Open_Page(page);
            Window().close();
        }
        Save_As(out);
        const QByteArray written = Bytes_Of(out);
        ASSERT_FALSE(written.isEmpty()) << Message().toStdString();
        const QList<Derived_Key> derived = QByteArray(c.Name) == "3.50" ? four_cylinders : QList<Derived_Key> {};
        EXPECT_EQ(Lost_Keys(c.Text, written, derived, Key_File_Variant::Sorvik).join(u'\n').toStdString(), "");
    }
}

// Offline a stepped value is in neither a controller nor a car file. The fitter's close of the configuration window
// (its close button) or of the program asks Save, Discard or Cancel; no Transmit, as the window writes a change at
// once while a controller answers. Cancel keeps the window and the value, Discard puts back the value of the file,
// Save writes the car file. The program's own closes of the window (a page opened anew) ask nothing.
TEST_F(Sorvik_Client_Search, ClosingWithAnOfflineChangeAsksSaveDiscardOrCancel)
{
    const QString file = Context.Car_File->Car_Folder() + QStringLiteral("/AB123.cfg");
    Write_Car(file, "Car_Model      Opel Astra {}\nPG_Temper      40 {}\n");
    Load(file);
    ASSERT_EQ(Context.Configuration->PG_Temper, 40);
    const auto step = [&] {
        Open_Page(2);
        const int position = Window().Model().Table.Find_Element(Element_PG_Temper);
        ASSERT_GT(position, 0);
        Window().Select_3D_CFG_Element(position, 0);
        Window().Step_3D_CFG_Value(+1);
    };
    const auto press_close = [&] {
        Vector_Item* close = nullptr;
        for (QGraphicsItem* item : Window().HUD().childItems())
            if (auto* v = dynamic_cast<Vector_Item*>(item); v && v->objectName().endsWith(QStringLiteral("_Close")))
                close = v;
        ASSERT_NE(close, nullptr);
        const QPoint at = Window().mapFromScene(close->mapToScene(close->boundingRect().center()));
        QTest::mouseClick(Window().viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    step();
    // The switch-over temperature steps by 5.
    EXPECT_EQ(Context.Configuration->PG_Temper, 45);
    EXPECT_TRUE(Context.Car_File->Unsent_Edits());
    {
        Question_Answerer none(QMessageBox::Cancel);
        Window().close();
        EXPECT_TRUE(none.Asked.isEmpty());
    }
    EXPECT_EQ(Context.Configuration->PG_Temper, 45);
    Open_Page(2);
    {
        Question_Answerer cancel(QMessageBox::Cancel);
        press_close();
        ASSERT_EQ(cancel.Asked.size(), 1);
        EXPECT_FALSE(cancel.Asked[0].contains(QStringLiteral("Transmit"))) << cancel.Asked[0].toStdString();
        EXPECT_TRUE(cancel.Asked[0].contains(QStringLiteral("AB123.cfg"))) << cancel.Asked[0].toStdString();
    }
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Context.Configuration->PG_Temper, 45);
    {
        Question_Answerer discard(QMessageBox::Discard);
        press_close();
        EXPECT_EQ(discard.Asked.size(), 1);
    }
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Context.Configuration->PG_Temper, 40);
    EXPECT_FALSE(Context.Car_File->Unsent_Edits());

    step();
    ASSERT_EQ(Context.Configuration->PG_Temper, 45);
    {
        Question_Answerer save(QMessageBox::Save);
        EXPECT_TRUE(Program->Form_CLB_3D->close());
        EXPECT_EQ(save.Asked.size(), 1);
    }
    EXPECT_EQ(Keys_Of(file).value("PG_TEMPER").toStdString(), "45");
    EXPECT_EQ(Keys_Of(file).value("CAR_MODEL").toStdString(), "Opel Astra");
}
