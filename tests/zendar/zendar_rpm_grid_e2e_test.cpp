#include "calibration/forms/rpm_grid_editor.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "program/forms/form_minicfg.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "settled_zendar.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

// A 4 x 3 grid as a 4.48 controller (of the scripted class, which moves the grid) holds it, after the counts: the
// column periods 30000000 / rpm low byte first (FF FF for 0 rpm), the row times in tenths of a millisecond, then the
// cells (factor x 128), columns outer. Bytes 250 and 3 read as 1.95 and 0.02, which 249 and 2 read as too: a write
// after the read must send them back as they are.
const QByteArray Grid_Data = QByteArray::fromHex("ffff"
                                                 "3075"
                                                 "983a"
                                                 "4c1d" // 0, 1000, 2000, 4000 rpm
                                                 "00193c" // 0.0, 2.5, 6.0 ms
                                                 "808080"
                                                 "a06080"
                                                 "80c0fa"
                                                 "0380e0");
// Where cell (column 1, row 1) lies in the data.
constexpr int Cell_1_1 = 2 * 4 + 3 + 1 * 3 + 1;

// Zendar on the emulator's device, named as the port in its settings; its configuration window and grid editor.
class Zendar_RPM_Grid_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void Plug(int version) { Settled_Zendar::Plug(QStringLiteral("Dunmar"), version, Protocol_Class::Scripted); }
    void Plug_With_Grid()
    {
        Plug(448);
        Controller->State().Grid = { 4, 3, Grid_Data };
    }
    void TearDown() override { Program.reset(); }
    void Start_Settled()
    {
        Settled_Zendar::Start_Settled();
        Editor = CFG->Grid_Editor;
        ASSERT_NE(Editor, nullptr);
        Panel = CFG->Page->Control(QStringLiteral("Panel_CFG_Depend"));
        ASSERT_EQ(Editor->parentWidget(), Panel);
    }
    // The fitter's way in: a double press on the configuration label reads the controller into the window.
    void Open_Window_On_Dependence()
    {
        QTest::mouseDClick(Window->Panel_Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(CFG->isVisible());
        ASSERT_TRUE(Polling_Again());
        CFG->Page->CFG_Options_List_Extended();
        CFG->Page->CFG_Select_Option(14);
    }
    bool Grid_In_View() const { return !Panel->isHidden() && Editor->isVisible(); }
    QWidget* Page_Control(const char* name) const { return CFG->Page->Control(QLatin1String(name)); }
    void Edit_Cell(int col, int row, const char* text)
    {
        Editor->Grid_RPM->setCurrentCell(row, col);
        Editor->RPM_Grid_Edit_Cells();
        Editor->Edit_CFG_Depend->selectAll();
        QTest::keyClicks(Editor->Edit_CFG_Depend, QLatin1String(text));
        QTest::keyClick(Editor->Edit_CFG_Depend, Qt::Key_Return);
    }
    // The engine at a speed and a petrol time, until `done`. A real control unit never holds a petrol time to the
    // microsecond (times that never change read as a fuel cut-off): the times alternate by 2 us.
    bool Run_Engine_Until(int rpm, int petrol_us, const std::function<bool()>& done)
    {
        Controller->State().Live.Rpm = rpm;
        bool odd = false;
        return test_support::Wait_Until(
            [&] {
                odd = !odd;
                Controller->State().Live.Petrol_Time_Us.fill(uint16_t(petrol_us + (odd ? 2 : 0)));
                return done();
            },
            10000);
    }
    bool Marked_At(int rpm, int petrol_us, RPM_Grid_Point point)
    {
        return Run_Engine_Until(rpm, petrol_us, [&] { return Context.Calibration.Grid.Mark() == point; });
    }
    // The live data show the speed and the time, and the link polled on with them a little.
    bool Live_Shows(int rpm, int petrol_us)
    {
        int polls = -1;
        return Run_Engine_Until(rpm, petrol_us, [&] {
            const bool shown
                = Context.Live.Engine_Speed == rpm && std::abs(Context.Live.Average_Petrol_Time - petrol_us) <= 2;
            if (!shown)
                return false;
            if (polls < 0)
                polls = Controller->Count_Received('#');
            return Controller->Count_Received('#') >= polls + 3;
        });
    }

    RPM_Grid_Editor* Editor = nullptr;
    QWidget* Panel = nullptr;
};

} // namespace

// The dependence entry shows the grid the controller holds in place of the collector-pressure group, only while
// the window is open; another entry or closing the window hides it and gives the keys back.
TEST_F(Zendar_RPM_Grid_E2E, TheDependenceEntryShowsTheControllersGridWhileTheWindowIsOpen)
{
    Plug_With_Grid();
    Start_Settled();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Calibration.Grid.Cols() == 4; }, 8000));
    EXPECT_TRUE(Panel->isHidden());
    Open_Window_On_Dependence();
    ASSERT_TRUE(Grid_In_View());
    EXPECT_TRUE(Page_Control("GroupBox_CFG_CollPress")->isHidden());

    ASSERT_EQ(Editor->Grid_RPM->columnCount(), 4);
    ASSERT_EQ(Editor->Grid_RPM->rowCount(), 3);
    const char* const columns[] = { "0", "1000", "2000", "4000" };
    const char* const rows[] = { "0.0", "2.5", "6.0" };
    // byte / 1.28 with two decimals; 128 is the untouched "1,00".
    const char* const cells[4][3] = {
        { "1,00", "1,00", "1,00" },
        { "1.25", "0.75", "1,00" },
        { "1,00", "1.50", "1.95" },
        { "0.02", "1,00", "1.75" },
    };
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Editor->Column_Header(i + 1), nullptr);
        EXPECT_EQ(Editor->Column_Header(i + 1)->text(), columns[i]) << "column " << i;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Editor->Grid_RPM->item(j, i)->text(), cells[i][j]) << "cell " << i << "," << j;
    }
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(Editor->Row_Header(j + 1)->text(), rows[j]) << "row " << j;
    // Firmware 4.48 has the full grid: its size controls show the counts.
    EXPECT_FALSE(Editor->Edit_CFG_Grid_RPM_Cols->isHidden());
    EXPECT_EQ(Editor->Edit_CFG_Grid_RPM_Cols->text(), "4");
    EXPECT_EQ(Editor->Edit_CFG_Grid_RPM_Rows->text(), "3");

    // The window with its grid at the smallest and the largest screen, kept for a person to look at when asked.
    if (test_support::Screenshots_Wanted())
        for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
            CFG->resize(size);
            QApplication::processEvents();
            test_support::Keep_Picture(*CFG, QStringLiteral("zendar_cfg_rpm_grid_%1.png").arg(size.width()));
        }

    // An edit takes the keys: the main window's hot keys wait until the grid is hidden.
    Edit_Cell(0, 0, "1,25");
    ASSERT_TRUE(Editor->RPM_Grid_Has_Keys());
    EXPECT_FALSE(Window->FormKeyDown(Qt::Key_F, {}));

    // Another entry brings the collector-pressure group back in the grid's place.
    const int other = CFG->Page->Options_List().Order().front();
    ASSERT_NE(other, 14);
    CFG->Page->CFG_Select_Option(other);
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_FALSE(Editor->RPM_Grid_Has_Keys());
    CFG->Page->CFG_Select_Option(14);
    EXPECT_TRUE(Grid_In_View());

    // Closed, the window takes its grid with it; opened again on the same entry, the grid is back. The cell edit
    // waits for Transmit: closing asks, and Save keeps it in the car file the fitter chooses.
    Edit_Cell(0, 0, "1,25");
    ASSERT_TRUE(Editor->RPM_Grid_Has_Keys());
    const QString out = Base.filePath(QStringLiteral("GRID.cfg"));
    Program->CFG_Services->Save_Dialog = [out](const QString&, const QString&) { return out; };
    {
        Question_Answerer save(QMessageBox::Save);
        CFG->close();
        EXPECT_EQ(save.Asked.size(), 1);
    }
    EXPECT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 8000));
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_FALSE(Editor->RPM_Grid_Has_Keys());
    EXPECT_FALSE(Editor->Timer_CFG_RPM_Tail.isActive());
    CFG->show();
    EXPECT_TRUE(Grid_In_View());
    EXPECT_TRUE(Editor->Timer_CFG_RPM_Tail.isActive());
    EXPECT_EQ(Editor->Grid_RPM->item(0, 0)->text(), "1.25");
}

// A write right after the read changes nothing; a cell edit waits for Transmit, then reaches the controller as
// factor x 128 in its place and nowhere else, and reads back as it was written.
TEST_F(Zendar_RPM_Grid_E2E, ACellEditGoesOutWithTransmitAndReadsBackUnchanged)
{
    Plug_With_Grid();
    Start_Settled();
    Open_Window_On_Dependence();
    ASSERT_TRUE(Grid_In_View());
    QPushButton* transmit = CFG->Page->Button_CFG_Transmitt;
    transmit->click();
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Controller->State().Grid.Cols, 4);
    EXPECT_EQ(Controller->State().Grid.Rows, 3);
    EXPECT_EQ(Controller->State().Grid.Data.toHex(), Grid_Data.toHex());

    Edit_Cell(1, 1, "1,25");
    EXPECT_EQ(Context.Calibration.Grid.Cell(1, 1), 125);
    EXPECT_EQ(Editor->Grid_RPM->item(1, 1)->text(), "1.25");
    // Zendar's configuration window sends on Transmit only.
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Controller->State().Grid.Data.toHex(), Grid_Data.toHex());
    transmit->click();
    ASSERT_TRUE(Polling_Again());
    QByteArray expected = Grid_Data;
    expected[Cell_1_1] = char(160); // 1.25 x 128
    EXPECT_EQ(Controller->State().Grid.Data.toHex(), expected.toHex());

    // Read back: the window shows what the controller holds, and sending it again changes nothing there.
    Context.Calibration.Grid.Set_Cell(1, 1, 50);
    Editor->RPM_Grid_Refresh();
    CFG->close();
    Open_Window_On_Dependence();
    ASSERT_TRUE(Grid_In_View());
    EXPECT_EQ(Context.Calibration.Grid.Cell(1, 1), 125);
    EXPECT_EQ(Editor->Grid_RPM->item(1, 1)->text(), "1.25");
    transmit->click();
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Controller->State().Grid.Data.toHex(), expected.toHex());
}

// The live operating point is marked in the grid while the grid is in view, and not while the window is closed.
TEST_F(Zendar_RPM_Grid_E2E, TheMarkFollowsTheLiveSpeedOnlyWhileTheGridIsInView)
{
    Plug_With_Grid();
    Controller->State().Live_Frozen = true;
    Start_Settled();
    Open_Window_On_Dependence();
    ASSERT_TRUE(Grid_In_View());
    // The last column below 1500 rpm is 1000 (column 2), the last row below 3.0 ms is 2.5 ms (row 2); at 5000 rpm
    // and 7.0 ms the last column and row.
    ASSERT_TRUE(Marked_At(1500, 3000, { 2, 2 }));
    ASSERT_TRUE(Marked_At(5000, 7000, { 4, 3 }));
    // The trail keeps the point left behind.
    EXPECT_EQ(Context.Calibration.Grid.Trail(Context.Calibration.Grid.Trail_Count() - 1), (RPM_Grid_Point { 2, 2 }));

    // Closed, the window marks nothing.
    CFG->close();
    ASSERT_TRUE(Live_Shows(1500, 3000));
    EXPECT_EQ(Context.Calibration.Grid.Mark(), (RPM_Grid_Point { 4, 3 }));
    // Nor does another entry in the open window.
    CFG->show();
    CFG->Page->CFG_Select_Option(14);
    ASSERT_TRUE(Marked_At(1500, 3000, { 2, 2 }));
    CFG->Page->CFG_Select_Option(CFG->Page->Options_List().Order().front());
    ASSERT_TRUE(Live_Shows(5000, 7000));
    EXPECT_EQ(Context.Calibration.Grid.Mark(), (RPM_Grid_Point { 2, 2 }));
}

// The mini configuration's grid group borrows the editor: there an edit goes out at once, and the marking runs
// with the configuration window closed.
TEST_F(Zendar_RPM_Grid_E2E, TheMiniConfigurationsGridGroupSendsAtOnce)
{
    Plug_With_Grid();
    Controller->State().Live_Frozen = true;
    Start_Settled();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Calibration.Grid.Cols() == 4; }, 8000));
    ASSERT_FALSE(CFG->isVisible());
    Window->Show_MiniCFG(28, false);
    TForm_MiniCFG* mini = Program->Windows.Form_MiniCFG;
    ASSERT_TRUE(mini->MiniCFG_Shown);
    ASSERT_EQ(mini->MiniCFG_Group, 28);
    ASSERT_TRUE(Editor->isVisible());
    EXPECT_EQ(Editor->window(), mini);
    ASSERT_TRUE(Marked_At(1500, 3000, { 2, 2 }));

    Edit_Cell(1, 1, "1,25");
    QByteArray expected = Grid_Data;
    expected[Cell_1_1] = char(160);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Grid.Data == expected; }, 10000))
        << Controller->State().Grid.Data.toHex().toStdString();

    mini->close();
    EXPECT_FALSE(mini->MiniCFG_Shown);
    EXPECT_TRUE(Panel->isHidden());
    EXPECT_EQ(Editor->window(), CFG);
}

struct Firmware_Case {
    int Version;
    bool Grid;
    bool Size_Controls;
    int Cols;
};

class Zendar_RPM_Grid_Firmware : public Zendar_RPM_Grid_E2E, public ::testing::WithParamInterface<Firmware_Case>
{
};

// Firmware decides: without the grid the dependence entry keeps the collector-pressure group and no editor; the
// small grid of 3.50 shows without its size controls.
TEST_P(Zendar_RPM_Grid_Firmware, TheFirmwareDecidesWhetherAndHowTheGridShows)
{
    const Firmware_Case c = GetParam();
    Plug(c.Version);
    Start_Settled();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Firmware_Version == c.Version; }, 8000));
    Open_Window_On_Dependence();
    EXPECT_EQ(Context.Calibration.Grid.RPM_Grid_In_Use, c.Grid);
    EXPECT_EQ(Grid_In_View(), c.Grid);
    EXPECT_EQ(Page_Control("GroupBox_CFG_CollPress")->isHidden(), c.Grid);
    EXPECT_EQ(Editor->Edit_CFG_Grid_RPM_Cols->isVisible(), c.Size_Controls);
    if (c.Grid) {
        EXPECT_EQ(Editor->Grid_RPM->columnCount(), c.Cols);
        EXPECT_EQ(Editor->Grid_RPM->rowCount(), 12);
    } else {
        EXPECT_FALSE(Editor->RPM_Grid_Has_Keys());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, Zendar_RPM_Grid_Firmware,
    ::testing::Values(Firmware_Case { 430, false, false, 0 }, Firmware_Case { 350, true, false, 8 }),
    [](const ::testing::TestParamInfo<Firmware_Case>& info) { return "v" + std::to_string(info.param.Version); });

// A car file carries the grid: saved, changed and loaded back, the editor shows the file's grid; Default gives the
// firmware's full default grid, and the editor shows it.
TEST_F(Zendar_RPM_Grid_E2E, TheEditorShowsTheGridOfALoadedCarFileAndOfDefault)
{
    Plug_With_Grid();
    Start_Settled();
    Open_Window_On_Dependence();
    ASSERT_TRUE(Grid_In_View());
    const QString file = Base.filePath(QStringLiteral("Config/car1.cfg"));
    QDir().mkpath(Base.filePath(QStringLiteral("Config")));
    Program->CFG_Services->Save_Dialog = [&](const QString&, const QString&) { return file; };
    Program->CFG_Services->Open_Dialog = [&](const QString&, const QString&) { return file; };
    CFG->Page->Button_CFG_Save->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(file); }, 8000));
    // The counts, the headers and the cells (column, then row) under their keys.
    const QByteArray written = test_support::Read_File(file);
    for (const char* key : { "Cols_Number", "Rows_Number", "Cols_4", "Rows_3", "Cell_1_1", "Cell_3_2" })
        EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_FALSE(written.contains("Cols_5"));

    Edit_Cell(1, 1, "1,25");
    ASSERT_EQ(Editor->Grid_RPM->item(1, 1)->text(), "1.25");
    CFG->Page->Button_CFG_Load->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Calibration.Grid.Cell(1, 1) == 75; }, 8000));
    EXPECT_EQ(Editor->Grid_RPM->item(1, 1)->text(), "0.75");
    EXPECT_EQ(Editor->Grid_RPM->item(2, 3)->text(), "1.75");
    EXPECT_TRUE(Grid_In_View());

    {
        Question_Answerer yes(QMessageBox::Yes);
        CFG->Page->Button_CFG_DefaultClick();
        ASSERT_EQ(yes.Asked.size(), 1);
    }
    EXPECT_EQ(Context.Calibration.Grid.Cols(), 13);
    ASSERT_EQ(Editor->Grid_RPM->columnCount(), 13);
    ASSERT_EQ(Editor->Grid_RPM->rowCount(), 24);
    EXPECT_EQ(Editor->Grid_RPM->item(1, 1)->text(), "1,00");
    EXPECT_EQ(Editor->Column_Header(13)->text(), "6000");
}
