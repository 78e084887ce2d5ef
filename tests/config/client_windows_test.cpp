/*
 * Drives the car-file table window and the change-history window without the rest of the program.
 * The table fixture gives its window callbacks that return a folder name and a table held in
 * memory, and that record what would be loaded, so no car file is needed on disk. Tests change
 * that table before showing the window, because showing it is what reads the table, and then check
 * rows, labels and the Load button. The history test uses a real temporary file, first missing and
 * then present.
 */
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

Client_Row Row(const char* number, const char* phone, const char* comments = "")
{
    Client_Row row;
    row.Number = QLatin1String(number);
    // The number fills column 0 of the list, so Values[i] appears in column i + 1: this phone is
    // the column 7 that the sort test clicks.
    row.Values[6] = QLatin1String(phone);
    row.Values[9] = QLatin1String(comments);
    return row;
}

struct DTB_Test : ::testing::Test {
    DTB_Test()
    {
        DTB_Links links;
        links.Folder = [] { return QStringLiteral("/cars"); };
        // Captures this rather than a copy, so rows a test changes after construction are what the
        // next read returns.
        links.Read_Table = [this](const QString&) { return Table; };
        // Folder and name are joined into one entry, so a single comparison checks both arguments
        // and the number of calls.
        links.Load_File = [this](const QString& folder, const QString& name) { Loaded << folder + "|" + name; };
        Window.Set_Links(std::move(links));
        // Given out of order, so a sorted list differs from the order read. The phones 9, 12 and
        // 0601 also sort differently as text than as numbers.
        Table.Rows = { Row("B2", "9", "two"), Row("A1", "12", "one"), Row("c3", "0601") };
    }
    QStringList Numbers() const
    {
        QStringList numbers;
        for (int i = 0; i < Window.ListView_DTB->topLevelItemCount(); ++i)
            numbers << Window.ListView_DTB->topLevelItem(i)->text(0);
        return numbers;
    }

    Client_Table Table;
    QStringList Loaded;
    // Declared last, so the window is destroyed before Table and Loaded, which its callbacks use.
    TForm_DTB Window;
};

} // namespace

TEST_F(DTB_Test, ListsEveryCarFileSortsByAColumnAndKeepsTheSortColumn)
{
    Window.show();
    // The first show sorts by number, the column 0 that Numbers reads.
    EXPECT_EQ(Numbers(), (QStringList { "A1", "B2", "c3" }));
    EXPECT_TRUE(Window.Button_DTB_Load->isEnabled());
    Window.ListView_DTBColumnClick(7); // phone, as text
    // As text 0601 comes before 12 and 12 before 9, giving c3, A1, B2; by value the order would be
    // the reverse.
    EXPECT_EQ(Numbers(), (QStringList { "c3", "A1", "B2" }));
    Window.hide();
    Window.show(); // the table is read again and keeps its sort column
    EXPECT_EQ(Window.Sort_Column(), 7);
    EXPECT_EQ(Numbers(), (QStringList { "c3", "A1", "B2" }));
}

TEST_F(DTB_Test, SelectingShowsTheCommentsAndLoadTakesTheChosenFile)
{
    Window.show();
    Window.Button_DTB_LoadClick(); // nothing selected: nothing happens
    EXPECT_TRUE(Loaded.isEmpty());
    EXPECT_TRUE(Window.isVisible());
    // Item 1 is taken after sorting, so it is B2 and not the second row handed in.
    Window.ListView_DTB->setCurrentItem(Window.ListView_DTB->topLevelItem(1));
    EXPECT_EQ(Window.Label_DTB_Comment->text(), "two");
    Window.Button_DTB_LoadClick();
    // The loaded name is the number of the row plus .cfg, in the folder the Folder link returned.
    EXPECT_EQ(Loaded, QStringList { "/cars|B2.cfg" });
    EXPECT_FALSE(Window.isVisible());
}

TEST_F(DTB_Test, AnEmptyFolderLeavesLoadDisabledAndSkippedFilesAreNamed)
{
    Table.Rows.clear();
    Table.Skipped = { "huge.cfg: larger than a car file can be" };
    Window.show();
    EXPECT_EQ(Window.ListView_DTB->topLevelItemCount(), 0);
    EXPECT_FALSE(Window.Button_DTB_Load->isEnabled());
    EXPECT_TRUE(Window.Label_DTB_Comment->text().contains("huge.cfg"));
}

TEST_F(DTB_Test, AnEmptyFolderSaysWhyTheTableIsEmptyAndEveryCaptionShowsWhole)
{
    Table.Rows.clear();
    Window.show();
    EXPECT_EQ(Window.ListView_DTB->topLevelItemCount(), 0);
    EXPECT_FALSE(Window.Button_DTB_Load->isEnabled());
    const QString said = Window.Label_DTB_Comment->text();
    // The label shows the path as the platform writes it, so the expected text must be converted
    // too or it would fail on Windows.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators("/cars"))) << said.toStdString();
    EXPECT_TRUE(said.contains("no car file")) << said.toStdString();
    const QHeaderView* header = Window.ListView_DTB->header();
    for (int i = 0; i < 10; ++i) {
        const QString caption = Window.ListView_DTB->headerItem()->text(i);
        EXPECT_GE(header->sectionSize(i), QFontMetrics(header->font()).horizontalAdvance(caption) + 12)
            << caption.toStdString();
    }
    // A table with clients says nothing of an empty folder.
    Window.hide();
    Table.Rows = { Row("A1", "12", "one") };
    Window.show();
    EXPECT_TRUE(Window.Label_DTB_Comment->text().isEmpty());
}

// Every cell shows whole (a save date with its time is wider than the designed column), the window widens for the
// columns inside the screen, and it opens at the main window's left edge below its page tabs, not over them.
TEST_F(DTB_Test, EveryCellShowsWholeAndTheWindowOpensBelowTheTabsInsideTheScreen)
{
    Client_Row row = Row("AB12345", "+48 600 123 456 ext. 12", "one");
    row.Values[3] = QStringLiteral("17.12.2026 23:41:05");
    row.Values[7] = QStringLiteral("Long Street 123, Somewhere Town");
    Table.Rows = { row };
    QTabWidget main;
    main.addTab(new QWidget, QStringLiteral("F1 General"));
    // The main window covers the whole available area, so the table window has to find its place
    // between the page tabs and the bottom of the screen.
    main.setGeometry(QRect(QPoint(0, 0), main.screen()->availableGeometry().size()));
    main.show();
    DTB_Links links;
    links.Folder = [] { return QStringLiteral("/cars"); };
    links.Read_Table = [this](const QString&) { return Table; };
    links.Main_Window = [&main]() -> QWidget* { return &main; };
    Window.Set_Links(std::move(links));
    Window.show();
    // The assertion stops the test here if no row was made, before item is used below.
    const QTreeWidgetItem* item = Window.ListView_DTB->topLevelItem(0);
    ASSERT_TRUE(item);
    const QFontMetrics metrics(Window.ListView_DTB->font());
    for (int i = 0; i < 10; ++i)
        EXPECT_GE(Window.ListView_DTB->columnWidth(i), metrics.horizontalAdvance(item->text(i)) + 8)
            << item->text(i).toStdString();
    const QTabBar* tabs = main.findChild<QTabBar*>();
    // The lower edge of the tab bar is turned into screen coordinates, since Window.y() is a
    // screen position.
    EXPECT_GE(Window.y(), tabs->mapToGlobal(QPoint(0, tabs->height())).y());
    // The frame geometry includes the title bar and borders, so these must fit on the screen as
    // well.
    EXPECT_TRUE(main.screen()->availableGeometry().contains(Window.frameGeometry()));
}

TEST(History_Window, ShowsTheChangeHistoryOrSaysItIsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("History.ver");
    TForm_History window;
    // The text lookup echoes its key, so each expected string shows which text the window asked
    // for.
    window.Set_Links([](const QString& key) { return "text of " + key; }, [&] { return path; }, nullptr);
    // No file exists at the path yet, so the memo falls back to the error text.
    window.History_Show();
    EXPECT_EQ(window.Memo_History->toPlainText(), "text of Error_History_File");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("3.11 sound\n3.10 skins\n");
    // Closing writes the buffered text to disk before the window opens the same file.
    file.close();
    window.History_Show();
    EXPECT_EQ(window.Memo_History->toPlainText(), "3.11 sound\n3.10 skins\n");
    window.show();
    EXPECT_EQ(window.windowTitle(), "text of Button_About_History_Hint");
}
